// Keyboard input: focus moves by arrows, pages, Home, End and Tab, the
// clipboard keys, and characters that start editing.

#include <algorithm>

#include "controls/GridCtrl.h"
#include "platform/gui/core/DialogKeys.h"

namespace {
// GetKeyState reports a held key in its top bit, which makes the returned value negative.
bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }
}  // namespace

// Works in three steps: clipboard and sizing keys act at once, the switch turns movement keys into
// a target cell in next, and the end selects that cell, focuses it and scrolls to it. Without a
// valid focus cell there is nothing to move from, so the key goes to the base class.
void CGridCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (!IsValid(m_idCurrentCell)) {
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    CCellID next = m_idCurrentCell;
    const bool ctrl = KeyHeld(VK_CONTROL);
    const bool shift = KeyHeld(VK_SHIFT);
    bool horzScrolled = false, vertScrolled = false;
    bool wrapped = false;

    // These shortcuts do not return. They go on to the switch, where the default case hands the
    // key to the base class and ends the call.
    if (ctrl && (ch == 'C' || ch == VK_INSERT)) OnEditCopy();
    else if (ctrl && ch == 'A') OnEditSelectAll();
    else if (ctrl && ch == 'V') OnEditPaste();
    else if (ctrl && ch == 'X') OnEditCut();
    else if (ctrl && ch == VK_ADD) {
        AutoSizeColumns(0);
        Invalidate();
    }
    if (shift && ch == VK_INSERT) {
        OnEditPaste();
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }

    // The four helpers step over rows and columns of size zero and return -1 when none is left.
    // The backward ones stop at the fixed area, so the focus cannot be moved into it.
    auto nextCol = [&](int from) {
        for (int col = from + 1; col < m_nCols; ++col)
            if (GetColumnWidth(col) > 0) return col;
        return -1;
    };
    auto prevCol = [&](int from) {
        for (int col = from - 1; col >= m_nFixedCols; --col)
            if (GetColumnWidth(col) > 0) return col;
        return -1;
    };
    auto nextRow = [&](int from) {
        for (int row = from + 1; row < m_nRows; ++row)
            if (GetRowHeight(row) > 0) return row;
        return -1;
    };
    auto prevRow = [&](int from) {
        for (int row = from - 1; row >= m_nFixedRows; --row)
            if (GetRowHeight(row) > 0) return row;
        return -1;
    };

    switch (ch) {
    case VK_TAB:
        if (!shift) {
            // Here Tab leaves the grid for the next dialog control. Only the forward direction
            // does this; Shift+Tab still walks through the cells.
            if (m_bQuitFocusOnTab) {
                if (CWnd* parent = GetParent())
                    if (CWnd* following = parent->GetNextDlgTabItem(this)) following->SetFocus();
                return;
            }
            const int col = nextCol(next.col);
            if (col >= 0) {
                next.col = col;
                CWnd::OnKeyDown(ch, repeat, flags);
            } else if (const int row = nextRow(next.row); row >= 0) {
                next = CCellID(row, m_nFixedCols);
                wrapped = true;
            } else {
                CWnd::OnKeyDown(ch, repeat, flags);
            }
        } else {
            const int col = prevCol(next.col);
            if (col >= 0) {
                next.col = col;
                CWnd::OnKeyDown(ch, repeat, flags);
            } else if (const int row = prevRow(next.row); row >= 0) {
                next = CCellID(row, m_nCols - 1);
                wrapped = true;
            } else {
                CWnd::OnKeyDown(ch, repeat, flags);
            }
        }
        break;
    case VK_RIGHT:
        if (const int col = nextCol(next.col); col >= 0) next.col = col;
        break;
    case VK_LEFT:
        if (const int col = prevCol(next.col); col >= 0) next.col = col;
        break;
    case VK_DOWN:
        if (const int row = nextRow(next.row); row >= 0) next.row = row;
        break;
    case VK_UP:
        if (const int row = prevRow(next.row); row >= 0) next.row = row;
        break;
    case VK_NEXT: {
        const CCellID before = GetTopleftNonFixedCell();
        SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        vertScrolled = true;
        const CCellID after = GetTopleftNonFixedCell();
        // The focus moves by as many rows as the view did: if the top row goes from 10 to 25, a
        // focus on row 12 lands on 27. When the view cannot scroll any further, it goes to the
        // last row.
        const int moved = after.row - before.row;
        next.row = moved > 0 ? std::min(m_nRows - 1, next.row + moved) : m_nRows - 1;
        break;
    }
    case VK_PRIOR: {
        const CCellID before = GetTopleftNonFixedCell();
        SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        vertScrolled = true;
        const CCellID after = GetTopleftNonFixedCell();
        // Mirrors VK_NEXT: the focus goes up by the rows scrolled, or to the first scrollable row
        // when the view was already at the top.
        const int moved = before.row - after.row;
        next.row = moved > 0 ? std::max(m_nFixedRows, next.row - moved) : m_nFixedRows;
        break;
    }
    case VK_END:
        if (ctrl) {
            SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
            vertScrolled = true;
            next.row = m_nRows - 1;
        }
        SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        horzScrolled = true;
        // The last column may be hidden, so the loops that follow walk back towards one with a
        // size.
        next.col = m_nCols - 1;
        while (next.col > m_nFixedCols + 1 && GetColumnWidth(next.col) == 0) --next.col;
        while (next.row > m_nFixedRows + 1 && GetRowHeight(next.row) == 0) --next.row;
        break;
    case VK_HOME:
        if (ctrl) {
            SendMessage(WM_VSCROLL, SB_TOP, 0);
            vertScrolled = true;
            next.row = m_nFixedRows;
        }
        SendMessage(WM_HSCROLL, SB_LEFT, 0);
        horzScrolled = true;
        next.col = m_nFixedCols;
        while (next.col < m_nCols - 1 && GetColumnWidth(next.col) == 0) ++next.col;
        while (next.row < m_nRows - 1 && GetRowHeight(next.row) == 0) ++next.row;
        break;
    case VK_DELETE:
        CutSelectedText();
        return;
    case VK_F2:
        // There is no typed character here, so VK_LBUTTON is passed as the key and CPoint(-1, -1)
        // as the position.
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
        return;
    default:
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }

    // If no other cell was reached, selection, focus and parent messages are all skipped.
    if (next == m_idCurrentCell) return;
    if (m_MouseMode == MOUSE_NOTHING) {
        // SetSelectedRange adds the saved cells back to each new selection, so they are dropped
        // here to let a key move start afresh.
        m_PrevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // Moving without Shift restarts the selection at the new cell. With Shift the start stays
        // and the range grows: from (2,1) to (5,3) it covers rows 2 to 5 and columns 1 to 3. Tab
        // is excepted because Shift only reverses its direction.
        if (!shift || ch == VK_TAB) m_SelectionStartCell = next;
        SendMessageToParent(next.row, next.col, static_cast<int>(GVN_SELCHANGING));
        OnSelecting(next);
        SendMessageToParent(next.row, next.col, static_cast<int>(GVN_SELCHANGED));
        // OnChar and OnImeChar open an editor only in MOUSE_NOTHING, so leaving the selecting mode
        // set would block typing.
        m_MouseMode = MOUSE_NOTHING;
    }
    ChangeFocus(next);
    if (!IsCellVisible(next.row, next.col)) {
        switch (ch) {
        case VK_TAB:
            if (!shift && wrapped) {
                SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
                // A wrap lands at the other end of the row, so the horizontal position jumps to
                // that end instead of moving by one line.
                SetScrollPos32(SB_HORZ, 0);
                vertScrolled = horzScrolled = true;
            } else if (shift && wrapped) {
                SendMessage(WM_VSCROLL, SB_LINEUP, 0);
                SetScrollPos32(SB_HORZ, m_nHScrollMax);
                vertScrolled = horzScrolled = true;
            } else {
                SendMessage(WM_HSCROLL, shift ? SB_LINELEFT : SB_LINERIGHT, 0);
                horzScrolled = true;
            }
            break;
        case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); horzScrolled = true; break;
        case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); horzScrolled = true; break;
        case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); vertScrolled = true; break;
        case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); vertScrolled = true; break;
        default: break;
        }
        // One line step may not be enough, for example with hidden or tall rows, so EnsureVisible
        // covers the rest.
        EnsureVisible(next.row, next.col);
        Invalidate();
    }
    EnsureVisible(next.row, next.col);
    // The closing SB_ENDSCROLL goes only to the directions that were scrolled here.
    if (horzScrolled) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    if (vertScrolled) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
}

void CGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
    // A typed character opens the editor on the focus cell and is passed along to it. Ctrl
    // combinations, Escape and a Tab the grid handles itself are kept out, so that they do not
    // start an edit.
    if (!KeyHeld(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && ch != VK_ESCAPE && !(ch == VK_TAB && m_bHandleTabKey))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
    CWnd::OnChar(ch, repeat, flags);
}

// Does for characters from an input method what OnChar does for plain ones, but returns 0 without
// calling the base class.
LRESULT CGridCtrl::OnImeChar(WPARAM wParam, LPARAM) {
    const UINT ch = static_cast<UINT>(wParam);
    if (!KeyHeld(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && ch != VK_ESCAPE)
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
    return 0;
}
