/*
 * Pops up a short text beside the pointer after it has rested on a registered tool. Mouse messages
 * are fed in with TTM_RELAYEVENT: Relay finds the tool under the pointer and starts the show
 * timer, whose firing makes Show measure the text, place the window and start the hide timer. The
 * index of the current tool is shared by Relay, Show and Paint, so changes to the tool list must
 * keep it valid. Hiding stops both timers but leaves that index alone.
 */
#include "platform/gui/controls/ToolTip.h"

#include <algorithm>
#include <vector>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;

struct Tool {
    UINT flags;
    HWND hwnd;
    // With TTF_IDISHWND this holds a window handle, otherwise a number chosen by the caller.
    UINT_PTR id;
    RECT rect;
    // The control's own copy, so the caller's buffer need not outlive the message.
    std::string text;
};

struct TipState {
    std::vector<Tool> tools;
    bool active = true;
    // An index into tools, or -1 for none.
    int current = -1;   // the tool under the pointer
    // Both delays are in milliseconds.
    UINT initial = 500;
    UINT autopop = 5000;
    // A positive width wraps the text; anything else keeps it on a single line.
    int maxWidth = -1;
    COLORREF back = CLR_DEFAULT;
    COLORREF text = CLR_DEFAULT;
    HFONT font = nullptr;
};

// A tool is identified by window and id together, so two windows may use the same id.
bool Same(const Tool& t, const TOOLINFO& ti) { return t.hwnd == ti.hwnd && t.id == ti.uId; }

int Find(const TipState* s, const TOOLINFO* ti) {
    if (!ti) return -1;
    for (size_t i = 0; i < s->tools.size(); ++i)
        if (Same(s->tools[i], *ti)) return static_cast<int>(i);
    return -1;
}

// The tool under a mouse message of some window.
int ToolAt(const TipState* s, const MSG& m) {
    // Client coordinates of the window the message was meant for, the same system as the tool's
    // rect.
    const POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    for (size_t i = 0; i < s->tools.size(); ++i) {
        const Tool& t = s->tools[i];
        // A TTF_IDISHWND tool covers its whole window and ignores rect; others need both the
        // window and the point to match. Where rectangles overlap, the tool added first wins.
        if ((t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == m.hwnd : (t.hwnd == m.hwnd && PtInRect(&t.rect, p)))
            return static_cast<int>(i);
    }
    return -1;
}

void Hide(HWND tip) {
    // Also cancels a tip that is still waiting to appear.
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kHideTimer);
    if (IsWindowVisible(tip)) ShowWindow(tip, SW_HIDE);
}

void Show(HWND tip, TipState* s) {
    // Checked again because the tool may have been deleted since the timer was started.
    if (s->current < 0 || !s->active) return;
    const std::string& text = s->tools[static_cast<size_t>(s->current)].text;
    if (text.empty()) return;
    HDC hdc = GetDC(tip);
    // The text size depends on the font, so it is selected before measuring.
    HGDIOBJ old = SelectObject(hdc, ControlFont(s->font));
    RECT r = {0, 0, s->maxWidth > 0 ? s->maxWidth : 2000, 0};
    // DT_CALCRECT draws nothing; it rewrites r with the size the text needs.
    DrawText(hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | (s->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(hdc, old);
    ReleaseDC(tip, hdc);
    POINT at;
    GetCursorPos(&at);
    // Room for the margins in Paint, which take 3 pixels at each side and 1 at top and bottom.
    // Text of 100 by 16 gives a window of 108 by 20.
    const int w = r.right + 8, h = r.bottom + 4;
    // On a screen 1920 wide, a 108 wide tip with the pointer at 1900 moves left to 1812. A tip
    // wider than the screen starts at 0.
    at.x = std::clamp<LONG>(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    // Placed 20 pixels below the pointer, or pulled up near the bottom: height 1080, tip height 20
    // and pointer at 1070 give 1060.
    at.y = std::min<LONG>(at.y + 20, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
    SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tip, nullptr, TRUE);
    // Setting a timer that is already running restarts it, so a tip shown again gets its full
    // display time.
    SetTimer(tip, kHideTimer, s->autopop, nullptr);
}

void Relay(HWND tip, TipState* s, const MSG* m) {
    if (!m) return;
    switch (m->message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
        Hide(tip);
        return;
    case WM_MOUSEMOVE: {
        const int tool = ToolAt(s, *m);
        // Moving within one tool neither restarts the delay nor brings back a tip that a click or
        // the timeout has hidden; the pointer has to leave the tool first.
        if (tool == s->current) return;
        Hide(tip);
        s->current = tool;
        if (tool >= 0 && s->active) SetTimer(tip, kShowTimer, s->initial, nullptr);
        return;
    }
    default:
        return;
    }
}

void Paint(HWND tip, TipState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(tip, &ps);
    RECT client;
    GetClientRect(tip, &client);
    FillWithColor(hdc, client, s->back, COLOR_INFOBK);
    if (s->current >= 0) {
        SetTextColor(hdc, ColorOrSystem(s->text, COLOR_INFOTEXT));
        RECT r = client;
        InflateRect(&r, -3, -1);
        DrawControlText(hdc, s->font, s->tools[static_cast<size_t>(s->current)].text, &r,
                        DT_NOPREFIX | (s->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER), true);
    }
    EndPaint(tip, &ps);
}

LRESULT TipMessage(HWND tip, TipState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST:
        // Lets mouse input pass to the window beneath, so the tip does not get in the pointer's
        // way.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(tip, s);
        return 0;
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // Timers repeat until killed, so this makes the show timer fire once.
            KillTimer(tip, kShowTimer);
            Show(tip, s);
        } else if (wParam == kHideTimer) {
            Hide(tip);
        }
        return 0;
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active) Hide(tip);
        return 0;
    case TTM_SETDELAYTIME: {
        // A negative time restores the default for the initial and autopop delays.
        const UINT ms = static_cast<intptr_t>(lParam) < 0 ? 0 : static_cast<UINT>(lParam);
        if (wParam == TTDT_INITIAL) s->initial = lParam < 0 ? 500 : ms;
        else if (wParam == TTDT_AUTOPOP) s->autopop = lParam < 0 ? 5000 : ms;
        else if (wParam == TTDT_AUTOMATIC && lParam >= 0) {
            // A single value sets both delays: 300 gives a 300 ms wait and 3000 ms on show.
            // Negative values are ignored for this kind.
            s->initial = ms;
            s->autopop = ms * 10;
        }
        return 0;
    }
    case TTM_ADDTOOL: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        // Refusing duplicates keeps each window and id pair unique, so Find has only one possible
        // match.
        if (!ti || Find(s, ti) >= 0) return FALSE;
        s->tools.push_back({ti->uFlags, ti->hwnd, ti->uId, ti->rect, ti->lpszText ? ti->lpszText : ""});
        return TRUE;
    }
    case TTM_DELTOOL: {
        const int i = Find(s, reinterpret_cast<const TOOLINFO*>(lParam));
        if (i < 0) return 0;
        if (i == s->current) Hide(tip);
        s->tools.erase(s->tools.begin() + i);
        // Erasing shifts later tools down, so an index kept from before could name another tool or
        // lie past the end. The next relayed move looks it up again.
        s->current = -1;
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int i = Find(s, ti);
        // Find answers -1 for a null pointer, so a valid index also proves that ti can be read.
        if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int i = Find(s, ti);
        if (i < 0) return 0;
        s->tools[static_cast<size_t>(i)].text = ti->lpszText ? ti->lpszText : "";
        // Showing again fits the window to the new text, moves it to the pointer's present place
        // and restarts the hide timer.
        if (i == s->current && IsWindowVisible(tip)) Show(tip, s);
        return 0;
    }
    case TTM_GETTEXT: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int i = Find(s, ti);
        if (i < 0 || !ti->lpszText) return 0;
        // wParam is passed on as the limit, with 80 used when it is zero.
        CopyTextOut(s->tools[static_cast<size_t>(i)].text, ti->lpszText, wParam ? wParam : 80);
        return 0;
    }
    case TTM_GETTOOLINFO: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int i = Find(s, ti);
        if (i < 0) return FALSE;
        // Only the flags and rectangle are filled in; the text has its own message, TTM_GETTEXT.
        ti->uFlags = s->tools[static_cast<size_t>(i)].flags;
        ti->rect = s->tools[static_cast<size_t>(i)].rect;
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s->tools.size());
    case TTM_RELAYEVENT:
        Relay(tip, s, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_POP:
        Hide(tip);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int old = s->maxWidth;
        // A visible tip keeps its size until the next Show measures with the new width.
        s->maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_SETTIPBKCOLOR:
        s->back = static_cast<COLORREF>(wParam);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        s->text = static_cast<COLORREF>(wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProc(tip, msg, wParam, lParam);
}

}  // namespace

void RegisterToolTipClass() {
    // CS_SAVEBITS asks the system to keep the screen contents under the tip, so hiding it need not
    // make the windows below repaint.
    RegisterControlClass(TOOLTIPS_CLASS, ControlProc<TipState, TipMessage>, CS_SAVEBITS, -1);
}

}  // namespace platform
