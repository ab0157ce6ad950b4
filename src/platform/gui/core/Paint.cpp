/*
 * Keeps the pending paint state of a window, which is its update region plus the erase, frame and
 * internal-paint flags, and turns it into WM_PAINT when asked to paint at once. The invalidate,
 * validate and redraw calls reduce their rectangle or region to a Region in client coordinates and
 * pass it to Mark, which edits the window record and may descend into children. UpdateWindow and
 * RedrawWindow then use PaintNow to walk the tree, parent first. The state lives in the shared
 * window tree, so it is read and changed under TreeLock, but messages are sent with the lock
 * released.
 */
#include "platform/gui/core/Paint.h"

#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/GdiObjects.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

using namespace detail;

namespace {

// Adds (or removes) the region, in client coordinates, to the window and,
// where it paints under them, to its children.
void Mark(HWND hwnd, const Region& area, UINT flags) {
    std::vector<std::pair<HWND, Region>> children;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return;
        // The client area with its origin moved to 0,0. Clipping to it keeps the update region
        // free of parts that could not be painted.
        RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        Region part = area;
        part.Intersect(client);
        if (flags & RDW_INVALIDATE) {
            w->update.Add(part);
            // The erase request is sticky: a later invalidation without RDW_ERASE does not cancel
            // it. An area clipped to nothing does not set it.
            if (flags & RDW_ERASE) w->erase = w->erase || !part.Empty();
            if (flags & RDW_FRAME) w->frame = true;
            if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
        } else if (flags & RDW_VALIDATE) {
            w->update.Subtract(part);
            if (flags & RDW_NOFRAME) w->frame = false;
            if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
            // With no area left to paint there is nothing to erase either.
            if (w->update.Empty()) w->erase = false;
        }
        if (flags & RDW_NOERASE) w->erase = false;
        // RDW_ALLCHILDREN wins over the other conditions. Without it only an invalidation
        // descends, so validating a parent leaves its children pending.
        bool intoChildren = (flags & RDW_ALLCHILDREN) ||
                            (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN) && (flags & RDW_INVALIDATE));
        if (!intoChildren) return;
        for (HWND c : w->children) {
            WindowRec* cw = Find(c);
            if (!cw || !(cw->style & WS_VISIBLE) || !part.Overlaps(cw->rect)) continue;
            Region sub = part;
            sub.Intersect(cw->rect);
            // From the parent's client coordinates to the child's own. With rect.left 10 and
            // client.left 2, x 15 in the parent becomes 3 in the child.
            sub.Offset(-cw->rect.left - cw->client.left, -cw->rect.top - cw->client.top);
            children.emplace_back(c, std::move(sub));
        }
    }
    UINT childFlags = flags & ~(RDW_UPDATENOW | RDW_ERASENOW);
    // A child's frame lies inside the parent's client area. The flag gets the child painted even
    // if just its border was hit and its clipped client part is empty.
    if (flags & RDW_INVALIDATE) childFlags |= RDW_FRAME;
    for (auto& [c, sub] : children) Mark(c, sub, childFlags);
}

Region WholeClient(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return Region(r);
}

bool NeedsPaint(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w && (!w->update.Empty() || w->internalPaint || w->frame);
}

void PaintNow(HWND hwnd) {
    if (!IsWindowVisible(hwnd)) return;
    if (NeedsPaint(hwnd)) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        std::lock_guard lock(TreeLock());
        // Looked up again because the handler may have destroyed the window. What is still pending
        // is dropped, whether or not the handler validated it.
        if (WindowRec* w = Find(hwnd)) {
            w->update.Clear();
            w->frame = false;
            w->internalPaint = false;
            w->erase = false;
        }
    }
    // Works on a copy, since painting a child can run code that changes the list. Children are
    // visited even when this window itself needed no paint.
    std::vector<HWND> children;
    {
        std::lock_guard lock(TreeLock());
        if (WindowRec* w = Find(hwnd)) children = w->children;
    }
    // Bottom of the z-order first, so upper siblings end on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) PaintNow(*it);
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
    if (!IsWindow(hwnd)) return FALSE;
    Region area = r ? Region(*r) : WholeClient(hwnd);
    Mark(hwnd, area, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (!IsWindow(hwnd)) return FALSE;
    const Region* region = RegionOf(rgn);
    Mark(hwnd, region ? *region : WholeClient(hwnd), RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
    if (!IsWindow(hwnd)) return FALSE;
    // A null rectangle means the window is wholly up to date, so the pending frame and internal
    // paint are dropped too.
    Mark(hwnd, r ? Region(*r) : WholeClient(hwnd), RDW_VALIDATE | RDW_NOCHILDREN | (r ? 0 : RDW_NOFRAME | RDW_NOINTERNALPAINT));
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    const Region* region = RegionOf(rgn);
    if (!region) return ValidateRect(hwnd, nullptr);
    Mark(hwnd, *region, RDW_VALIDATE | RDW_NOCHILDREN);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    PaintNow(hwnd);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
    if (!IsWindow(hwnd)) return FALSE;
    const Region* region = RegionOf(rgn);
    // The region takes precedence over the rectangle; with neither, the whole client area is
    // meant.
    Region area = region ? *region : (r ? Region(*r) : WholeClient(hwnd));
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_NOERASE)) Mark(hwnd, area, flags);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(hwnd);
    return TRUE;
}

// The last argument is ignored, so no erase is triggered. A null r just asks whether an area is
// pending.
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w) return FALSE;
    RECT b = w->update.Bounds();
    if (r) *r = b;
    return w->update.Empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
    Region copy;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return ERROR;
        copy = w->update;
    }
    Region* target = RegionOf(rgn);
    if (!target) return ERROR;
    *target = copy;
    return copy.Kind();
}

}  // namespace platform
