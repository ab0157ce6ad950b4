// Text dragged over the grid: the drop target row is marked, drops paste
// the text (or, in row-drag mode, are refused: a grid holding its own cells
// keeps no row order to change).

#include "controls/GridCtrl.h"

namespace {
DWORD EffectFor(DWORD keyState) { return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }
}  // namespace

// Starts a drag by storing the cell under the pointer in m_LastDragOverCell, even when the text is
// then refused. OnDragOver compares later positions with that member, OnDragLeave unmarks the cell
// it names, and OnDrop pastes there instead of using its own point.
DWORD CGridCtrl::OnDragEnter(const std::string* text, DWORD keyState, CPoint point) {
    m_LastDragOverCell = GetCellFromPt(point);
    if (!m_bAllowDragAndDrop || !text || !IsValid(m_LastDragOverCell) ||
        !IsCellEditable(m_LastDragOverCell.row, m_LastDragOverCell.col))
        return DROPEFFECT_NONE;
    const CCellID& cell = m_LastDragOverCell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
    MarkRow(cell.row, cell.col, nullptr);
    return EffectFor(keyState);
}

DWORD CGridCtrl::OnDragOver(const std::string* text, DWORD keyState, CPoint point) {
    const CCellID cell = GetCellFromPt(point, FALSE);
    bool acceptable;
    if (m_bDragRowMode) {
        acceptable = cell.row >= m_nFixedRows && cell.col >= m_nFixedCols;
    } else {
        if (!m_bAllowDragAndDrop || !m_bEditable || !text) return DROPEFFECT_NONE;
        acceptable = IsValid(cell) && IsCellEditable(cell.row, cell.col);
        if (IsValid(cell) && !acceptable) return DROPEFFECT_NONE;
    }
    if (!acceptable) {
        // OnDragLeave finds the cell to unmark through m_LastDragOverCell, so it has to run before
        // the member is reset on the next line.
        OnDragLeave();
        m_LastDragOverCell = CCellID();
        return DROPEFFECT_NONE;
    }
    // The mark moves only when the pointer enters another cell, so repeated calls over one cell
    // change no state and mark no rows.
    if (cell != m_LastDragOverCell) {
        const CCellID old = m_LastDragOverCell;
        if (IsValid(old)) {
            SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GVIS_DROPHILITED);
            MarkRow(old.row, old.col, nullptr);
        }
        m_LastDragOverCell = cell;
        if (IsValid(cell)) {
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
            MarkRow(cell.row, cell.col, nullptr);
        }
    }
    return EffectFor(keyState);
}

void CGridCtrl::OnDragLeave() {
    const CCellID& cell = m_LastDragOverCell;
    if (!IsValid(cell)) return;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_DROPHILITED);
    MarkRow(cell.row, cell.col, nullptr);
}

BOOL CGridCtrl::OnDrop(const std::string* text, DWORD, CPoint) {
    m_MouseMode = MOUSE_NOTHING;
    if (!m_bAllowDragAndDrop) return FALSE;
    if (!IsCellEditable(m_LastDragOverCell.row, m_LastDragOverCell.col) && !m_bDragRowMode) return FALSE;
    // This removes the highlight but leaves m_LastDragOverCell as it was, because the paste below
    // still needs it as the top-left target.
    OnDragLeave();
    if (m_bDragRowMode || !text) return FALSE;
    return PasteTextToGrid(m_LastDragOverCell, *text, FALSE);
}
