// The scroll bars of windows with WS_HSCROLL / WS_VSCROLL: their parts,
// painting, and the mouse on them (arrows, page areas, thumb dragging),
// which the window receives as WM_HSCROLL / WM_VSCROLL.

#include <algorithm>
#include <mutex>

#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {
namespace detail {

namespace {

// Layout of one scroll bar, worked out afresh by Measure for painting, pressing and dragging, so
// that the parts drawn and the parts hit agree.
struct Geometry {
    RECT bar;     // window coordinates
    RECT first;   // up or left arrow
    RECT second;  // down or right arrow
    RECT thumb;   // empty when there is none
    int track = 0;       // pixels between the arrows
    int thumbSize = 0;
    // Number of steps between the first and last thumb position; zero or less means the thumb
    // cannot move.
    int span = 0;        // positions the thumb can take
    SCROLLINFO info;
    bool enabled = false;
};

// Fails just when the window is gone or lacks the scroll style. A bar that is disabled or has
// nothing to scroll still succeeds, with an empty thumb, so it can be painted.
bool Measure(HWND hwnd, bool vertical, Geometry* g) {
    RECT client;
    RECT whole;
    DWORD style;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return false;
        client = w->client;
        whole = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        style = w->style;
    }
    if (!(style & (vertical ? WS_VSCROLL : WS_HSCROLL))) return false;
    int size = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
    // The bar lies directly outside the client area, at its right or bottom edge, and is cut off
    // at the window's own edge.
    g->bar = vertical ? RECT{client.right, client.top, std::min<LONG>(client.right + size, whole.right), client.bottom}
                      : RECT{client.left, client.bottom, client.right, std::min<LONG>(client.bottom + size, whole.bottom)};
    g->enabled = ScrollBarEnabled(hwnd, vertical ? SB_VERT : SB_HORZ, &g->info);
    int len = vertical ? g->bar.bottom - g->bar.top : g->bar.right - g->bar.left;
    // On a bar too short for two full arrows, each gets half the length and the track shrinks to 0
    // or 1 pixel.
    int button = std::min(size, len / 2);
    const RECT& b = g->bar;
    g->first = vertical ? RECT{b.left, b.top, b.right, b.top + button} : RECT{b.left, b.top, b.left + button, b.bottom};
    g->second = vertical ? RECT{b.left, b.bottom - button, b.right, b.bottom} : RECT{b.right - button, b.top, b.right, b.bottom};
    g->thumb = RECT{};
    g->track = len - 2 * button;
    const SCROLLINFO& i = g->info;
    // Both ends count: 0 to 99 is a range of 100.
    int range = i.nMax - i.nMin + 1;
    // No thumb if the track has no room beyond the smallest thumb of 8 pixels, or if one page
    // already shows the whole range.
    if (!g->enabled || range <= 0 || g->track <= 8 || (i.nPage && static_cast<int>(i.nPage) >= range)) return true;
    // The thumb is to the track as the page is to the range: track 200, page 10 and range 100 give
    // 20 pixels. Without a page size it is as long as the bar is thick. The 64-bit product avoids
    // overflow with large ranges.
    int thumb = i.nPage ? std::max(8, static_cast<int>(static_cast<int64_t>(g->track) * i.nPage / range)) : size;
    g->thumbSize = std::min(thumb, g->track);
    // The last position still shows a full page, so range 100 with page 10 leaves 90 steps.
    g->span = range - static_cast<int>(std::max<UINT>(i.nPage, 1));
    int free = g->track - g->thumbSize;
    // Continuing that example, 180 pixels are free, and position 45 of 90 puts the thumb 90 pixels
    // past the first arrow.
    int offset = g->span > 0 ? static_cast<int>(static_cast<int64_t>(free) * (i.nPos - i.nMin) / g->span) : 0;
    int start = button + offset;
    g->thumb = vertical ? RECT{b.left, b.top + start, b.right, b.top + start + g->thumbSize}
                        : RECT{b.left + start, b.top, b.left + start + g->thumbSize, b.bottom};
    return true;
}

void Fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// A small filled triangle; dir 0 up, 1 down, 2 left, 3 right.
void Arrow(HDC dc, RECT box, int dir, COLORREF c) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    // Four one-pixel lines, 1, 3, 5 and 7 pixels long, with the shortest at the tip.
    for (int i = 0; i < 4; ++i) {
        RECT line;
        switch (dir) {
        case 0: line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}; break;
        case 1: line = RECT{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}; break;
        case 2: line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}; break;
        default: line = RECT{cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}; break;
        }
        Fill(dc, line, c);
    }
}

// A thumb drag in progress; a null hwnd means there is none.
struct Tracking {
    HWND hwnd = nullptr;
    bool vertical = false;
    int grab = 0;  // mouse offset inside the thumb
    // Position when the thumb was grabbed. ScrollBarTrack falls back on it when the thumb cannot
    // be measured or moved.
    int pos = 0;
};

// Guards g_track. It is not held while messages are sent, as a handler may run arbitrary code.
std::mutex g_trackMutex;
Tracking g_track;

POINT ToWindow(HWND hwnd, POINT screen) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    return POINT{screen.x - wr.left, screen.y - wr.top};
}

void Send(HWND hwnd, bool vertical, UINT code, int pos) {
    // The message has room for just 16 bits of position: 70000 arrives as 4464. During a drag the
    // full value is in nTrackPos.
    SendMessage(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
}

void SetTrackPos(HWND hwnd, bool vertical, int pos) {
    std::lock_guard lock(TreeLock());
    if (WindowRec* w = Find(hwnd)) (vertical ? w->vbar : w->hbar).info.nTrackPos = pos;
}

}  // namespace

void PaintWindowScrollBar(HWND hwnd, HDC dc, bool vertical) {
    Geometry g;
    if (!Measure(hwnd, vertical, &g)) return;
    Fill(dc, g.bar, GetSysColor(COLOR_SCROLLBAR));
    COLORREF arrow = GetSysColor(g.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (RECT* b : {&g.first, &g.second}) {
        // DrawEdge gets a copy, so the boxes used for the arrows below stay as measured.
        RECT r = *b;
        Fill(dc, r, GetSysColor(COLOR_3DFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    Arrow(dc, g.first, vertical ? 0 : 2, arrow);
    Arrow(dc, g.second, vertical ? 1 : 3, arrow);
    if (!IsRectEmpty(&g.thumb)) {
        RECT t = g.thumb;
        Fill(dc, t, GetSysColor(COLOR_3DFACE));
        DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
    }
}

void ScrollBarPress(HWND hwnd, bool vertical, POINT screen) {
    Geometry g;
    if (!Measure(hwnd, vertical, &g) || !g.enabled) return;
    POINT p = ToWindow(hwnd, screen);
    int along = vertical ? p.y : p.x;
    int thumbStart = vertical ? g.thumb.top : g.thumb.left;
    if (PtInRect(&g.first, p)) {
        Send(hwnd, vertical, SB_LINEUP, 0);
    } else if (PtInRect(&g.second, p)) {
        Send(hwnd, vertical, SB_LINEDOWN, 0);
    } else if (IsRectEmpty(&g.thumb)) {
        // Without a thumb there is no page area either, so not even SB_ENDSCROLL is sent.
        return;
    } else if (PtInRect(&g.thumb, p)) {
        std::lock_guard lock(g_trackMutex);
        // Remembers where inside the thumb the mouse took hold, so the thumb does not jump to the
        // pointer on the first move.
        g_track = Tracking{hwnd, vertical, along - thumbStart, g.info.nPos};
        return;  // SB_ENDSCROLL comes with the release
    } else {
        Send(hwnd, vertical, along < thumbStart ? SB_PAGEUP : SB_PAGEDOWN, 0);
    }
    Send(hwnd, vertical, SB_ENDSCROLL, 0);
}

// Answers whether a drag was in progress, which includes one whose window has since been
// destroyed.
bool ScrollBarTrack(POINT screen, bool release) {
    Tracking t;
    {
        std::lock_guard lock(g_trackMutex);
        t = g_track;
        // Cleared under the same lock as the copy, so one release ends the drag exactly once.
        if (release) g_track = Tracking{};
    }
    if (!t.hwnd) return false;
    if (!IsWindow(t.hwnd)) return true;
    Geometry g;
    // Measured again on each move, since range or size may change during the drag. The last test
    // also keeps free above zero for the division below.
    if (Measure(t.hwnd, t.vertical, &g) && g.span > 0 && g.track > g.thumbSize) {
        POINT p = ToWindow(t.hwnd, screen);
        int start = (t.vertical ? p.y - g.first.bottom : p.x - g.first.right) - t.grab;
        int free = g.track - g.thumbSize;
        start = std::clamp(start, 0, free);
        // Reverses the calculation in Measure, rounding to the nearest position. With 180 free
        // pixels and 90 steps, start 91 gives (8190 + 90) / 180 = 46.
        t.pos = g.info.nMin + static_cast<int>((static_cast<int64_t>(start) * g.span + free / 2) / free);
    }
    // Stored before the message goes out, so a handler that looks at the scroll info finds the
    // current position.
    SetTrackPos(t.hwnd, t.vertical, t.pos);
    if (release) {
        Send(t.hwnd, t.vertical, SB_THUMBPOSITION, t.pos);
        Send(t.hwnd, t.vertical, SB_ENDSCROLL, 0);
    } else {
        Send(t.hwnd, t.vertical, SB_THUMBTRACK, t.pos);
    }
    return true;
}

}  // namespace detail
}  // namespace platform
