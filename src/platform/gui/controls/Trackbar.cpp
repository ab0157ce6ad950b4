/*
 * Draws a slider and turns mouse and keyboard input into scroll messages for its parent. Geometry
 * is worked out along and across the slider's axis, so one set of helpers serves horizontal and
 * vertical controls, and MakeRect swaps the coordinates back at the end. Keys and clicks on the
 * channel go through Step, dragging through PosAt and Move. Move reports whether the position
 * changed, which decides whether a step or track message goes out; TBM_ messages change the same
 * state without telling the parent.
 */
#include "platform/gui/controls/Trackbar.h"

#include <algorithm>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/CustomDraw.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

constexpr int kThumbThickness = 11;   // along the channel
// Room kept free at both ends of the axis. The thumb reaches 5 pixels to either side of its
// centre, so 8 is enough to keep it inside the window.
constexpr int kChannelInset = 8;

struct TrackbarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    bool dragging = false;
    int grabOffset = 0;   // pointer to thumb centre while dragging
    // Only stored and handed back by WM_GETFONT; Paint draws no text.
    HFONT font = nullptr;
};

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & TBS_VERT) != 0; }

// Along-axis length and across-axis thickness of the client area.
void Axis(HWND hwnd, int* length, int* across) {
    RECT c;
    GetClientRect(hwnd, &c);
    *length = Vertical(hwnd) ? c.bottom : c.right;
    *across = Vertical(hwnd) ? c.right : c.bottom;
}

int CentreOf(HWND hwnd, const TrackbarState* s, int pos) {
    int length, across;
    Axis(hwnd, &length, &across);
    const int span = length - 2 * kChannelInset;
    // An empty range would divide by zero below, and a window of 16 pixels or less leaves no
    // travel. The thumb then rests at the start of the channel.
    if (s->max <= s->min || span <= 0) return kChannelInset;
    // The product is formed in 64 bits because position times span can exceed an int. With length
    // 216 the span is 200, so position 25 of 0 to 100 lands at 8 + 25 * 200 / 100 = 58.
    return kChannelInset + static_cast<int>(static_cast<long long>(pos - s->min) * span / (s->max - s->min));
}

int PosAt(HWND hwnd, const TrackbarState* s, int along) {
    int length, across;
    Axis(hwnd, &length, &across);
    const int span = length - 2 * kChannelInset;
    if (s->max <= s->min || span <= 0) return s->min;
    // A pointer beyond either end counts as that end, so a drag outside the window still gives min
    // or max.
    const long long offset = std::clamp(along - kChannelInset, 0, span);
    // Half the span is added to round to the nearest position. With span 200 and range 0 to 100,
    // offset 51 gives (5100 + 100) / 200 = 26, while offset 50 gives 25 again, matching CentreOf.
    return s->min + static_cast<int>((offset * (s->max - s->min) + span / 2) / span);
}

RECT MakeRect(HWND hwnd, int alongFrom, int alongTo, int acrossFrom, int acrossTo) {
    return Vertical(hwnd) ? RECT{acrossFrom, alongFrom, acrossTo, alongTo} : RECT{alongFrom, acrossFrom, alongTo, acrossTo};
}

RECT ThumbRect(HWND hwnd, const TrackbarState* s) {
    int length, across;
    Axis(hwnd, &length, &across);
    const int centre = CentreOf(hwnd, s, s->pos);
    // Leaves at least 2 pixels free on either side and stops growing at 21. A thickness of 20
    // gives a thumb of 16 starting at 2; a thickness of 40 gives 21 starting at 9.
    const int thick = std::min(across - 4, 21);
    const int top = (across - thick) / 2;
    // The right edge of a RECT is exclusive, hence the + 1: centre 58 gives 53 to 64, which is 11
    // pixels with the centre in the middle.
    return MakeRect(hwnd, centre - kThumbThickness / 2, centre + kThumbThickness / 2 + 1, top, top + thick);
}

RECT ChannelRect(HWND hwnd) {
    int length, across;
    Axis(hwnd, &length, &across);
    return MakeRect(hwnd, kChannelInset - 2, length - kChannelInset + 2, across / 2 - 2, across / 2 + 2);
}

void Notify(HWND hwnd, const TrackbarState* s, UINT code) {
    HWND parent = GetAncestorParent(hwnd);
    if (!parent) return;
    // Only the two thumb codes carry the position, cut to 16 bits. For the other codes, or a range
    // beyond 16 bits, the parent has to ask with TBM_GETPOS.
    const WORD pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(s->pos) : 0;
    SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), pos),
                reinterpret_cast<LPARAM>(hwnd));
}

// Clamps to the range, stores and repaints. Returns false when nothing changed, so callers can
// keep quiet at the ends of the range.
bool Move(HWND hwnd, TrackbarState* s, long long pos) {
    const int next = static_cast<int>(std::clamp<long long>(pos, s->min, s->max));
    if (next == s->pos) return false;
    s->pos = next;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void Step(HWND hwnd, TrackbarState* s, UINT code) {
    // 64 bits wide, so adding a large page or line size cannot overflow before Move clamps the
    // result.
    long long target = s->pos;
    switch (code) {
    case TB_LINEUP: target -= s->line; break;
    case TB_LINEDOWN: target += s->line; break;
    case TB_PAGEUP: target -= s->page; break;
    case TB_PAGEDOWN: target += s->page; break;
    case TB_TOP: target = s->min; break;
    case TB_BOTTOM: target = s->max; break;
    default: break;
    }
    if (Move(hwnd, s, target)) Notify(hwnd, s, code);
}

void Paint(HWND hwnd, TrackbarState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    NMCUSTOMDRAW cd;
    // Sent before anything is drawn. The parent's answer is not looked at, so the drawing below
    // takes place whatever it returns.
    cd.dwDrawStage = CDDS_PREPAINT;
    cd.hdc = hdc;
    cd.rc = client;
    NotifyParent(hwnd, &cd.hdr, NM_CUSTOMDRAW);
    // The background is painted here because WM_ERASEBKGND is answered as done without drawing.
    FillControlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, client);
    RECT channel = ChannelRect(hwnd);
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows does not
    // paint over it.
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &channel, GetSysColorBrush(COLOR_WINDOW));
    if (!(GetWindowLong(hwnd, GWL_STYLE) & TBS_NOTHUMB)) {
        RECT thumb = ThumbRect(hwnd, s);
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FillRect(hdc, &thumb, GetSysColorBrush(s->dragging ? COLOR_3DLIGHT : COLOR_BTNFACE));
    }
    if (GetFocus() == hwnd) {
        RECT focus = client;
        DrawFocusRect(hdc, &focus);
    }
    EndPaint(hwnd, &ps);
}

int Along(HWND hwnd, LPARAM lParam) { return Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

LRESULT TrackbarMessage(HWND hwnd, TrackbarState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys to move between controls.
        return DLGC_WANTARROWS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        const RECT thumb = ThumbRect(hwnd, s);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Captured for channel clicks as well as drags, so the button release arrives here and
        // sends TB_ENDTRACK even when the pointer has left the window.
        SetCapture(hwnd);
        if (PtInRect(&thumb, p)) {
            s->dragging = true;
            // Keeps the thumb from jumping to the pointer on the first move. Grabbed at 61 with
            // the centre at 58, the offset is 3, and a pointer at 71 then counts as 68.
            s->grabOffset = Along(hwnd, lParam) - CentreOf(hwnd, s, s->pos);
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            Step(hwnd, s, Along(hwnd, lParam) < CentreOf(hwnd, s, s->pos) ? TB_PAGEUP : TB_PAGEDOWN);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->dragging && Move(hwnd, s, PosAt(hwnd, s, Along(hwnd, lParam) - s->grabOffset)))
            Notify(hwnd, s, TB_THUMBTRACK);
        return 0;
    case WM_LBUTTONUP: {
        // Without the capture the press did not start here, or the drag was already ended by
        // WM_CAPTURECHANGED.
        if (GetCapture() != hwnd) return 0;
        const bool dragging = s->dragging;
        s->dragging = false;   // the capture change below must not end the drag again
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        if (dragging) Notify(hwnd, s, TB_THUMBPOSITION);
        Notify(hwnd, s, TB_ENDTRACK);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // The capture was taken away during a drag, for example by another window. The drag ends
        // at the position reached; it does not go back to where it began.
        if (s->dragging) {
            s->dragging = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, s, TB_THUMBPOSITION);
            Notify(hwnd, s, TB_ENDTRACK);
        }
        return 0;
    case WM_KEYDOWN: {
        UINT code;
        switch (wParam) {
        case VK_LEFT: case VK_UP: code = TB_LINEUP; break;
        case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; break;
        case VK_PRIOR: code = TB_PAGEUP; break;
        case VK_NEXT: code = TB_PAGEDOWN; break;
        case VK_HOME: code = TB_TOP; break;
        case VK_END: code = TB_BOTTOM; break;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
        }
        Step(hwnd, s, code);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
            wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
            Notify(hwnd, s, TB_ENDTRACK);
        return 0;
    case TBM_GETPOS:
        return s->pos;
    case TBM_GETRANGEMIN:
        return s->min;
    case TBM_GETRANGEMAX:
        return s->max;
    case TBM_SETPOS:
        // The sender already knows the new position, so no scroll message follows, and it decides
        // through wParam whether to repaint.
        s->pos = std::clamp(static_cast<int>(lParam), s->min, s->max);
        if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        // The words are sign-extended, so a negative limit survives the packing: 0xFFCE becomes
        // -50.
        s->min = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
        s->max = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
        // std::clamp needs an upper bound not below the lower one. With max below min the position
        // is held at min.
        s->pos = std::clamp(s->pos, s->min, std::max(s->min, s->max));
        if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        (msg == TBM_SETRANGEMIN ? s->min : s->max) = static_cast<int>(lParam);
        s->pos = std::clamp(s->pos, s->min, std::max(s->min, s->max));
        if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: {
        const int old = s->page;
        s->page = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return s->page;
    case TBM_SETLINESIZE: {
        const int old = s->line;
        s->line = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return s->line;
    case TBM_SETTICFREQ:
        return 0;
    case TBM_GETTHUMBRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = ThumbRect(hwnd, s);
        return 0;
    case TBM_GETCHANNELRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = ChannelRect(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterTrackbarClass() {
    RegisterControlClass(TRACKBAR_CLASS, ControlProc<TrackbarState, TrackbarMessage>, 0, -1);
}

}  // namespace platform
