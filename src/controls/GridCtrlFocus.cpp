// The focus cell, the last pressed cell, the selection and auto-sizing.

#include <algorithm>

#include "controls/GridCtrl.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(FocusTrace, "grid")

CCellID CGridCtrl::SetFocusCell(int row, int col) {
    FocusTrace("SetFocusCell: nRow = %d, nCol = %d, tmR = %d, tmC = %d)\n", row, col, m_nRows, m_nCols);
    // An index of -1 passes, because ChangeFocus takes it to mean no cell. Anything further out
    // leaves the focus alone and returns the current cell.
    if (row >= m_nRows || col >= m_nCols || row < -1 || col < -1) return m_idCurrentCell;
    return ChangeFocus(CCellID(row, col));
}

// Marks the fixed cells heading the given cell's column and row, which is needed only while
// m_bTrackFocusCell is on. ChangeFocus calls it for the old and the new cell, and only for the
// direction that changed.
void CGridCtrl::MarkFocusTrack(const CCellID& cell, BOOL colChanged, BOOL rowChanged) {
    if (!m_bTrackFocusCell) return;
    if (colChanged)
        for (int row = 0; row < m_nFixedRows; ++row) MarkCell(row, cell.col, nullptr);
    if (rowChanged)
        for (int col = 0; col < m_nFixedCols; ++col) MarkCell(cell.row, col, nullptr);
}

// Moves the focus and returns the cell that had it. Positions in the fixed area are pushed to the
// first scrollable row or column, so with one fixed row (0,3) becomes (1,3); -1 is kept and
// removes the focus. m_idCurrentCell is set before any marking, so code run by the marking already
// sees the new focus.
CCellID CGridCtrl::ChangeFocus(CCellID cell) {
    if (cell == m_idCurrentCell) return m_idCurrentCell;
    const CCellID previous = m_idCurrentCell;
    if (cell.row != -1) cell.row = std::max(cell.row, m_nFixedRows);
    if (cell.col != -1) cell.col = std::max(cell.col, m_nFixedCols);
    m_idCurrentCell = cell;
    // The old cell loses its flag before the new one gains it. The order matters when clamping
    // leads back to the same cell: from (1,3), a request for (0,3) clears the flag on (1,3) and
    // then sets it again.
    if (IsValid(previous)) {
        SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
        MarkRow(previous.row, previous.col, nullptr);
        MarkFocusTrack(previous, previous.col != cell.col, previous.row != cell.row);
    }
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
        MarkRow(cell.row, cell.col, nullptr);
        MarkFocusTrack(cell, previous.col != cell.col, previous.row != cell.row);
    }
    return previous;
}

// A position with -1 is ignored, so the last real press stays remembered. Others are clamped out
// of the fixed area, as in ChangeFocus.
void CGridCtrl::SetLastPressedCell(CCellID cell) {
    if (cell.row == -1 || cell.col == -1 || cell == m_idLastPressedCell) return;
    cell.row = std::max(cell.row, m_nFixedRows);
    cell.col = std::max(cell.col, m_nFixedCols);
    const CCellID old = m_idLastPressedCell;
    m_idLastPressedCell = cell;
    if (IsValid(old)) MarkRow(old.row, old.col, nullptr);
    if (IsValid(cell)) MarkRow(cell.row, cell.col, nullptr);
}

// The saved earlier selection is emptied too, otherwise a later SetSelectedRange could bring its
// cells back. The focus is removed even when selection is disabled and SetSelectedRange returns at
// once.
void CGridCtrl::ResetSelectedRange() {
    m_PrevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1);
    ChangeFocus(CCellID(-1, -1));
}

void CGridCtrl::RepaintCell(int row, int col, CDC* dc) {
    if (!IsCellVisible(row, col)) return;
    if (dc) MarkCell(row, col, dc);
    else InvalidateCellRect(row, col);
}

// With select set, this replaces the selection: the old cells are cleared, those saved in
// m_PrevSelectedCellMap are added back, then the range is selected. With select off, only the
// cells of the range are cleared. A negative minRow together with select clears the old selection
// and, outside single-row list mode, returns there.
BOOL CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint, BOOL select) {
    if (!m_bEnableSelection) return FALSE;
    HCURSOR oldCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    CDC* dc = forceRepaint ? GetDC() : nullptr;
    const int firstCol = m_bAllowSelectRowInFixedCol ? 0 : m_nFixedCols;
    // Negative bounds stay untouched because they stand for an empty range; clamping them would
    // select cells by accident.
    if (minRow >= 0) minRow = std::max(minRow, m_nFixedRows);
    if (maxRow >= 0) maxRow = std::max(maxRow, m_nFixedRows);
    if (minCol >= 0) minCol = std::max(minCol, firstCol);
    if (maxCol >= 0) maxCol = std::max(maxCol, firstCol);
    const CCellRange range(minRow, minCol, maxRow, maxCol);

    // Each exit below this point has to call finish, or the device context stays held and the wait
    // cursor remains.
    auto finish = [&] {
        if (dc) ReleaseDC(dc);
        SetCursor(oldCursor);
    };
    if (select) {
        // The copy lets entries be erased from the real map while the loop goes on.
        const auto selected = m_SelectedCellMap;
        for (const auto& [key, cell] : selected) {
            // Entries can outlive their cells when the grid shrinks. They have no state to clear,
            // so only the map entry is removed.
            if (!IsValid(cell)) {
                m_SelectedCellMap.erase(key);
                continue;
            }
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
            // Cells inside the new range are not repainted here, since the last loop selects and
            // paints them again.
            if (!range.InRange(cell)) RepaintCell(cell.row, cell.col, dc);
        }
        // In single-row list mode the earlier selection is not added back, as that would leave
        // more than one row selected.
        if (!(m_bSingleRowSelection && m_bListMode)) {
            if (minRow < 0) {
                finish();
                return TRUE;
            }
            for (const auto& [key, cell] : m_PrevSelectedCellMap) {
                if (!IsValid(cell)) continue;
                SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
                RepaintCell(cell.row, cell.col, dc);
            }
        }
    }
    if (minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow < m_nRows && maxCol < m_nCols &&
        maxCol >= minCol) {
        for (int row = minRow; row <= maxRow; ++row) {
            for (int col = minCol; col <= maxCol; ++col) {
                const UINT state = GetItemState(row, col);
                const bool isSelected = (state & GVIS_SELECTED) != 0;
                // Cells already in the wanted state, such as those just restored from
                // m_PrevSelectedCellMap, need no second repaint.
                if (isSelected == (select != 0)) continue;
                SetItemState(row, col, select ? state | GVIS_SELECTED : state & ~GVIS_SELECTED);
                RepaintCell(row, col, dc);
            }
        }
    }
    finish();
    return TRUE;
}

BOOL CGridCtrl::SelectAllCells() {
    if (!m_bEnableSelection) return FALSE;
    // A grid with nothing but fixed rows selects nothing: with one row in all, and that one fixed,
    // the range is 1 to 0, clamping raises the end to 1, and the test against m_nRows rejects it.
    return SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Selects whole columns between m_SelectionStartCell and the given cell in either direction: a
// start at column 5 and a cell in column 2 give 2 to 5.
BOOL CGridCtrl::SelectColumns(CCellID cell) {
    if (!m_bEnableSelection) return FALSE;
    if (cell.col < m_nFixedCols || !IsValid(cell)) return FALSE;
    const int first = m_bSingleColSelection ? cell.col : std::min(m_SelectionStartCell.col, cell.col);
    const int last = m_bSingleColSelection ? cell.col : std::max(m_SelectionStartCell.col, cell.col);
    return SetSelectedRange(m_nFixedRows, first, m_nRows - 1, last);
}

BOOL CGridCtrl::SelectRows(CCellID cell) {
    if (!m_bEnableSelection) return FALSE;
    if (cell.row < m_nFixedRows || !IsValid(cell)) return FALSE;
    // The single-row setting has an effect only in list mode; otherwise the rows from the start
    // cell to this one are all selected.
    const bool single = m_bSingleRowSelection && m_bListMode;
    const int first = single ? cell.row : std::min(m_SelectionStartCell.row, cell.row);
    const int last = single ? cell.row : std::max(m_SelectionStartCell.row, cell.row);
    return SetSelectedRange(first, m_bAllowSelectRowInFixedCol ? 0 : m_nFixedCols, last, m_nCols - 1);
}

BOOL CGridCtrl::SelectCells(CCellID cell) {
    if (!m_bEnableSelection) return FALSE;
    if (cell.row < m_nFixedRows || cell.col < m_nFixedCols || !IsValid(cell)) return FALSE;
    return SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
                            std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col));
}

// Picks the selection shape from m_MouseMode, so callers must set the mode first. The fixed-cell
// clicks leave it set, while OnKeyDown sets it just for the call and then puts MOUSE_NOTHING back.
BOOL CGridCtrl::OnSelecting(const CCellID& cell) {
    if (!m_bEnableSelection) return FALSE;
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: return SelectAllCells();
    case MOUSE_SELECT_COL: return SelectColumns(cell);
    case MOUSE_SELECT_ROW: return SelectRows(cell);
    case MOUSE_SELECT_CELLS: return SelectCells(cell);
    default: return FALSE;
    }
}

// Gives the smallest box around the selected cells: (2,5) and (4,1) give rows 2 to 4 and columns 1
// to 5, although cells between them may be unselected. With no selection the start values remain,
// a minimum past the grid and a maximum of -1.
CCellRange CGridCtrl::GetSelectedCellRange() const {
    CCellRange range(m_nRows, m_nCols, -1, -1);
    for (const auto& [key, cell] : m_SelectedCellMap) {
        range.m_nMinRow = std::min(range.m_nMinRow, cell.row);
        range.m_nMinCol = std::min(range.m_nMinCol, cell.col);
        range.m_nMaxRow = std::max(range.m_nMaxRow, cell.row);
        range.m_nMaxCol = std::max(range.m_nMaxCol, cell.col);
    }
    return range;
}

BOOL CGridCtrl::IsCellSelected(int row, int col) const {
    if (!m_bEnableSelection) return FALSE;
    return (GetItemState(row, col) & GVIS_SELECTED) != 0;
}

void CGridCtrl::OnFixedRowClick(CCellID& cell) {
    if (!IsValid(cell)) return;
    if (m_bFixedColumnSelection) {
        // A click where fixed rows and fixed columns meet belongs to no single column, so it
        // selects everything.
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
    }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
    if (!IsValid(cell)) return;
    if (m_bFixedRowSelection) {
        m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
        OnSelecting(cell);
    }
}

BOOL CGridCtrl::AutoSizeColumn(int col, UINT style, BOOL resetScroll) {
    // Width 0 means hidden, and measuring such a column would make it appear again.
    if (col < 0 || col >= m_nCols || GetColumnWidth(col) == 0) return FALSE;
    CDC* dc = GetDC();
    if (!dc) return FALSE;
    if (style == 0) style = m_nAutoSizeColumnStyle;
    // Bit 1 of the style includes the fixed rows and bit 2 the others. With two fixed rows out of
    // ten, style 1 measures rows 0 to 1, style 2 rows 2 to 9 and style 3 all ten.
    const int first = (style & 1) ? 0 : m_nFixedRows;
    const int last = (style & 2) ? m_nRows - 1 : m_nFixedRows - 1;
    int width = 0;
    for (int row = first; row <= last; ++row)
        if (CGridCellBase* cell = GetCell(row, col)) width = std::max<int>(width, cell->GetCellExtent(dc).cx);
    m_arColWidths[static_cast<size_t>(col)] = static_cast<UINT>(width);
    ReleaseDC(dc);
    if (resetScroll) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int row, BOOL resetScroll) {
    if (row < 0 || row >= m_nRows || GetRowHeight(row) == 0) return FALSE;
    CDC* dc = GetDC();
    if (!dc) return FALSE;
    int height = 0;
    for (int col = 0; col < m_nCols; ++col)
        if (CGridCellBase* cell = GetCell(row, col)) height = std::max<int>(height, cell->GetCellExtent(dc).cy);
    m_arRowHeights[static_cast<size_t>(row)] = static_cast<UINT>(height);
    ReleaseDC(dc);
    if (resetScroll) ResetScrollBars();
    return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT style) {
    for (int col = 0; col < m_nCols; ++col)
        if (GetColumnWidth(col) > 0) AutoSizeColumn(col, style, FALSE);
    ResetScrollBars();
}
