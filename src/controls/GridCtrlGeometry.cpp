// Cells and pixels: the top-left scrolled cell, visible ranges, cell
// origins and rectangles, hit testing and scrolling a cell into view.

#include <algorithm>

#include "controls/GridCtrl.h"

namespace {

// Adds the sizes of the rows (or columns) from first on until the running
// extent reaches limit, where it is clipped; returns the last index reached.
template <class SizeOf>
int WalkToEdge(int first, int count, int limit, int& extent, SizeOf sizeOf) {
    int i = first;
    for (; i < count; ++i) {
        extent += sizeOf(i);
        if (extent >= limit) {
            extent = limit;
            break;
        }
    }
    // When the loop runs out before the limit, i equals count, so the last index is returned
    // instead. With sizes of 20, first 2, an extent of 30 and a limit of 65, the extent goes to
    // 50, then 70, is clipped to 65, and 3 is returned.
    return std::min(i, count - 1);
}

}  // namespace

// Turns the pixel scroll positions into the first scrolled cell and keeps it in m_idTopLeftCell.
// The kept cell is returned as long as it is valid, so code that has moved the scroll position
// must pass force to get a new one. A column only partly scrolled past is skipped whole: with
// widths of 50, a position of 60 moves two columns on.
CCellID CGridCtrl::GetTopleftNonFixedCell(BOOL force) {
    if (m_idTopLeftCell.IsValid() && !force) return m_idTopLeftCell;
    const int hpos = GetScrollPos32(SB_HORZ);
    const int vpos = GetScrollPos32(SB_VERT);
    int col = m_nFixedCols, right = 0;
    while (right < hpos && col < m_nCols - 1) right += GetColumnWidth(col++);
    int row = m_nFixedRows, bottom = 0;
    while (bottom < vpos && row < m_nRows - 1) bottom += GetRowHeight(row++);
    m_idTopLeftCell = CCellID(row, col);
    return m_idTopLeftCell;
}

// The range takes in a last row or column that is only partly in view. The rectangle starts at the
// client origin and so includes the fixed area, while the range does not.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(RECT* rect, BOOL force) {
    CRect client;
    GetClientRect(&client);
    const CCellID topLeft = GetTopleftNonFixedCell(force);
    int bottom = GetFixedRowHeight();
    const int maxRow = WalkToEdge(topLeft.row, m_nRows, client.bottom, bottom, [this](int r) { return GetRowHeight(r); });
    int right = GetFixedColumnWidth();
    const int maxCol = WalkToEdge(topLeft.col, m_nCols, client.right, right, [this](int c) { return GetColumnWidth(c); });
    if (rect) *rect = CRect(0, 0, right, bottom);
    return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// Covers the fixed columns beside the scrolled rows; the fixed rows at the top are not part of the
// range. Without fixed columns the last column comes out as -1.
CCellRange CGridCtrl::GetVisibleFixedCellRange(RECT* rect, BOOL force) {
    CRect client;
    GetClientRect(&client);
    const CCellID topLeft = GetTopleftNonFixedCell(force);
    int bottom = GetFixedRowHeight();
    const int maxRow = WalkToEdge(topLeft.row, m_nRows, client.bottom, bottom, [this](int r) { return GetRowHeight(r); });
    int right = 0;
    const int maxCol = WalkToEdge(0, m_nFixedCols, client.right, right, [this](int c) { return GetColumnWidth(c); });
    if (rect) *rect = CRect(0, 0, right, bottom);
    return CCellRange(topLeft.row, 0, maxRow, maxCol);
}

// Adds up the sizes from the client edge, or from the end of the fixed area for scrolled cells.
// Cells scrolled off above or to the left have no origin: the result is FALSE and p is not
// written. Cells beyond the right or bottom edge still get one, so success does not prove that a
// cell is in view; IsCellVisible tests that.
BOOL CGridCtrl::GetCellOrigin(int row, int col, POINT* p) {
    if (!IsValid(row, col)) return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col)) return FALSE;
    int x = 0;
    if (col < m_nFixedCols) {
        for (int c = 0; c < col; ++c) x += GetColumnWidth(c);
    } else {
        x = GetFixedColumnWidth();
        for (int c = topLeft.col; c < col; ++c) x += GetColumnWidth(c);
    }
    int y = 0;
    if (row < m_nFixedRows) {
        for (int r = 0; r < row; ++r) y += GetRowHeight(r);
    } else {
        y = GetFixedRowHeight();
        for (int r = topLeft.row; r < row; ++r) y += GetRowHeight(r);
    }
    p->x = x;
    p->y = y;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int row, int col, RECT* r) {
    CPoint origin;
    if (!GetCellOrigin(row, col, &origin)) return FALSE;
    r->left = origin.x;
    r->top = origin.y;
    // The right and bottom edges are the last pixels inside the cell: an origin of 40 and a width
    // of 60 give 99. A hidden column therefore ends one pixel before its start.
    r->right = origin.x + GetColumnWidth(col) - 1;
    r->bottom = origin.y + GetRowHeight(row) - 1;
    return TRUE;
}

// Row and column are found separately, so one may be a real index while the other is not; callers
// have to check both. With allowFixed off, a point over the fixed area leaves that index at the
// default of CCellID.
CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixed) {
    CCellID cell;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if (!allowFixed && !IsValid(topLeft)) return cell;

    const int fixedWidth = GetFixedColumnWidth();
    if (point.x < 0) {
        cell.col = -1;
    } else if (point.x < fixedWidth) {
        if (allowFixed) {
            int col = 0, right = 0;
            for (; col < m_nFixedCols; ++col) {
                right += GetColumnWidth(col);
                if (right > point.x) break;
            }
            cell.col = col;
        }
    } else {
        int right = fixedWidth, col = topLeft.col;
        for (; col < m_nCols; ++col) {
            right += GetColumnWidth(col);
            // The strict comparison gives a shared edge to the next column: with a fixed width of
            // 50 and columns of 100, x = 150 falls in the second one. It also keeps hidden columns
            // from being hit, as they add nothing to right.
            if (right > point.x) break;
        }
        // Past the last column there is no cell, which is reported as -1 and not as the nearest
        // column.
        cell.col = col >= m_nCols ? -1 : col;
    }

    const int fixedHeight = GetFixedRowHeight();
    if (point.y < 0) {
        cell.row = -1;
    } else if (point.y < fixedHeight) {
        if (allowFixed) {
            int row = 0, bottom = 0;
            for (; row < m_nFixedRows; ++row) {
                bottom += GetRowHeight(row);
                if (bottom > point.y) break;
            }
            cell.row = row;
        }
    } else {
        int bottom = fixedHeight, row = topLeft.row;
        for (; row < m_nRows; ++row) {
            bottom += GetRowHeight(row);
            if (bottom > point.y) break;
        }
        cell.row = row >= m_nRows ? -1 : row;
    }
    return cell;
}

CPoint CGridCtrl::GetPointClicked(int row, int col, CPoint point) {
    CPoint origin;
    if (!GetCellOrigin(row, col, &origin)) return CPoint(0, 0);
    return CPoint(point.x - origin.x, point.y - origin.y);
}

// Tests only whether the cell's left and top edges start inside the client area, so a partly
// clipped cell counts as visible. The window check comes first because everything after it needs a
// live window.
BOOL CGridCtrl::IsCellVisible(int row, int col) {
    if (!m_hWnd || !IsWindow(m_hWnd) || !IsValid(row, col)) return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col)) return FALSE;
    CRect client;
    GetClientRect(&client);
    if (col < m_nFixedCols) {
        int left = 0;
        for (int c = 0; c < col; ++c) {
            left += GetColumnWidth(c);
            if (left >= client.right) return FALSE;
        }
    } else {
        int left = GetFixedColumnWidth();
        for (int c = topLeft.col; c < col; ++c) {
            left += GetColumnWidth(c);
            if (left >= client.right) return FALSE;
        }
    }
    if (row < m_nFixedRows) {
        int top = 0;
        for (int r = 0; r < row; ++r) {
            top += GetRowHeight(r);
            if (top >= client.bottom) return FALSE;
        }
    } else {
        int top = GetFixedRowHeight();
        for (int r = topLeft.row; r < row; ++r) {
            top += GetRowHeight(r);
            if (top >= client.bottom) return FALSE;
        }
    }
    return TRUE;
}

// Scrolls in two stages. First one line step is sent for each unhidden row or column between the
// visible range and the target; then further steps bring a clipped right or bottom edge into view.
// Does nothing while drawing is switched off.
void CGridCtrl::EnsureVisible(int row, int col) {
    if (!m_bAllowDraw) return;
    // The focus window is remembered so that it can be given back if handling the scroll messages
    // moves the focus. restoreFocus checks that the window still exists.
    CWnd* focus = GetFocus();
    const CCellRange visible = GetVisibleNonFixedCellRange();
    for (int c = visible.GetMaxCol() + 1; c <= col; ++c)
        if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int c = visible.GetMinCol() - 1; c >= col; --c)
        if (GetColumnWidth(c) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int r = visible.GetMaxRow() + 1; r <= row; ++r)
        if (GetRowHeight(r) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int r = visible.GetMinRow() - 1; r >= row; --r)
        if (GetRowHeight(r) > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);

    auto restoreFocus = [&] {
        if (focus && focus->m_hWnd && IsWindow(focus->m_hWnd)) focus->SetFocus();
    };
    CRect rect, client;
    if (!GetCellRect(row, col, &rect)) {
        restoreFocus();
        return;
    }
    GetClientRect(&client);
    // The visible range counts a clipped last column, so the cell may still stick out here. The
    // test on rect.left stops the loop once the cell touches the fixed columns: a cell wider than
    // the space left can never fit, and more steps would scroll its start away.
    while (rect.right > client.right && rect.left > GetFixedColumnWidth() && (m_nBarState & 1)) {
        const int before = GetScrollPos32(SB_HORZ);
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        if (!GetCellRect(row, col, &rect)) break;
        if (GetScrollPos32(SB_HORZ) == before) break;  // at the end: no further step
    }
    while (rect.bottom > client.bottom && rect.top > GetFixedRowHeight() && (m_nBarState & 2)) {
        const int before = GetScrollPos32(SB_VERT);
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        if (!GetCellRect(row, col, &rect)) break;
        if (GetScrollPos32(SB_VERT) == before) break;
    }
    restoreFocus();
}
