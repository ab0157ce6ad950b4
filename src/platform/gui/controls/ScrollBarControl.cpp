/*
 * Draws a scroll bar and turns mouse actions on it into scroll messages for the parent. Measure
 * derives the layout afresh from the window's scroll information for each paint, press and drag
 * step, so only the drag itself is remembered in BarState. Nothing here changes the scroll
 * position: the thumb moves once that information is updated in response to the messages. A press
 * takes the capture, moves report tracking while the thumb is held, and the release reports the
 * final position and the end of the action.
 */
#include "platform/gui/controls/ScrollBarControl.h"

#include <algorithm>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

struct BarState {
    bool dragging = false;
    int grab = 0;   // pointer offset inside the thumb
};

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

// Lengths and offsets are client pixels along the bar, counted from its top or left end.
struct Geometry {
    int length;       // along the bar
    int arrow;        // arrow button size
    int thumbStart;
    int thumbSize;
    SCROLLINFO info;
};

Geometry Measure(HWND hwnd) {
    Geometry g{};
    RECT c;
    GetClientRect(hwnd, &c);
    g.length = Vertical(hwnd) ? c.bottom : c.right;
    const int across = Vertical(hwnd) ? c.right : c.bottom;
    // Arrow buttons are square until the bar gets too short: 16 across and 20 long gives two
    // buttons of 10, which meet but never overlap.
    g.arrow = std::min(across, g.length / 2);
    g.info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_CTL, &g.info);
    const int track = std::max(0, g.length - 2 * g.arrow);
    // Both limits are valid positions, hence the + 1; the floor of 1 keeps the division below
    // defined.
    const int range = std::max(1, g.info.nMax - g.info.nMin + 1);
    // The thumb covers the same share of the track as the page does of the range: track 200, range
    // 100 and page 25 give 50. Without a page size it is a fixed 16 pixels.
    g.thumbSize = g.info.nPage ? std::max(8, static_cast<int>(static_cast<long long>(track) * g.info.nPage / range)) : 16;
    // Applied after the minimum size, so on a very short track the thumb shrinks rather than
    // covering an arrow.
    g.thumbSize = std::min(g.thumbSize, track);
    // The last position that still shows a full page: 0 to 99 with page 25 ends at 99 - 24 = 75.
    const int maxPos = std::max(g.info.nMin, g.info.nMax - std::max<int>(static_cast<int>(g.info.nPage) - 1, 0));
    const int span = maxPos - g.info.nMin;
    // Continuing that example, position 30 puts the thumb (200 - 50) * 30 / 75 = 60 pixels past
    // the arrow. With nowhere to scroll it rests against the arrow.
    g.thumbStart = g.arrow + (span > 0 ? static_cast<int>(static_cast<long long>(track - g.thumbSize) * (g.info.nPos - g.info.nMin) / span) : 0);
    return g;
}

RECT Part(HWND hwnd, int from, int to) {
    RECT c;
    GetClientRect(hwnd, &c);
    return Vertical(hwnd) ? RECT{0, from, c.right, to} : RECT{from, 0, to, c.bottom};
}

// The position travels in 16 bits of wParam, so larger values are truncated there.
void Send(HWND hwnd, UINT code, int pos = 0) {
    if (HWND parent = GetAncestorParent(hwnd))
        SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                    reinterpret_cast<LPARAM>(hwnd));
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const Geometry g = Measure(hwnd);
    RECT all = Part(hwnd, 0, g.length);
    FillRect(hdc, &all, GetSysColorBrush(COLOR_SCROLLBAR));
    RECT first = Part(hwnd, 0, g.arrow), last = Part(hwnd, g.length - g.arrow, g.length);
    RECT thumb = Part(hwnd, g.thumbStart, g.thumbStart + g.thumbSize);
    for (RECT* r : {&first, &last, &thumb}) {
        // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows
        // leaves the edge visible.
        DrawEdge(hdc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FillRect(hdc, r, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(hwnd, &ps);
}

int Along(HWND hwnd, LPARAM lParam) { return Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

// The inverse of the thumbStart formula in Measure. Adding half the travel rounds to the nearest
// position: travel 150, offset 61 and a span of 75 give (4575 + 75) / 150 = 31. Offsets beyond
// either end are clamped, so dragging past the bar reports its limits.
int PosForThumb(const Geometry& g, int thumbStart) {
    const int track = std::max(1, g.length - 2 * g.arrow - g.thumbSize);
    const int maxPos = std::max(g.info.nMin, g.info.nMax - std::max<int>(static_cast<int>(g.info.nPage) - 1, 0));
    const int offset = std::clamp(thumbStart - g.arrow, 0, track);
    return g.info.nMin + static_cast<int>((static_cast<long long>(offset) * (maxPos - g.info.nMin) + track / 2) / track);
}

LRESULT BarMessage(HWND hwnd, BarState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        const Geometry g = Measure(hwnd);
        const int at = Along(hwnd, lParam);
        // Captured for arrow and page presses too, since the release handler sends SB_ENDSCROLL
        // only while this window holds the capture.
        SetCapture(hwnd);
        if (at < g.arrow) Send(hwnd, SB_LINEUP);
        else if (at >= g.length - g.arrow) Send(hwnd, SB_LINEDOWN);
        else if (at < g.thumbStart) Send(hwnd, SB_PAGEUP);
        else if (at >= g.thumbStart + g.thumbSize) Send(hwnd, SB_PAGEDOWN);
        else {
            s->dragging = true;
            // Subtracted from later pointer positions, so the thumb keeps its place under the
            // pointer instead of jumping to it.
            s->grab = at - g.thumbStart;
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->dragging) {
            const Geometry g = Measure(hwnd);
            Send(hwnd, SB_THUMBTRACK, PosForThumb(g, Along(hwnd, lParam) - s->grab));
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != hwnd) return 0;
        if (s->dragging) {
            s->dragging = false;
            const Geometry g = Measure(hwnd);
            // A WM_CAPTURECHANGED raised by this call clears only dragging; grab is left intact
            // for the position sent next.
            ReleaseCapture();
            Send(hwnd, SB_THUMBPOSITION, PosForThumb(g, Along(hwnd, lParam) - s->grab));
        } else {
            ReleaseCapture();
        }
        Send(hwnd, SB_ENDSCROLL);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture midway abandons the drag without sending a final position.
        s->dragging = false;
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass(WC_SCROLLBAR, ControlProc<BarState, BarMessage>, 0, -1); }

}  // namespace platform
