// Scrolling in pixels: the scroll bars, the scroll messages and the wheel.
// Scrolling repaints the scrolled area; window contents are never shifted.

#include <algorithm>

#include "controls/GridCtrl.h"
#include "platform/base/Trace.h"

// Keeps the scroll ranges, the positions and the repainted area in step. ResetScrollBars derives
// the ranges from the client and virtual sizes and runs after size changes. The scroll handlers
// compute a position and hand it to SetScrollPos32, which resets the top-left cell for that axis,
// and then invalidate the part that moves. OnMouseWheel posts scroll messages, so wheel steps take
// the same path.
XH_TRACE_ROUTINE(ScrollTrace, "grid")

void CGridCtrl::ResetScrollBars() {
    m_idTopLeftCell = CCellID();
    if (!m_bAllowDraw || !m_hWnd || !IsWindow(m_hWnd)) return;
    CRect rect;
    GetClientRect(&rect);
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    // Adds back the room the shown bars take, so the need for them is judged from the size without
    // bars. Bit 2 stands for the vertical bar, bit 1 for the horizontal one.
    if (m_nBarState & 2) rect.right += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
    if (m_nBarState & 1) rect.bottom += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);
    rect.left += GetFixedColumnWidth();
    rect.top += GetFixedRowHeight();
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        EnableScrollBarCtrl(SB_BOTH, FALSE);
        return;
    }
    CRect visible = rect;
    const CRect virt(GetFixedColumnWidth(), GetFixedRowHeight(), GetVirtualWidth(), GetVirtualHeight());
    // A vertical bar narrows the view and may thereby call for a horizontal one. With a view of
    // 300 by 200, content of 290 by 250 and bars of 17, the width drops to 283, so the height
    // drops to 183.
    if (visible.Height() < virt.Height()) visible.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (visible.Width() < virt.Width()) visible.bottom -= GetSystemMetrics(SM_CYHSCROLL);

    if (visible.Height() < virt.Height()) {
        if (!(m_nBarState & 2)) {
            // The bit is set before the call because showing a bar can change the client size and
            // lead back here through OnSize.
            m_nBarState |= 2;
            EnableScrollBarCtrl(SB_VERT, TRUE);
        }
        // The range is inclusive. For 1000 pixels of content and a page of 300, the maximum is 999
        // and Windows stops the thumb at 999 - 300 + 1 = 700.
        m_nVScrollMax = virt.Height() - 1;
    } else {
        if (m_nBarState & 2) {
            m_nBarState &= ~2;
            EnableScrollBarCtrl(SB_VERT, FALSE);
        }
        m_nVScrollMax = 0;
    }
    if (visible.Width() < virt.Width()) {
        if (!(m_nBarState & 1)) {
            m_nBarState |= 1;
            EnableScrollBarCtrl(SB_HORZ, TRUE);
        }
        m_nHScrollMax = virt.Width() - 1;
    } else {
        if (m_nBarState & 1) {
            m_nBarState &= ~1;
            EnableScrollBarCtrl(SB_HORZ, FALSE);
        }
        m_nHScrollMax = 0;
    }

    SCROLLINFO si;
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nMin = 0;
    si.nMax = m_nHScrollMax;
    si.nPage = m_nHScrollMax > 0 ? static_cast<UINT>(visible.Width()) : 0;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    // Added after the horizontal bar was set, so only the vertical bar is greyed rather than
    // hidden when there is nothing to scroll.
    si.fMask |= SIF_DISABLENOSCROLL;
    si.nMax = m_nVScrollMax;
    si.nPage = m_nVScrollMax > 0 ? static_cast<UINT>(visible.Height()) : 0;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

int CGridCtrl::GetScrollPos32(int bar, BOOL tracking) {
    SCROLLINFO si;
    si.fMask = tracking ? SIF_TRACKPOS : SIF_POS;
    if (!m_hWnd || !::platform::GetScrollInfo(m_hWnd, bar, &si)) return 0;
    return tracking ? si.nTrackPos : si.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int bar, int pos, BOOL redraw) {
    ScrollTrace("SetFocusCell: nBar = %d, nPos = %d, m_nVScrollMax =%d)\n", bar, pos, m_nVScrollMax);
    const int limit = bar == SB_VERT ? m_nVScrollMax : m_nHScrollMax;
    if (pos > limit || pos < -1) return FALSE;
    if (bar == SB_VERT) m_idTopLeftCell.row = -1;
    else m_idTopLeftCell.col = -1;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(bar, &si, redraw);
    return TRUE;
}

// A one-line step that redraws only when the position really moved.
BOOL CGridCtrl::StepScrollPos(int bar, int pos) {
    const int before = GetScrollPos32(bar);
    SetScrollPos32(bar, pos, FALSE);
    // The position is read back because Windows limits it to the range less the page, and a
    // refused position leaves it unchanged.
    if (GetScrollPos32(bar) == before) return FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    return TRUE;
}

void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) {
    EndEditing();
    m_TitleTip.Hide();
    const int pos = GetScrollPos32(SB_VERT);
    const CCellID topLeft = GetTopleftNonFixedCell();
    CRect client;
    GetClientRect(&client);
    if (code > SB_BOTTOM) return;
    switch (code) {
    case SB_LINEUP: {
        if (pos <= 0 || topLeft.row <= m_nFixedRows) return;
        // Scrolls by the height of the nearest visible row above the top one: from 100, a row of
        // 25 leads to 75.
        int row = topLeft.row - 1;
        while (row > m_nFixedRows && GetRowHeight(row) <= 0) --row;
        SetScrollPos32(SB_VERT, std::max(0, pos - GetRowHeight(row)));
        break;
    }
    case SB_LINEDOWN: {
        if (pos >= m_nVScrollMax) return;
        int row = topLeft.row;
        while (row < m_nRows - 1 && GetRowHeight(row) <= 0) ++row;
        if (!StepScrollPos(SB_VERT, pos + GetRowHeight(row))) return;
        break;
    }
    case SB_PAGEUP:
        if (pos <= 0) return;
        SetScrollPos32(SB_VERT, std::max(0, pos - (client.Height() - GetFixedRowHeight())));
        break;
    case SB_PAGEDOWN:
        if (pos >= m_nVScrollMax) return;
        SetScrollPos32(SB_VERT, std::min(m_nVScrollMax, pos + (client.Height() - GetFixedRowHeight())));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The position in the message has only 16 bits, so the 32-bit track position is queried.
        SetScrollPos32(SB_VERT, GetScrollPos32(SB_VERT, TRUE));
        const CCellID before = topLeft;
        // OnDraw puts the top-left cell right below the header whatever the pixel offset, so a
        // thumb move within the same row changes no cell on screen.
        if (GetTopleftNonFixedCell(TRUE) == before) return;
        break;
    }
    case SB_TOP:
        if (pos <= 0) return;
        SetScrollPos32(SB_VERT, 0);
        Invalidate();
        return;
    case SB_BOTTOM:
        if (pos >= m_nVScrollMax) return;
        SetScrollPos32(SB_VERT, m_nVScrollMax);
        Invalidate();
        return;
    default:
        return;
    }
    // Header rows stand still in vertical scrolling, so only the area below them is repainted.
    CRect area(client.left, GetFixedRowHeight(), client.right, client.bottom);
    InvalidateRect(&area, TRUE);
}

void CGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) {
    EndEditing();
    m_TitleTip.Hide();
    const int pos = GetScrollPos32(SB_HORZ);
    const CCellID topLeft = GetTopleftNonFixedCell();
    CRect client;
    GetClientRect(&client);
    if (code > SB_RIGHT) return;
    switch (code) {
    case SB_LINELEFT: {
        if (pos <= 0 || topLeft.col <= m_nFixedCols) return;
        int col = topLeft.col - 1;
        while (col > m_nFixedCols && GetColumnWidth(col) <= 0) --col;
        SetScrollPos32(SB_HORZ, std::max(0, pos - GetColumnWidth(col)));
        break;
    }
    case SB_LINERIGHT: {
        if (pos >= m_nHScrollMax) return;
        int col = topLeft.col;
        while (col < m_nCols - 1 && GetColumnWidth(col) <= 0) ++col;
        // The step is capped because SetScrollPos32 refuses a value above the maximum, and the
        // grid would stay put.
        if (!StepScrollPos(SB_HORZ, std::min(m_nHScrollMax, pos + GetColumnWidth(col)))) return;
        break;
    }
    case SB_PAGELEFT:
        if (pos <= 0) return;
        SetScrollPos32(SB_HORZ, std::max(0, pos - (client.Width() - GetFixedColumnWidth())));
        break;
    case SB_PAGERIGHT:
        if (pos >= m_nHScrollMax) return;
        SetScrollPos32(SB_HORZ, std::min(m_nHScrollMax, pos + (client.Width() - GetFixedColumnWidth())));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SetScrollPos32(SB_HORZ, GetScrollPos32(SB_HORZ, TRUE));
        const CCellID before = topLeft;
        if (GetTopleftNonFixedCell(TRUE) == before) return;
        break;
    }
    case SB_LEFT:
        if (pos <= 0) return;
        SetScrollPos32(SB_HORZ, 0);
        Invalidate();
        return;
    case SB_RIGHT:
        if (pos >= m_nHScrollMax) return;
        SetScrollPos32(SB_HORZ, m_nHScrollMax);
        Invalidate();
        return;
    default:
        return;
    }
    CRect area(GetFixedColumnWidth(), client.top, client.right, client.bottom);
    InvalidateRect(&area, TRUE);
}

BOOL CGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (m_nRowsPerWheelNotch == -1) {
        const int n = delta / 120;
        for (int i = 0; i < std::abs(n); ++i) PostMessage(WM_VSCROLL, n > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        // A notch is 120 units. With 3 rows per notch, -120 gives -3 and so three SB_LINEDOWN
        // messages; 30 gives 90 / 120 = 0 and no scrolling.
        const int n = m_nRowsPerWheelNotch * delta / 120;
        for (int i = 0; i < std::abs(n); ++i) PostMessage(WM_VSCROLL, n > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return CWnd::OnMouseWheel(flags, delta, point);
}

void CGridCtrl::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    // The style is set before the base class works out the client area, so that room for the
    // vertical bar is reserved.
    ModifyStyle(0, WS_VSCROLL);
    CWnd::OnNcCalcSize(calcValidRects, params);
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
    // Changing the bars can send another size message from inside ResetScrollBars; the flag cuts
    // that recursion off. Being static, it is shared between grids.
    static bool inSize = false;
    if (inSize || !m_hWnd) return;
    inSize = true;
    m_DropTarget.Register(this);
    EndEditing();
    CWnd::OnSize(type, cx, cy);
    ResetScrollBars();
    inSize = false;
}
