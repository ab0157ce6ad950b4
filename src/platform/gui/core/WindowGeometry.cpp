/*
 * Holds the position, stacking, visibility, enabling and parentage of windows and answers geometry
 * and hit-test questions from the same records. Each rect is relative to the parent's client area,
 * so screen and image positions come from walking up the parent chain under TreeLock. Changes of
 * place, size, z-order and visibility meet in SetWindowPos, which updates the record under the
 * lock, releases it, and only then sends messages, repaints and tells the front end. Code that
 * sends messages first copies what it needs, since a procedure may change or destroy windows.
 */
#include <algorithm>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {
namespace detail {

namespace {

// Top-left corner of the window in screen coordinates. Under TreeLock.
POINT ScreenOrigin(const WindowRec* w) {
    POINT p{w->rect.left, w->rect.top};
    // Each step adds the parent's corner and its client inset: a child at 10 in a top-level window
    // at 100 with client.left 4 gives 10 + 100 + 4 = 114. A parent that cannot be found ends the
    // walk with the sum so far.
    while (w->parent) {
        w = Find(w->parent);
        if (!w) break;
        p.x += w->rect.left + w->client.left;
        p.y += w->rect.top + w->client.top;
    }
    return p;
}

// Like ScreenOrigin, but the top-level window's own position is left out, which gives coordinates
// in its image: the child at 10 with a client inset of 4 gives 14. A top-level window or null
// gives {0, 0}. Needs TreeLock.
POINT OriginInTop(const WindowRec* w) {
    POINT p{0, 0};
    while (w && w->parent) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        w = Find(w->parent);
        if (!w) break;
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

RECT Shifted(RECT r, POINT by) {
    OffsetRect(&r, by.x, by.y);
    return r;
}

// The pointer leads into the live list, so use it only under TreeLock. Null means the parent
// handle no longer resolves.
std::vector<HWND>* SiblingsOf(WindowRec* w) {
    if (!w->parent) return &TopLevels();
    WindowRec* p = Find(w->parent);
    return p ? &p->children : nullptr;
}

void PlaceInZOrder(WindowRec* w, HWND after) {
    std::vector<HWND>* sib = SiblingsOf(w);
    if (!sib) return;
    // Removing the window first keeps it from being listed twice and keeps it out of the scans
    // below.
    std::erase(*sib, w->handle);
    // Finds the slot just behind the leading run of topmost windows: in [T1, T2, A, B] with T1 and
    // T2 topmost it points at A. This relies on topmost windows standing together at the front.
    // Child lists have no such run, so they yield the front.
    auto firstPlain = [&]() {
        auto it = sib->begin();
        if (w->parent) return it;
        while (it != sib->end() && Find(*it) && (Find(*it)->exStyle & WS_EX_TOPMOST)) ++it;
        return it;
    };
    if (after == HWND_TOPMOST) {
        // A child only moves to the front of its siblings; the topmost bit is set on top-level
        // windows alone.
        if (!w->parent) w->exStyle |= WS_EX_TOPMOST;
        sib->insert(sib->begin(), w->handle);
    } else if (after == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
        sib->insert(firstPlain(), w->handle);
    } else if (after == HWND_TOP) {
        // A plain top-level window rises only as far as the topmost run, while a topmost one goes
        // to the very front.
        sib->insert((w->exStyle & WS_EX_TOPMOST) ? sib->begin() : firstPlain(), w->handle);
    } else if (after == HWND_BOTTOM) {
        sib->push_back(w->handle);
    } else {
        auto it = std::find(sib->begin(), sib->end(), after);
        // The list runs top first, so the place after the found entry is directly beneath it. If
        // that handle is not a sibling, the window goes to the bottom.
        sib->insert(it == sib->end() ? sib->end() : it + 1, w->handle);
    }
}

}  // namespace

POINT ClientOriginInTop(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w) return POINT{};
    POINT p = OriginInTop(w);
    p.x += w->client.left;
    p.y += w->client.top;
    return p;
}

POINT WindowOriginInTop(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    // An unknown handle gives {0, 0}, because OriginInTop accepts null.
    return OriginInTop(Find(hwnd));
}

// Starts with the window's own rectangle and cuts it down level by level. The result is empty for
// an unknown handle or when the window or an ancestor is hidden.
Region VisibleInTop(HWND hwnd, bool wholeWindow, bool clipChildren) {
    std::lock_guard lock(TreeLock());
    Region out;
    WindowRec* w = Find(hwnd);
    if (!w) return out;
    POINT origin = OriginInTop(w);
    RECT area = wholeWindow ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : w->client;
    out.Set(Shifted(area, origin));
    // The walk includes the window itself, so its own visibility, shape and covering siblings
    // count too.
    for (WindowRec* a = w; a; a = a->parent ? Find(a->parent) : nullptr) {
        if (!(a->style & WS_VISIBLE)) {
            out.Clear();
            return out;
        }
        POINT ao = OriginInTop(a);
        if (a->shape) {
            // The shape is in window coordinates, so a copy is moved into image coordinates before
            // the cut.
            Region s = *a->shape;
            s.Offset(ao.x, ao.y);
            out.Intersect(s);
        }
        // Ancestors show their descendants only inside their client area. The window itself is
        // exempt, or its frame would be lost when wholeWindow is set.
        if (a != w) out.Intersect(Shifted(a->client, ao));
        if (a->parent && (a->style & WS_CLIPSIBLINGS)) {
            WindowRec* p = Find(a->parent);
            for (HWND s : p ? p->children : std::vector<HWND>{}) {
                // Siblings listed before this one lie above it and cover it; those after it lie
                // below, so the scan can stop here.
                if (s == a->handle) break;
                WindowRec* sw = Find(s);
                if (sw && (sw->style & WS_VISIBLE)) out.Subtract(Shifted(RECT{0, 0, sw->rect.right - sw->rect.left, sw->rect.bottom - sw->rect.top}, OriginInTop(sw)));
            }
        }
    }
    // The caller decides about this step; WS_CLIPCHILDREN is not tested here.
    if (clipChildren) {
        for (HWND c : w->children) {
            WindowRec* cw = Find(c);
            if (cw && (cw->style & WS_VISIBLE))
                out.Subtract(Shifted(RECT{0, 0, cw->rect.right - cw->rect.left, cw->rect.bottom - cw->rect.top}, OriginInTop(cw)));
        }
    }
    return out;
}

void RecalcClient(HWND hwnd) {
    NCCALCSIZE_PARAMS params;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return;
        // Starting from the window rectangle means a procedure that leaves rgrc[0] alone gets a
        // client area as large as the window.
        params.rgrc[0] = params.rgrc[1] = params.rgrc[2] = w->rect;
    }
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    std::lock_guard lock(TreeLock());
    // The record is looked up again because the procedure ran without the lock and may have
    // destroyed the window.
    WindowRec* w = Find(hwnd);
    if (!w) return;
    RECT c = params.rgrc[0];
    // The answer is in the same coordinates as rect, while client counts from the window's corner:
    // with rect.left 50, an answer of 53 to 147 becomes 3 to 97.
    OffsetRect(&c, -w->rect.left, -w->rect.top);
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top;
    c.left = std::clamp<LONG>(c.left, 0, width);
    c.top = std::clamp<LONG>(c.top, 0, height);
    // The right and bottom edges are bounded by the already clamped left and top, so the client
    // area can become empty but never inverted. Width and height must not be negative here, as
    // std::clamp needs its low bound not above its high one.
    c.right = std::clamp<LONG>(c.right, c.left, width);
    c.bottom = std::clamp<LONG>(c.bottom, c.top, height);
    w->client = c;
}

}  // namespace detail

using namespace detail;

BOOL GetWindowRect(HWND hwnd, RECT* r) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !r) return FALSE;
    POINT o = ScreenOrigin(w);
    *r = RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !r) return FALSE;
    *r = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

// Shifts the point in place, so it must hold client coordinates on entry. On failure it is left as
// it was.
BOOL ClientToScreen(HWND hwnd, POINT* p) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !p) return FALSE;
    POINT o = ScreenOrigin(w);
    p->x += o.x + w->client.left;
    p->y += o.y + w->client.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !p) return FALSE;
    POINT o = ScreenOrigin(w);
    p->x -= o.x + w->client.left;
    p->y -= o.y + w->client.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0};
    POINT b{0, 0};
    // Mapping each window's client corner gives one offset for all the points. A null handle
    // stands for the screen and keeps its corner at zero. With corners at 110 and 100, dx is 10
    // and a point at 5 becomes 15.
    if (from) ClientToScreen(from, &a);
    if (to) ClientToScreen(to, &b);
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The low word carries dx and the high word dy, each cut to 16 bits.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Fails only for an unknown handle. Everything the later steps need is copied to locals in the
// locked block, because w must not be used once the lock is gone.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    RECT oldRect;
    RECT newRect;
    HWND parent;
    bool wasVisible;
    bool isVisible;
    bool sized;
    bool moved;
    bool top;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return FALSE;
        oldRect = w->rect;
        newRect = oldRect;
        // Shifting the whole rectangle keeps its size: 10 to 60 moved to x 30 becomes 30 to 80.
        // The move comes before the resize, which measures from the new left and top.
        if (!(flags & SWP_NOMOVE)) OffsetRect(&newRect, x - oldRect.left, y - oldRect.top);
        if (!(flags & SWP_NOSIZE)) {
            // A negative size becomes zero, which RecalcClient depends on.
            newRect.right = newRect.left + std::max(cx, 0);
            newRect.bottom = newRect.top + std::max(cy, 0);
        }
        w->rect = newRect;
        if (!(flags & SWP_NOZORDER)) PlaceInZOrder(w, insertAfter);
        wasVisible = (w->style & WS_VISIBLE) != 0;
        if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        // With both flags set, hiding wins because it is applied last.
        if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
        isVisible = (w->style & WS_VISIBLE) != 0;
        sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
        moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
        parent = w->parent;
        top = w->parent == nullptr;
        if (top && w->image && sized) {
            // The image lock is taken while TreeLock is held, so code that needs both must take
            // them in this order to avoid a deadlock.
            std::lock_guard imageLock(w->image->lock);
            w->image->Resize(newRect.right - newRect.left, newRect.bottom - newRect.top);
        }
        if (flags & SWP_FRAMECHANGED) w->frame = true;
    }
    // The client area has to be current before the repaint and the messages that follow.
    if (sized || (flags & SWP_FRAMECHANGED)) RecalcClient(hwnd);
    if (wasVisible != isVisible) SendMessage(hwnd, WM_SHOWWINDOW, isVisible, 0);
    // A z-order request counts as a change without comparing the old and new order.
    bool changed = sized || moved || wasVisible != isVisible || !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED);
    if (changed && !(flags & SWP_NOREDRAW)) {
        // The parent must repaint the place the window used to cover. The old rectangle is already
        // in the parent's client coordinates.
        if (parent && wasVisible) InvalidateRect(parent, &oldRect, TRUE);
        if (isVisible) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    pos.x = newRect.left;
    pos.y = newRect.top;
    pos.cx = newRect.right - newRect.left;
    pos.cy = newRect.bottom - newRect.top;
    pos.flags = flags;
    // The message tells what really happened: a move to the same place is reported with
    // SWP_NOMOVE, even if the caller did not pass it.
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (top)
        if (FrontEnd* fe = GetFrontEnd()) fe->TopLevelChanged(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window's own visible bit was set before. Every command other than SW_HIDE
// just shows the window, and a window already in the wanted state gets no messages.
BOOL ShowWindow(HWND hwnd, int cmd) {
    BOOL was = FALSE;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return FALSE;
        was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    }
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (cmd == SW_HIDE) {
        if (was) SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW);
    } else if (!was) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
    }
    return was;
}

BOOL IsWindowVisible(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w) return FALSE;
    // One hidden ancestor is enough to make the window invisible, whatever its own style says.
    for (; w; w = w->parent ? Find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    BOOL wasDisabled;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
        if (enable) w->style &= ~WS_DISABLED;
        else w->style |= WS_DISABLED;
    }
    // The two values have opposite senses, so equality means a change: a disabled window (TRUE)
    // being enabled (TRUE), or an enabled one (FALSE) being disabled (FALSE).
    if (wasDisabled == (enable ? TRUE : FALSE)) {
        if (!enable) InputForget(hwnd);
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

// Looks at the window's own style only; a disabled ancestor makes no difference.
BOOL IsWindowEnabled(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// Returns the old parent, so null can mean either a refusal or a window that was top-level. The
// rect is kept unchanged, and its numbers are from now on read against the new parent's client
// area or the screen.
HWND SetParent(HWND hwnd, HWND newParent) {
    HWND old;
    RECT area;
    bool wasTop;
    bool nowTop;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return nullptr;
        WindowRec* np = Find(newParent);
        if (newParent && !np) return nullptr;
        // The walk begins at the new parent itself, so making a window its own parent is refused
        // as well.
        for (WindowRec* a = np; a; a = a->parent ? Find(a->parent) : nullptr)
            if (a == w) return nullptr;  // no cycles
        old = w->parent;
        area = w->rect;
        wasTop = w->parent == nullptr;
        // This must come before the parent changes, since SiblingsOf picks the list by w->parent.
        if (std::vector<HWND>* sib = SiblingsOf(w)) std::erase(*sib, hwnd);
        w->parent = newParent;
        nowTop = newParent == nullptr;
        if (nowTop) {
            w->owner = nullptr;
            // A top-level window needs an image of its own; in the other branch the image is
            // dropped, as a child is drawn in its top-level window's image.
            if (!w->image) w->image = std::make_shared<Image>(area.right - area.left, area.bottom - area.top);
            PlaceInZOrder(w, HWND_TOP);
        } else {
            w->image.reset();
            np->children.insert(np->children.begin(), hwnd);
        }
    }
    if (old) InvalidateRect(old, &area, TRUE);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (FrontEnd* fe = GetFrontEnd()) {
        // To the front end a window that becomes a child is gone, although its handle lives on.
        if (wasTop && !nowTop) fe->TopLevelDestroyed(hwnd);
        if (nowTop) fe->TopLevelChanged(hwnd);
    }
    return old;
}

namespace {

bool ContainsScreen(HWND hwnd, POINT screen, bool client) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return false;
    POINT o = ScreenOrigin(w);
    int x = screen.x - o.x;
    int y = screen.y - o.y;
    RECT area = client ? w->client : RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (!PtInRect(&area, POINT{x, y})) return false;
    // The shape uses the same window coordinates as x and y, so no further shift is needed.
    return !w->shape || w->shape->Contains(x, y);
}

bool Disabled(HWND hwnd) { return !IsWindowEnabled(hwnd); }

// The deepest window at the point inside hwnd (itself included) that does not
// answer HTTRANSPARENT.
HWND Deepest(HWND hwnd, POINT screen) {
    // The list is copied because the recursion sends messages, which must not happen under the
    // lock.
    std::vector<HWND> children;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return nullptr;
        children = w->children;
    }
    // On the frame, outside the client area, no child can be hit, so the window itself is asked at
    // once.
    if (ContainsScreen(hwnd, screen, true)) {
        // Children come top first, so the first one that accepts the point wins. A disabled child
        // is passed over and the point falls to what lies beneath it.
        for (HWND c : children) {
            if (!ContainsScreen(c, screen, false) || Disabled(c)) continue;
            if (HWND r = Deepest(c, screen)) return r;
        }
    }
    // The window is asked only after its children have declined. A transparent answer returns
    // null, which sends the caller on to the next window below.
    LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    return hit == HTTRANSPARENT ? nullptr : hwnd;
}

}  // namespace

HWND WindowFromPoint(POINT screen) {
    std::vector<HWND> tops;
    {
        std::lock_guard lock(TreeLock());
        tops = TopLevels();
    }
    for (HWND t : tops) {
        if (!ContainsScreen(t, screen, false) || Disabled(t)) continue;
        if (HWND r = Deepest(t, screen)) return r;
    }
    return nullptr;
}

// Looks at direct children only and, unlike WindowFromPoint, also returns hidden or disabled ones.
// A point outside the client area gives null; one inside that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    POINT screen = clientPoint;
    ClientToScreen(parent, &screen);
    std::vector<HWND> children;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(parent);
        if (!w) return nullptr;
        RECT c{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        if (!PtInRect(&c, clientPoint)) return nullptr;
        children = w->children;
    }
    for (HWND c : children) {
        RECT r;
        GetWindowRect(c, &r);
        if (PtInRect(&r, screen)) return c;
    }
    return parent;
}


BOOL BringWindowToTop(HWND hwnd) {
    // Without SWP_NOZORDER the insert position takes effect, so this changes the order alone.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {
// Null or a top-level handle. It can outlive its window, which GetActiveWindow checks for.
HWND g_active = nullptr;
HWND g_locked = nullptr;
}  // namespace

BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow() { return g_active; }

// A child handle activates its top-level window. The return value is the window that was active
// before.
HWND SetActiveWindow(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    HWND old = g_active;
    if (top == old) return old;
    // Stored before the messages go out, so a handler that asks sees the new window, and a nested
    // call for the same window returns at once.
    g_active = top;
    if (old && IsWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (top) SendMessage(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() {
    if (g_active && !IsWindow(g_active)) g_active = nullptr;
    return g_active;
}

BOOL LockWindowUpdate(HWND hwnd) {
    // One lock can be held at a time, but a lock whose window has been destroyed does not block a
    // new one.
    if (hwnd && g_locked && IsWindow(g_locked)) return FALSE;
    HWND was = g_locked;
    g_locked = hwnd;
    // Releasing the lock repaints the window and its children, to show what was held back
    // meanwhile.
    if (!hwnd && was) RedrawWindow(was, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

namespace detail {
bool IsUpdateLocked(HWND hwnd) {
    if (!g_locked) return false;
    return hwnd == g_locked || IsChild(g_locked, hwnd);
}
}  // namespace detail

void SetWindowFullScreen(HWND hwnd, bool fullScreen) {
    std::lock_guard lock(TreeLock());
    // Only records the state; size, style and front end are not touched here.
    if (WindowRec* w = Find(hwnd)) w->fullScreen = fullScreen;
}

bool IsWindowFullScreen(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w && w->fullScreen;
}

}  // namespace platform
