#include "fit_LabelFit.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/ToolBoxLanguages.h"
#include "platform/gui/controls/ComboBox.h"

namespace fittest {

namespace {

// What the standard controls take from their rectangle before the text.
constexpr int kButtonEdge = 4;   // raised edge and a little air on each side
constexpr int kCheckBox = 13 + 4;
constexpr int kGroupInset = 10;  // the title starts 8 pixels in, with 2 of background around it
constexpr int kComboMargin = 6;

struct Measured {
    int width = 0, height = 0, lineHeight = 0;
};

Measured Measure(HWND control, const std::string& text, UINT format, int wrapWidth) {
    HDC dc = ::platform::GetDC(control);
    HFONT font = reinterpret_cast<HFONT>(::platform::SendMessage(control, ::platform::WM_GETFONT, 0, 0));
    if (!font) font = static_cast<HFONT>(::platform::GetStockObject(::platform::DEFAULT_GUI_FONT));
    HGDIOBJ old = ::platform::SelectObject(dc, font);
    RECT r{0, 0, wrapWidth, 0};
    Measured m;
    ::platform::DrawText(dc, text.c_str(), -1, &r, format | ::platform::DT_CALCRECT);
    m.width = r.right;
    m.height = r.bottom;
    ::platform::TEXTMETRIC tm;
    ::platform::GetTextMetrics(dc, &tm);
    m.lineHeight = tm.tmHeight;
    ::platform::SelectObject(dc, old);
    ::platform::ReleaseDC(control, dc);
    return m;
}

void CheckLine(HWND control, const std::string& text, int room, std::vector<Misfit>* out) {
    const Measured m = Measure(control, text, ::platform::DT_SINGLELINE, 0);
    if (m.width > room) out->push_back({::platform::GetDlgCtrlID(control), text, m.width, room});
}

// A label wraps at word breaks: every line must fit its height, and no
// word may be wider than the label.
void CheckLabel(HWND control, const std::string& text, const RECT& client, std::vector<Misfit>* out) {
    const int width = client.right - client.left, height = client.bottom - client.top;
    const DWORD style = static_cast<DWORD>(::platform::GetWindowLong(control, ::platform::GWL_STYLE));
    const UINT prefix = (style & ::platform::SS_NOPREFIX) ? ::platform::DT_NOPREFIX : 0;
    const Measured wrapped = Measure(control, text, ::platform::DT_WORDBREAK | prefix, width);
    // A label one line high shows one line, even when the font's line is a pixel taller.
    const int lineHeight = std::max(1, wrapped.lineHeight);
    const int lines = std::max(1, height / lineHeight);
    if (wrapped.height / lineHeight > lines) {
        const Measured line = Measure(control, text, ::platform::DT_SINGLELINE | prefix, 0);
        out->push_back({::platform::GetDlgCtrlID(control), text, line.width, width * lines});
        return;
    }
    std::istringstream words(text);
    for (std::string word; words >> word;) CheckLine(control, word, width, out);
}

// The language names are the language table's own words, not translations
// that could be shortened: they are left out of the fit.
bool IsLanguageName(const std::string& text) {
    return std::any_of(ToolBoxLanguageTable, ToolBoxLanguageTable + kToolBoxLanguageCount,
                       [&](const LanguageEntry& e) { return text == e.name; });
}

void CheckCombo(HWND combo, const RECT& client, std::vector<Misfit>* out) {
    const int room = client.right - client.left - ::platform::GetSystemMetrics(::platform::SM_CXVSCROLL) - kComboMargin;
    const int count = static_cast<int>(::platform::SendMessage(combo, ::platform::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        ::platform::SendMessage(combo, ::platform::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (!IsLanguageName(text)) CheckLine(combo, text, room, out);
    }
}

bool IsGroup(HWND control) {
    const DWORD style = static_cast<DWORD>(::platform::GetWindowLong(control, ::platform::GWL_STYLE));
    return (style & ::platform::BS_TYPEMASK) == ::platform::BS_GROUPBOX;
}

// A group's title ends where another group that starts inside it begins
// (the tool box's lower groups overlap): its frame would cross the title.
int GroupTitleRoom(HWND group, const std::vector<HWND>& siblings) {
    RECT own;
    ::platform::GetWindowRect(group, &own);
    int right = own.right - kGroupInset;
    for (HWND other : siblings) {
        RECT r;
        ::platform::GetWindowRect(other, &r);
        if (other != group && IsGroup(other) && r.left > own.left && r.left < right && r.top <= own.top + 8 &&
            r.bottom > own.top)
            right = r.left - 2;
    }
    return right - own.left - kGroupInset;
}

void CheckControl(HWND control, const std::vector<HWND>& siblings, std::vector<Misfit>* out) {
    RECT client;
    ::platform::GetClientRect(control, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    std::string cls = ::platform::GetClassNameString(control);
    for (char& c : cls) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string text = ::platform::GetWindowTextString(control);
    const DWORD style = static_cast<DWORD>(::platform::GetWindowLong(control, ::platform::GWL_STYLE));
    if (cls == "combobox") return CheckCombo(control, client, out);
    if (text.empty()) return;
    if (cls == "static") {
        if ((style & ::platform::SS_TYPEMASK) <= ::platform::SS_LEFTNOWORDWRAP) CheckLabel(control, text, client, out);
        return;
    }
    if (cls != "button") return;
    switch (style & ::platform::BS_TYPEMASK) {
    case ::platform::BS_GROUPBOX: return CheckLine(control, text, GroupTitleRoom(control, siblings), out);
    case ::platform::BS_CHECKBOX:
    case ::platform::BS_AUTOCHECKBOX:
    case ::platform::BS_3STATE:
    case ::platform::BS_AUTO3STATE:
    case ::platform::BS_RADIOBUTTON:
    case ::platform::BS_AUTORADIOBUTTON: return CheckLine(control, text, width - kCheckBox, out);
    case ::platform::BS_OWNERDRAW: return;
    default:
        if (Measure(control, text, ::platform::DT_SINGLELINE, 0).lineHeight > height - 2)
            out->push_back({::platform::GetDlgCtrlID(control), text, 0, height - 2});
        return CheckLine(control, text, width - 2 * kButtonEdge, out);
    }
}

}  // namespace

std::vector<Misfit> TextsThatDoNotFit(HWND window) {
    std::vector<HWND> shown;
    for (HWND child = ::platform::GetWindow(window, ::platform::GW_CHILD); child;
         child = ::platform::GetWindow(child, ::platform::GW_HWNDNEXT))
        // Its own visibility: the window itself may not be shown yet.
        if (::platform::GetWindowLong(child, ::platform::GWL_STYLE) & ::platform::WS_VISIBLE) shown.push_back(child);
    std::vector<Misfit> out;
    for (HWND child : shown) CheckControl(child, shown, &out);
    return out;
}

std::string Describe(const std::vector<Misfit>& misfits) {
    std::ostringstream s;
    for (const Misfit& m : misfits)
        s << "  control " << m.id << " \"" << m.text << "\": " << m.needed << " px of text in " << m.room << " px\n";
    return s.str();
}

}  // namespace fittest
