/*
 * Runs the progress bar as a message handler over a small per-window state, from which WM_PAINT
 * redraws the whole client area. Position messages go through SetPos and range messages through
 * SetRange, and between them they keep min <= pos <= max, which Paint relies on to hold the filled
 * part inside the client area. Setters that replace a value answer the old one, so it is read
 * before the new one is stored.
 */
#include "platform/gui/controls/Progress.h"

#include <algorithm>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

struct ProgressState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    HFONT font = nullptr;
};

void Paint(HWND hwnd, ProgressState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillWithColor(hdc, client, s->back, COLOR_BTNFACE);
    const bool vertical = (GetWindowLong(hwnd, GWL_STYLE) & PBS_VERTICAL) != 0;
    // Widened before subtracting, because a 32-bit range such as -2000000000 to 2000000000 has a
    // span that overflows int.
    const long long span = static_cast<long long>(s->max) - s->min;
    const long long extent = vertical ? client.bottom : client.right;
    // With range 0 to 200, position 50 and an extent of 300 pixels this gives 50 * 300 / 200 = 75.
    // An empty range draws no bar instead of dividing by zero.
    const long long filled = span > 0 ? (static_cast<long long>(s->pos) - s->min) * extent / span : 0;
    RECT bar = client;
    // A vertical bar grows upwards from the bottom edge, so its top moves; a horizontal one grows
    // from the left.
    if (vertical) bar.top = static_cast<LONG>(client.bottom - filled);
    else bar.right = static_cast<LONG>(filled);
    FillWithColor(hdc, bar, s->bar, COLOR_HIGHLIGHT);
    EndPaint(hwnd, &ps);
}

// Takes a 64-bit position so that callers can pass a sum that would overflow int; the clamp brings
// it back into range before it is narrowed.
int SetPos(HWND hwnd, ProgressState* s, long long pos) {
    const int old = s->pos;
    s->pos = static_cast<int>(std::clamp<long long>(pos, s->min, s->max));
    if (s->pos != old) InvalidateRect(hwnd, nullptr, FALSE);
    return old;
}

LRESULT SetRange(HWND hwnd, ProgressState* s, int min, int max) {
    // The answer has room for 16 bits per limit, so wider limits set through PBM_SETRANGE32 come
    // back truncated.
    const LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->min), static_cast<WORD>(s->max)));
    s->min = min;
    // A maximum below the minimum collapses to an empty range at min, which also meets
    // std::clamp's demand that low is not above high.
    s->max = max < min ? min : max;
    s->pos = std::clamp(s->pos, s->min, s->max);
    InvalidateRect(hwnd, nullptr, FALSE);
    return old;
}

LRESULT ProgressMessage(HWND hwnd, ProgressState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // Paint covers the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case PBM_SETRANGE:
        return SetRange(hwnd, s, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
    case PBM_SETRANGE32:
        return SetRange(hwnd, s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam) {
            auto* r = reinterpret_cast<PBRANGE*>(lParam);
            r->iLow = s->min;
            r->iHigh = s->max;
        }
        return wParam ? s->min : s->max;
    case PBM_SETPOS:
        return SetPos(hwnd, s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(hwnd, s, static_cast<long long>(s->pos) + static_cast<int>(wParam));
    case PBM_GETPOS:
        return s->pos;
    case PBM_SETSTEP: {
        const int old = s->step;
        s->step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the minimum.
        long long next = static_cast<long long>(s->pos) + s->step;
        // The overshoot is carried over: with range 0 to 100, position 95 and step 10, next is 105
        // and becomes 0 + 5 = 5. A negative step does not wrap; SetPos stops it at min.
        if (next > s->max) next = s->min + (next - s->max);
        return SetPos(hwnd, s, next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
        COLORREF& slot = msg == PBM_SETBARCOLOR ? s->bar : s->back;
        const COLORREF old = slot;
        slot = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return static_cast<LRESULT>(old);
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterProgressClass() {
    RegisterControlClass(PROGRESS_CLASS, ControlProc<ProgressState, ProgressMessage>, 0, -1);
}

}  // namespace platform
