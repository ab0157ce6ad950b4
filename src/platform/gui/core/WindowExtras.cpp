// Window regions and the state of the window scroll bars.

#include <algorithm>

#include "platform/gui/core/GdiObjects.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

using namespace detail;

// Once the region handle resolves it is consumed: its shape is copied into the window's own Region
// and the handle deleted, even if the window then turns out not to exist. A null region clears the
// shape.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    std::unique_ptr<Region> shape;
    if (region) {
        Region* r = RegionOf(region);
        if (!r) return 0;
        shape = std::make_unique<Region>(*r);
        DeleteObject(region);  // the window owns it from now on
    }
    HWND parent;
    RECT area;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return 0;
        w->shape = std::move(shape);
        parent = w->parent;
        area = w->rect;
    }
    if (redraw) {
        if (parent) InvalidateRect(parent, &area, TRUE);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return 1;
}

// ERROR means either a bad handle or a window with no region set; otherwise the shape is copied
// into the caller's region and its kind returned.
int GetWindowRgn(HWND hwnd, HRGN region) {
    Region* out = RegionOf(region);
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !out || !w->shape) return ERROR;
    *out = *w->shape;
    return out->Kind();
}

namespace {

// SB_BOTH gives null, so a call for both bars must go through each in turn, as EnableScrollBar
// does.
ScrollBarState* Bar(WindowRec* w, int bar) {
    if (bar == SB_HORZ) return &w->hbar;
    if (bar == SB_VERT || bar == SB_CTL) return &w->vbar;
    return nullptr;
}

// The last position still shows a full page: 0 to 100 with a page of 10 ends at 91, and with no
// page at 100. A page larger than the range would put the end below nMin (0 to 5 with page 20
// gives -14), so the outer max keeps the bounds in the order std::clamp needs.
int Clamp(const SCROLLINFO& i, int pos) {
    int maxPos = i.nMax - std::max<int>(static_cast<int>(i.nPage) - 1, 0);
    return std::clamp(pos, i.nMin, std::max(i.nMin, maxPos));
}

void RedrawBar(HWND hwnd, BOOL redraw) {
    if (redraw) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (!info) return 0;
    int pos;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        ScrollBarState* s = w ? Bar(w, bar) : nullptr;
        if (!s) return 0;
        SCROLLINFO& i = s->info;
        if (info->fMask & SIF_RANGE) {
            i.nMin = info->nMin;
            i.nMax = info->nMax;
        }
        if (info->fMask & SIF_PAGE) i.nPage = info->nPage;
        if (info->fMask & SIF_POS) i.nPos = info->nPos;
        // Done after range and page are stored, so that a new range also pulls in an old position
        // the caller did not mention.
        i.nPos = Clamp(i, i.nPos);
        i.nTrackPos = i.nPos;
        // A page that covers the whole range leaves nothing to scroll: for 0 to 99, page 99 can
        // still move by one and page 100 cannot. Without SIF_DISABLENOSCROLL the bar stays enabled
        // even then.
        bool scrollable = i.nMax > i.nMin && (i.nPage == 0 || static_cast<int>(i.nPage) <= i.nMax - i.nMin);
        s->enabled = scrollable || !(info->fMask & SIF_DISABLENOSCROLL);
        pos = i.nPos;
    }
    RedrawBar(hwnd, redraw);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    if (!info) return FALSE;
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    ScrollBarState* s = w ? Bar(w, bar) : nullptr;
    if (!s) return FALSE;
    const SCROLLINFO& i = s->info;
    if (info->fMask & SIF_RANGE) {
        info->nMin = i.nMin;
        info->nMax = i.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = i.nPage;
    if (info->fMask & SIF_POS) info->nPos = i.nPos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = i.nTrackPos;
    return TRUE;
}

// Returns the position before the change, unlike SetScrollInfo, which returns the new clamped one.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO old;
    old.fMask = SIF_POS;
    if (!GetScrollInfo(hwnd, bar, &old)) return 0;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    // SetScrollInfo's result cannot tell failure from position 0, so the answer rests on the
    // window instead.
    return IsWindow(hwnd);
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    LONG_PTR next = show ? (style | bits) : (style & ~static_cast<LONG_PTR>(bits));
    if (next == style) return TRUE;
    // SetWindowLongPtr only stores the style bits; SWP_FRAMECHANGED then asks for the frame to be
    // worked out again, and the flags make the zero position and size count for nothing.
    SetWindowLongPtr(hwnd, GWL_STYLE, next);
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return FALSE;
        for (int b : {SB_HORZ, SB_VERT})
            if (bar == b || bar == SB_BOTH) Bar(w, b)->enabled = arrows != ESB_DISABLE_BOTH;
    }
    RedrawBar(hwnd, TRUE);
    return TRUE;
}

namespace detail {
bool ScrollBarEnabled(HWND hwnd, int bar, SCROLLINFO* info) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    ScrollBarState* s = w ? Bar(w, bar) : nullptr;
    if (!s) return false;
    if (info) *info = s->info;
    return s->enabled;
}
}  // namespace detail

}  // namespace platform
