// In-place editing and the clipboard's tab-separated text.

#include <algorithm>
#include <sstream>

#include "controls/GridCtrl.h"
#include "controls/InPlaceEdit.h"
#include "platform/gui/shell/Clipboard.h"

namespace {

// Cuts whitespace from both ends and keeps it inside: " a b \r" becomes "a b". Text of whitespace
// alone gives an empty string. PasteTextToGrid also relies on this to drop the '\r' that splitting
// at '\n' leaves on a line.
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

// A null cell counts as not editable, so a caller that gets TRUE may use the pointer from GetCell
// for the same position without a further null test, as ChangeTextWithChecks does.
BOOL CGridCtrl::IsCellEditable(int row, int col) const {
    const CGridCellBase* cell = GetCell(row, col);
    return m_bEditable && cell && !cell->IsReadOnly();
}

void CGridCtrl::OnEditCell(int row, int col, CPoint point, UINT ch) {
    m_TitleTip.Hide();
    if (!IsCellEditable(row, col)) return;
    // Scrolling has to come before GetCellRect, since the editor is placed in the rectangle the
    // cell has after the scroll.
    EnsureVisible(row, col);
    CRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return;
    // A negative answer from the parent vetoes the edit. The cell is fetched only after this call,
    // so the pointer reflects whatever the parent's handler did to the grid.
    if (SendMessageToParent(row, col, static_cast<int>(GVN_BEGINLABELEDIT)) < 0) return;
    if (CGridCellBase* cell = GetCell(row, col)) cell->Edit(row, col, rect, point, IDC_INPLACE_CONTROL, ch);
}

void CGridCtrl::EndEditing() {
    if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) cell->EndEdit();
}

BOOL CGridCtrl::ValidateEdit(int row, int col, const char* text) {
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->ValidateEdit(text) : TRUE;
}

// Stores the edited text first and asks afterwards: ValidateEdit and the parent's GVN_ENDLABELEDIT
// handler both run while the cell already holds the new value. If either refuses, the saved copy
// is put back. Unchanged text skips the checks and the modified flag, but the cell's OnEndEdit
// still runs.
void CGridCtrl::OnEndEditCell(int row, int col, const char* text) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return;
    const std::string old = cell->GetText();
    if (old != text) {
        cell->SetText(text);
        if (ValidateEdit(row, col, text) && SendMessageToParent(row, col, static_cast<int>(GVN_ENDLABELEDIT)) >= 0) {
            SetModified(TRUE, row, col);
            MarkCell(row, col, nullptr);
        } else {
            cell->SetText(old.c_str());
        }
    }
    cell->OnEndEdit();
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* info = reinterpret_cast<const GridDispInfo*>(header);
    if (!m_hWnd || !IsWindow(m_hWnd)) return;
    OnEndEditCell(info->item.row, info->item.col, info->item.strText.c_str());
    // The item's lParam carries the key that closed the editor. Tab and the run from VK_PRIOR to
    // VK_DOWN (page keys, End, Home and arrows) go on to OnKeyDown, which moves m_idCurrentCell;
    // editing then reopens on the cell that has the focus afterwards.
    const UINT key = static_cast<UINT>(info->item.lParam);
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        OnKeyDown(key, 0, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
    }
}

// Changes a cell without an editor but with the same notifications as a manual edit: the parent
// may veto before the change, and a failed validation or a negative GVN_ENDLABELEDIT answer
// restores the old text. Paste and cut both go through here, so read-only cells keep their text.
void CGridCtrl::ChangeTextWithChecks(int row, int col, const std::string& text) {
    CGridCellBase* cell = GetCell(row, col);
    if (!IsCellEditable(row, col) || SendMessageToParent(row, col, static_cast<int>(GVN_BEGINLABELEDIT)) < 0) return;
    const std::string old = cell->GetText();
    if (old == text) return;
    cell->SetText(text.c_str());
    if (ValidateEdit(row, col, text.c_str()) && SendMessageToParent(row, col, static_cast<int>(GVN_ENDLABELEDIT)) >= 0) {
        SetModified(TRUE, row, col);
        MarkCell(row, col, nullptr);
    } else {
        cell->SetText(old.c_str());
    }
}

// Copies the bounding box of the selection, not just the selected cells. Unselected cells inside
// it give empty fields so that columns stay aligned: with "a" at the top left and "b" at the
// bottom right of a 2x2 box, the result is a, tab, line break, tab, b. Rows and columns of size
// zero are left out, separators included.
BOOL CGridCtrl::CopyTextFromGrid(std::string* text) {
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid() || range.GetMaxRow() >= m_nRows || range.GetMaxCol() >= m_nCols) return FALSE;
    std::string out;
    bool firstLine = true;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        if (GetRowHeight(row) == 0) continue;
        if (!firstLine) out += "\r\n";
        firstLine = false;
        bool firstField = true;
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            if (GetColumnWidth(col) == 0) continue;
            if (!firstField) out += '\t';
            firstField = false;
            const CGridCellBase* cell = GetCell(row, col);
            if (cell && cell->IsSelected()) out += cell->GetText();
        }
    }
    *text = out;
    return TRUE;
}

// Writes lines downwards and fields rightwards from the given cell. A tab or a comma ends a field,
// so "1,5" fills two cells. n and m count grid rows and columns from the start cell, including
// hidden ones stepped over, which shifts the later fields along instead of losing them. Fields
// that land outside the grid are dropped.
BOOL CGridCtrl::PasteTextToGrid(CCellID cell, const std::string& text, BOOL selectPasted) {
    if (!IsValid(cell) || !IsCellEditable(cell.row, cell.col)) return FALSE;
    // The maximum corner starts at -1 and grows with each cell reached, so the range ends up
    // covering what fell inside the grid rather than the full size of the text.
    CCellRange pasted(cell.row, cell.col, -1, -1);
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line, '\n')) {
        int row = cell.row + n;
        while (row < m_nRows && GetRowHeight(row) == 0) ++row, ++n;
        size_t start = 0;
        int m = 0;
        // The test is <= so that a separator at the end of a line still yields a last empty field.
        // For "a" plus a tab, start becomes 2, equal to the size, and the second cell is set to
        // empty.
        while (start <= line.size()) {
            const size_t end = line.find_first_of("\t,", start);
            const std::string field = Trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            int col = cell.col + m;
            while (col < m_nCols && GetColumnWidth(col) == 0) ++col, ++m;
            if (IsValid(row, col)) {
                ChangeTextWithChecks(row, col, field);
                SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
                pasted.m_nMaxRow = std::max(pasted.m_nMaxRow, row);
                pasted.m_nMaxCol = std::max(pasted.m_nMaxCol, col);
            }
            ++m;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        ++n;
    }
    if (selectPasted) {
        SetSelectedRange(pasted.m_nMinRow, pasted.m_nMinCol, pasted.m_nMaxRow, pasted.m_nMaxCol, TRUE, TRUE);
    } else {
        // ResetSelectedRange also takes the focus away, so after a drop no cell is current.
        ResetSelectedRange();
        Refresh();
    }
    return TRUE;
}

void CGridCtrl::CutSelectedText() {
    if (!m_bEditable) return;
    // The loop runs over a copy because every change notifies the parent, whose handler may alter
    // the selection map in the meantime.
    const auto selected = m_SelectedCellMap;
    for (const auto& [key, cell] : selected) ChangeTextWithChecks(cell.row, cell.col, "");
}

void CGridCtrl::OnEditCopy() {
    std::string text;
    if (CopyTextFromGrid(&text)) SetClipboardText(text);
}

void CGridCtrl::OnEditCut() {
    if (!m_bEditable) return;
    OnEditCopy();
    CutSelectedText();
}

void CGridCtrl::OnEditPaste() {
    if (!m_bEditable) return;
    const CCellRange range = GetSelectedCellRange();
    // The target is the top left of the selection, else the focus cell, else the first scrolled
    // cell in view.
    CCellID target = range.IsValid() ? range.GetTopLeft() : m_idCurrentCell;
    if (!IsValid(target)) target = GetTopleftNonFixedCell();
    if (!IsValid(target)) return;
    CGridCellBase* cell = GetCell(target.row, target.col);
    // With an editor open on the target cell, the paste belongs to its text, so WM_PASTE goes to
    // the edit window and the grid cells stay as they are.
    if (cell && cell->IsEditing() && cell->GetEditWnd()) {
        cell->GetEditWnd()->SendMessage(WM_PASTE);
        return;
    }
    std::string text;
    if (GetClipboardText(&text)) PasteTextToGrid(target, text, TRUE);
}

void CGridCtrl::OnEditSelectAll() {
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(GVN_SELCHANGING));
    if (m_bEnableSelection) SelectAllCells();
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(GVN_SELCHANGED));
}

void CGridCtrl::OnUpdateEditCopy(CCmdUI* ui) { ui->Enable(!m_SelectedCellMap.empty()); }

void CGridCtrl::OnUpdateEditCut(CCmdUI* ui) { ui->Enable(m_bEditable && !m_SelectedCellMap.empty()); }

void CGridCtrl::OnUpdateEditPaste(CCmdUI* ui) {
    std::string text;
    // The clipboard is read last, so it is not opened at all when the focus cell is missing or
    // cannot be edited.
    ui->Enable(IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell.row, m_idCurrentCell.col) &&
               GetClipboardText(&text));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* ui) { ui->Enable(m_bEnableSelection); }
