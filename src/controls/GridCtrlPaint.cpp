// Painting of the grid: the four passes over the visible cells, the
// background regions and the focus-row mark.

#include <algorithm>

#include "controls/GridCtrl.h"
#include "controls/MemDC.h"

namespace {

// Paints the grid: OnPaint runs OnDraw through a memory DC or directly, then marks the focus row.
// OnDraw first has EraseBkgnd fill the background regions, then draws the cells over them, using
// the top-left data cell and the visible range for the scrolled parts. MarkArea works on pixels
// already drawn, for a whole row or one cell, and InvalidateCellRect requests a repaint of one
// cell.
constexpr COLORREF kRowMask = 0x404B4D;
constexpr COLORREF kCellMask = 0x404040;

void FillArea(CDC* dc, int l, int t, int r, int b, COLORREF color) {
    CBrush brush(color);
    CRect area(l, t, r, b);
    dc->FillRect(&area, &brush);
}

}  // namespace

void CGridCtrl::OnPaint() {
    CPaintDC dc(this);
    if (m_bDoubleBuffer) {
        CMemDC mem(&dc);
        OnDraw(&mem);
    } else {
        OnDraw(&dc);
    }
    // The memory DC is gone by now, so the mark is laid on the finished picture; given a null DC,
    // MarkArea fetches its own.
    MarkRow(m_idCurrentCell.row, m_idCurrentCell.col, nullptr);
}

// TRUE tells Windows the background is done; EraseBkgnd paints it later within OnDraw, which
// avoids a flash in between.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::EraseBkgnd(CDC* dc) {
    CRect clip;
    if (dc->GetClipBox(&clip) == ERROR) return;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int w = GetFixedColumnWidth();
    const int h = GetFixedRowHeight();
    if (clip.left < w && clip.top < h) FillArea(dc, clip.left, clip.top, w, h, m_cellFixedRowColDef.GetBackClr());
    if (clip.left < w && clip.top < visible.bottom)
        FillArea(dc, clip.left, clip.top, w, visible.bottom, m_cellFixedColDef.GetBackClr());
    if (clip.top < h && clip.right > w && clip.left < visible.right)
        FillArea(dc, w - 1, clip.top, visible.right, h, m_cellFixedRowDef.GetBackClr());
    CRect both;
    if (both.IntersectRect(&visible, &clip))
        FillArea(dc, std::max<int>(w, both.left), std::max<int>(h, both.top), both.right, both.bottom,
                 m_cellDefault.GetBackClr());
    // The strip right of the last column takes the full clip height, so the strip below stops at
    // visible.right and the two do not overlap.
    if (visible.right < clip.right) FillArea(dc, visible.right, clip.top, clip.right, clip.bottom, m_crGridBkColour);
    if (visible.bottom < clip.bottom && clip.left < visible.right)
        FillArea(dc, clip.left, visible.bottom, visible.right, clip.bottom, m_crGridBkColour);
}

void CGridCtrl::OnDraw(CDC* dc) {
    CRect clip;
    if (!m_bAllowDraw || dc->GetClipBox(&clip) == ERROR) return;
    EraseBkgnd(dc);

    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    const CCellID topLeft = GetTopleftNonFixedCell();
    const CCellRange visible = GetVisibleNonFixedCellRange();
    const int lastRow = visible.GetMaxRow();
    const int lastCol = visible.GetMaxCol();

    auto drawCell = [&](int row, int col, const CRect& r) {
        CGridCellBase* cell = GetCell(row, col);
        if (!cell) return;
        cell->SetCoords(row, col);
        cell->Draw(dc, row, col, r, m_crGradientTop, m_crGradientBottom, m_crEdgeLight, m_crEdgeDark, FALSE, 1);
    };
    // Rows rowFirst..rowLast from y0 times columns colFirst..colLast from x0;
    // clipped passes stop at the clip box.
    auto pass = [&](int rowFirst, int rowLast, int y0, int colFirst, int colLast, int x0, bool clipped) {
        CRect r;
        // Cell edges are inclusive, so r starts one pixel before the first row. With y0 at 20 and
        // a height of 25, the first row covers 20 to 44 and the next starts at 45.
        r.bottom = y0 - 1;
        for (int row = rowFirst; row <= rowLast; ++row) {
            const int height = GetRowHeight(row);
            if (height <= 0) continue;
            r.top = r.bottom + 1;
            r.bottom = r.top + height - 1;
            if (clipped && r.top > clip.bottom) break;
            // r has already moved on before this skip, so later rows keep their places. The break
            // above is possible because the tops only grow.
            if (clipped && r.bottom < clip.top) continue;
            r.right = x0 - 1;
            for (int col = colFirst; col <= colLast; ++col) {
                const int width = GetColumnWidth(col);
                if (width <= 0) continue;
                r.left = r.right + 1;
                r.right = r.left + width - 1;
                if (clipped && r.left > clip.right) break;
                if (clipped && r.right < clip.left) continue;
                drawCell(row, col, r);
            }
        }
    };
    pass(0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0, false);
    pass(topLeft.row, lastRow, fixedRowHeight, 0, m_nFixedCols - 1, 0, true);
    pass(0, m_nFixedRows - 1, 0, topLeft.col, lastCol, fixedColWidth, true);
    pass(topLeft.row, lastRow, fixedRowHeight, topLeft.col, lastCol, fixedColWidth, true);
    // Deselects whatever pen a cell left in the DC, so that pen can be deleted.
    dc->SelectStockObject(NULL_PEN);
}

BOOL CGridCtrl::MarkArea(int row, int col, CDC* dc, BOOL wholeRow) {
    if (!m_bAllowDraw || !IsCellVisible(row, col)) return FALSE;
    CRect r;
    if (wholeRow) {
        CRect first, last;
        if (!GetCellRect(row, 0, &first) || !GetCellRect(row, m_nCols - 1, &last)) return FALSE;
        r = CRect(first.left, first.top, last.right, last.bottom);
    } else if (!GetCellRect(row, col, &r)) {
        return FALSE;
    }
    CDC* own = nullptr;
    if (!dc) {
        dc = own = GetDC();
        if (!dc) {
            // Without a DC a repaint is requested instead, which still counts as success.
            InvalidateRect(&r, TRUE);
            return TRUE;
        }
    }
    // A whole row is marked only in a grid without fixed columns; a single cell has to lie in the
    // data area.
    const bool markable = row >= m_nFixedRows && (wholeRow ? m_nFixedCols == 0 && GetCell(row, 0) != nullptr
                                                           : col >= m_nFixedCols && GetCell(row, col) != nullptr);
    if (markable) {
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&pen);
        CRgn region;
        region.CreateRectRgnIndirect(&r);
        CBrush brush(wholeRow ? kRowMask : kCellMask);
        // Clears in the picture the bits that are set in the brush: a white channel of 0xFF under
        // 0x40 becomes 0xBF, and black stays black.
        dc->SetROP2(R2_MASKNOTPEN);
        dc->FillRgn(&region, &brush);
        dc->DrawFocusRect(&r);
        dc->SetROP2(R2_WHITE);
        dc->SelectObject(oldPen);
    }
    if (own) ReleaseDC(own);
    return TRUE;
}

BOOL CGridCtrl::MarkRow(int row, int col, CDC* dc) { return MarkArea(row, col, dc, TRUE); }

BOOL CGridCtrl::MarkCell(int row, int col, CDC* dc) { return MarkArea(row, col, dc, FALSE); }

BOOL CGridCtrl::InvalidateCellRect(int row, int col) {
    if (!m_hWnd || !IsWindow(m_hWnd) || !m_bAllowDraw || !IsValid(row, col) || !IsCellVisible(row, col)) return FALSE;
    CRect r;
    if (!GetCellRect(row, col, &r)) return FALSE;
    // InvalidateRect leaves out the right and bottom edges, so both grow by one pixel to cover the
    // cell's last pixels.
    ++r.right;
    ++r.bottom;
    InvalidateRect(&r, TRUE);
    return TRUE;
}
