#pragma once
// Overlapping controls of a window: two visible children whose rectangles
// meet, unless one is a group box that holds the other whole. A child is
// visible by its own style, so a dialog can be checked before it is shown.

#include <string>
#include <vector>

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/Afx.h"

namespace testsupport {

inline bool IsGroupBox(HWND hwnd) {
    return ::platform::GetClassNameString(hwnd) == "Button" &&
           (::platform::GetWindowLong(hwnd, ::platform::GWL_STYLE) & ::platform::BS_TYPEMASK) == ::platform::BS_GROUPBOX;
}

// One line per overlapping pair: ids and rectangles in the parent's client.
inline std::vector<std::string> SiblingOverlaps(HWND parent, int* visibleCount = nullptr) {
    struct Child { HWND hwnd; RECT r; };
    std::vector<Child> children;
    for (HWND c = ::platform::GetWindow(parent, ::platform::GW_CHILD); c; c = ::platform::GetWindow(c, ::platform::GW_HWNDNEXT)) {
        if (!(::platform::GetWindowLong(c, ::platform::GWL_STYLE) & ::platform::WS_VISIBLE)) continue;
        RECT r;
        ::platform::GetWindowRect(c, &r);
        ::platform::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        children.push_back({c, r});
    }
    if (visibleCount) *visibleCount = static_cast<int>(children.size());
    const auto holds = [](const Child& group, const Child& inner) {
        RECT both;
        return IsGroupBox(group.hwnd) && ::platform::UnionRect(&both, &group.r, &inner.r) &&
               ::platform::EqualRect(&both, &group.r);
    };
    const auto describe = [](const Child& c) {
        return std::to_string(::platform::GetDlgCtrlID(c.hwnd)) + " (" + std::to_string(c.r.left) + "," +
               std::to_string(c.r.top) + "-" + std::to_string(c.r.right) + "," + std::to_string(c.r.bottom) + ")";
    };
    std::vector<std::string> overlaps;
    for (size_t i = 0; i < children.size(); ++i)
        for (size_t j = i + 1; j < children.size(); ++j) {
            RECT meet;
            if (!::platform::IntersectRect(&meet, &children[i].r, &children[j].r)) continue;
            if (holds(children[i], children[j]) || holds(children[j], children[i])) continue;
            overlaps.push_back(describe(children[i]) + " and " + describe(children[j]));
        }
    return overlaps;
}

}  // namespace testsupport
