// Focus, capture, key state, cursors, and raw input turned into messages.

#include "platform/gui/core/Input.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

namespace {

// The last client-area button press, kept to decide whether the next one is a double click. A null
// hwnd matches no target, so the next press counts as a first one.
struct Press {
    HWND hwnd = nullptr;
    UINT button = 0;
    uint32_t time = 0;
    POINT pos;
};

// A window move in progress. start and rect are the cursor and window positions at its beginning,
// and each move is computed from them, so rounding or missed events do not add up.
struct Drag {
    HWND hwnd = nullptr;
    POINT start;
    RECT rect;
};

struct InputState {
    // Recursive, so a function that holds it can call another that locks it again. Messages are
    // sent after it is released, since a window procedure can call back into this state from
    // another thread.
    std::recursive_mutex mutex;
    HWND focus = nullptr;
    HWND capture = nullptr;
    uint8_t keys[256] = {};  // bit 0x80 down, 0x01 toggled
    POINT cursor{0, 0};
    bool clipped = false;
    RECT clip;
    HCURSOR cursorShape = nullptr;
    UINT doubleClickMs = 500;
    Press lastPress;
    HWND tracking = nullptr;
    DWORD trackFlags = 0;
    Drag drag;
};

InputState& St() {
    static InputState s;
    return s;
}

UINT MkFlags() {
    InputState& s = St();
    UINT f = 0;
    if (s.keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (s.keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (s.keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (s.keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// The caller holds the state lock. The toggle bit flips on the change from up to down, so
// auto-repeat leaves it alone: from 0x00, down gives 0x81, a repeat keeps 0x81, up gives 0x01, and
// the next down gives 0x80.
void SetKey(UINT vk, bool down) {
    uint8_t& k = St().keys[vk & 0xFF];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = static_cast<uint8_t>(down ? (k | 0x80) : (k & ~0x80));
}

// A capturing window gets all mouse input as client input, without a hit test. Otherwise the
// window under the point is asked by a synchronous WM_NCHITTEST, so its procedure runs inside this
// call.
HWND MouseTarget(POINT screen, LRESULT* hit) {
    HWND capture = GetCapture();
    if (capture) {
        *hit = HTCLIENT;
        return capture;
    }
    HWND target = WindowFromPoint(screen);
    *hit = target ? SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) : HTNOWHERE;
    return target;
}

// With capture the point can lie outside the client area. Negative values then travel as 16-bit
// words, -3 as 0xFFFD, and the receiver must read them as signed.
LPARAM ClientPoint(HWND hwnd, POINT screen) {
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
}

// Tracking is one-shot: it is cleared before WM_MOUSELEAVE is posted, and the window must ask
// again. Moving onto the window's own non-client area counts as leaving too.
void CheckLeave(HWND target, LRESULT hit) {
    HWND tracked;
    {
        std::lock_guard lock(St().mutex);
        tracked = St().tracking;
        if (!tracked || (target == tracked && hit == HTCLIENT)) return;
        St().tracking = nullptr;
    }
    detail::PostInput(tracked, WM_MOUSELEAVE, 0, 0, 0);
}

// Relies on the Win32 numbering, where up and double click follow each button's down message by 1
// and 2. For the left button that is 0x201, 0x202 and 0x203.
UINT ButtonMessage(UINT button, bool down, bool dbl) {
    UINT base = button == VK_RBUTTON ? WM_RBUTTONDOWN : button == VK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    if (!down) return base + 1;
    return dbl ? base + 2 : base;
}

}  // namespace

namespace detail {

// Drops every reference this state holds to the window without sending it messages, so later input
// is not routed to a handle that is going away.
void InputForget(HWND hwnd) {
    InputState& s = St();
    std::lock_guard lock(s.mutex);
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.tracking == hwnd) s.tracking = nullptr;
    if (s.lastPress.hwnd == hwnd) s.lastPress = Press{};
    if (s.drag.hwnd == hwnd) s.drag = Drag{};
}

void BeginMoveDrag(HWND hwnd) {
    if (!hwnd) return;
    POINT cursor;
    GetCursorPos(&cursor);
    // The front end may take over the move. If it declines, the drag runs here through
    // InputMouseMove until the left button is released or the mode is cancelled.
    if (FrontEnd* fe = GetFrontEnd())
        if (fe->BeginMoveDrag(hwnd, cursor)) return;
    InputState& s = St();
    std::lock_guard lock(s.mutex);
    // Without a held button no release would come to end the drag, and the window would stick to
    // the cursor.
    if (!(s.keys[VK_LBUTTON] & 0x80)) return;
    s.drag.hwnd = hwnd;
    s.drag.start = cursor;
    GetWindowRect(hwnd, &s.drag.rect);
}

}  // namespace detail

HWND SetFocus(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    HWND old;
    {
        std::lock_guard lock(St().mutex);
        old = St().focus;
        if (old == hwnd) return old;
        // The new focus is stored before any message goes out, so handlers that call GetFocus
        // already see it.
        St().focus = hwnd;
    }
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // Checked again because the WM_KILLFOCUS handler may have destroyed the window. Activation
    // comes before WM_SETFOCUS.
    if (hwnd && IsWindow(hwnd)) {
        SetActiveWindow(hwnd);
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() {
    std::lock_guard lock(St().mutex);
    return St().focus;
}

HWND SetCapture(HWND hwnd) {
    HWND old;
    {
        std::lock_guard lock(St().mutex);
        old = St().capture;
        St().capture = hwnd;
    }
    // Capturing the same window again sends nothing. The handle in lParam tells the old owner who
    // took over.
    if (old && old != hwnd && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        std::lock_guard lock(St().mutex);
        old = St().capture;
        St().capture = nullptr;
    }
    if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    std::lock_guard lock(St().mutex);
    return St().capture;
}

short GetKeyState(int vk) {
    std::lock_guard lock(St().mutex);
    uint8_t k = St().keys[vk & 0xFF];
    // The down bit becomes the sign bit of the short, so callers can test for a negative value. A
    // stored 0x81 returns as 0x8001.
    return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

short GetAsyncKeyState(int vk) { return static_cast<short>(GetKeyState(vk) & 0x8000); }

BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    std::lock_guard lock(St().mutex);
    *p = St().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    std::lock_guard lock(St().mutex);
    St().cursor = POINT{x, y};
    return TRUE;
}

// Stores the limits without moving the cursor; they take effect at the next InputMouseMove. Null
// lifts them.
BOOL ClipCursor(const RECT* r) {
    std::lock_guard lock(St().mutex);
    St().clipped = r != nullptr;
    if (r) St().clip = *r;
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!tme) return FALSE;
    InputState& s = St();
    bool leaveNow = false;
    {
        std::lock_guard lock(s.mutex);
        // A query overwrites the caller's structure and wins over the other flags. Cancelling has
        // an effect when the named window is the tracked one, and still returns TRUE otherwise.
        if (tme->dwFlags & TME_QUERY) {
            tme->dwFlags = s.tracking ? TME_LEAVE : 0;
            tme->hwndTrack = s.tracking;
            return TRUE;
        }
        if (tme->dwFlags & TME_CANCEL) {
            if ((tme->dwFlags & TME_LEAVE) && s.tracking == tme->hwndTrack) s.tracking = nullptr;
            return TRUE;
        }
        if (!(tme->dwFlags & TME_LEAVE) || !IsWindow(tme->hwndTrack)) return FALSE;
        s.tracking = tme->hwndTrack;
        s.trackFlags = tme->dwFlags;
    }
    // A window the mouse is not over gets its leave notification at once.
    POINT p;
    GetCursorPos(&p);
    RECT r;
    GetClientRect(tme->hwndTrack, &r);
    POINT c = p;
    ScreenToClient(tme->hwndTrack, &c);
    leaveNow = !PtInRect(&r, c);
    if (leaveNow) {
        {
            std::lock_guard lock(s.mutex);
            s.tracking = nullptr;
        }
        detail::PostInput(tme->hwndTrack, WM_MOUSELEAVE, 0, 0, 0);
    }
    return TRUE;
}

UINT GetDoubleClickTime() { return St().doubleClickMs; }

UINT SetDoubleClickTime(UINT ms) {
    UINT old = St().doubleClickMs;
    // Zero restores the default of 500 ms.
    St().doubleClickMs = ms ? ms : 500;
    return old;
}

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    // Nothing is loaded: the name or integer id itself becomes the handle, which lets CursorId
    // read the id back.
    return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old;
    {
        std::lock_guard lock(St().mutex);
        old = St().cursorShape;
        St().cursorShape = cursor;
    }
    // The front end hears about real changes only. WM_SETCURSOR goes out on each uncaptured mouse
    // move over a window, so handlers may set the same cursor many times.
    if (old != cursor)
        if (FrontEnd* fe = GetFrontEnd()) fe->CursorChanged(cursor);
    return old;
}

HCURSOR GetCursor() {
    std::lock_guard lock(St().mutex);
    return St().cursorShape;
}

int CursorId(HCURSOR cursor) {
    uintptr_t v = reinterpret_cast<uintptr_t>(cursor);
    return v >= 32512 && v <= 32650 ? static_cast<int>(v) : 0;
}

// Offers a move to its possible takers in order: scroll bar tracking, a window drag, then the
// window under the cursor or holding capture. The first two consume it.
void InputMouseMove(POINT screen) {
    InputState& s = St();
    Drag drag;
    {
        std::lock_guard lock(s.mutex);
        if (s.clipped) {
            // The right and bottom edges are exclusive, so a clip from 0 to 100 holds the cursor
            // between 0 and 99.
            screen.x = std::max(s.clip.left, std::min(screen.x, s.clip.right - 1));
            screen.y = std::max(s.clip.top, std::min(screen.y, s.clip.bottom - 1));
        }
        s.cursor = screen;
        drag = s.drag;
    }
    if (detail::ScrollBarTrack(screen, false)) return;
    if (drag.hwnd) {
        // With the window at 200 and the drag started at 50, a cursor at 65 puts the window at
        // 215.
        SetWindowPos(drag.hwnd, nullptr, drag.rect.left + screen.x - drag.start.x, drag.rect.top + screen.y - drag.start.y,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    LRESULT hit;
    HWND target = MouseTarget(screen, &hit);
    // Runs before the null check so that moving off all windows still produces the leave message.
    CheckLeave(target, hit);
    if (!target) return;
    if (!GetCapture()) SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELONG(static_cast<WORD>(hit), WM_MOUSEMOVE));
    if (hit == HTCLIENT) detail::PostInput(target, WM_MOUSEMOVE, MkFlags(), ClientPoint(target, screen), 0);
    else detail::PostInput(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), 0);
}

void InputMouseButton(POINT screen, UINT button, bool down) {
    InputState& s = St();
    {
        std::lock_guard lock(s.mutex);
        s.cursor = screen;
        SetKey(button, down);
        // The release that ends a drag is swallowed. The key state was already updated above, so
        // the button does not appear stuck.
        if (s.drag.hwnd && button == VK_LBUTTON && !down) {
            s.drag = Drag{};
            return;
        }
    }
    if (button == VK_LBUTTON && !down && detail::ScrollBarTrack(screen, true)) return;
    LRESULT hit;
    HWND target = MouseTarget(screen, &hit);
    if (!target) return;
    if (down) SetActiveWindow(target);
    if (hit != HTCLIENT) {
        // Shifts the client message into the non-client range by the same distance: right down,
        // 0x204, becomes 0xA4. Presses here are not turned into double clicks.
        UINT msg = ButtonMessage(button, down, false) - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
        detail::PostInput(target, msg, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), 0);
        return;
    }
    bool dbl = false;
    if (down) {
        uint32_t now = GuiClock().TickCount();
        std::lock_guard lock(s.mutex);
        const Press& last = s.lastPress;
        bool classAsks = (GetClassLong(target, GCL_STYLE) & CS_DBLCLKS) != 0;
        int dx = std::abs(screen.x - last.pos.x);
        int dy = std::abs(screen.y - last.pos.y);
        // The unsigned subtraction survives a tick counter wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        // Window, button, time and distance must all match, and the class must ask for double
        // clicks.
        if (classAsks && last.hwnd == target && last.button == button && now - last.time <= s.doubleClickMs &&
            dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 && dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
            dbl = true;
            // Forgetting the press makes a third quick click a new single click, not a second
            // double click.
            s.lastPress = Press{};
        } else {
            s.lastPress = Press{target, button, now, screen};
        }
    }
    detail::PostInput(target, ButtonMessage(button, down, dbl), MkFlags(), ClientPoint(target, screen), 0);
}

void InputMouseWheel(POINT screen, int delta) {
    {
        std::lock_guard lock(St().mutex);
        St().cursor = screen;
    }
    // The capturing window comes first, then the one under the cursor, then the focus. The message
    // carries screen coordinates, unlike client button messages.
    HWND target = GetCapture();
    if (!target) target = WindowFromPoint(screen);
    if (!target) target = GetFocus();
    if (!target) return;
    detail::PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MkFlags()), static_cast<WORD>(delta)),
                      MAKELPARAM(screen.x, screen.y), 0);
}

// Keys go to the focus window, or to the active window when there is no focus. With neither, the
// key state still changes but no message is posted.
void InputKey(UINT vk, bool down, uint32_t character) {
    bool alt;
    {
        std::lock_guard lock(St().mutex);
        SetKey(vk, down);
        alt = (St().keys[VK_MENU] & 0x80) != 0;
    }
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) return;
    // Other keys pressed while Alt is down, and F10 on its own, use the system messages. Alt
    // itself counts as an ordinary key here.
    bool sys = (alt && vk != VK_MENU) || vk == VK_F10;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    uint32_t lp = 1;
    if (alt) lp |= 1u << 29;
    if (!down) lp |= (1u << 30) | (1u << 31);
    // A release without Alt gives 0xC0000001. The cast through int32_t sign-extends it where
    // LPARAM is 64 bits. The character travels with the press alone.
    detail::PostInput(target, msg, vk, static_cast<LPARAM>(static_cast<int32_t>(lp)), down ? character : 0);
}

// A cancelled drag leaves the window where it is. Capture is released outside the lock because
// that sends WM_CAPTURECHANGED.
void InputCancelMode() {
    {
        std::lock_guard lock(St().mutex);
        St().drag = Drag{};
    }
    ReleaseCapture();
}

}  // namespace platform
