// Mouse input: focus moves, selection by dragging, resizing by the
// borders of the header cells, title tips and the notifications to the owner.

#include <algorithm>

#include "controls/GridCtrl.h"
#include "platform/base/Trace.h"

// Turns mouse messages into focus moves, selection, resizing, editing and notifications, with
// m_MouseMode as the state that links the handlers. OnMouseMove sets a divider mode near header
// borders, OnLButtonDown turns it into a sizing, selecting or prepare mode, and OnLButtonUp
// completes that mode and returns to MOUSE_NOTHING. m_LeftClickDownCell and m_LastMousePoint carry
// the press and the last position between messages. During a selection drag OnTimer scrolls while
// the cursor is outside the data area, until OnLButtonUp or OnCaptureChanged stops it.
XH_TRACE_ROUTINE(MouseTrace, "grid")

namespace {

constexpr UINT_PTR kSelectTimer = WM_LBUTTONDOWN;

bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

// Inverting the same rectangle twice restores the pixels, so one call draws a guide line and a
// second at the same place erases it. Calls must stay paired.
void InvertLine(CWnd* wnd, const CRect& r) {
    CDC* dc = wnd->GetDC();
    if (!dc) return;
    dc->InvertRect(&r);
    wnd->ReleaseDC(dc);
}

}  // namespace

BOOL CGridCtrl::InTextArea(const CCellID& cell, CPoint point) {
    CGridCellBase* c = GetCell(cell.row, cell.col);
    CRect rect, text;
    if (!c || !GetCellRect(cell.row, cell.col, &rect)) return FALSE;
    text = rect;
    if (!c->GetTextRect(&text)) return FALSE;
    return text.PtInRect(point);
}

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint point) {
    if (point.y >= GetFixedRowHeight()) return FALSE;
    const CCellID cell = GetCellFromPt(point);
    CPoint origin;
    if (!GetCellOrigin(cell.row, cell.col, &origin)) return FALSE;
    const int endx = origin.x + GetColumnWidth(cell.col);
    // With a range of 3, a column at x 100 and 50 wide reacts at 100 to 102 and at 148 and 149.
    // The left edge of column 0 is left out because no column before it could be resized.
    return (point.x - origin.x < m_nResizeCaptureRange && cell.col != 0) || endx - point.x < m_nResizeCaptureRange;
}

BOOL CGridCtrl::MouseOverRowResizeArea(CPoint point) {
    if (point.x >= GetFixedColumnWidth()) return FALSE;
    const CCellID cell = GetCellFromPt(point);
    CPoint origin;
    if (!GetCellOrigin(cell.row, cell.col, &origin)) return FALSE;
    const int endy = origin.y + GetRowHeight(cell.row);
    return (point.y - origin.y < m_nResizeCaptureRange && cell.row != 0) || endy - point.y < m_nResizeCaptureRange;
}

// Decides what the press starts: an edit, a change to an existing selection, a resize or a new
// selection. The mode left by OnMouseMove is an input here.
void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    m_nDraggedColumn = -1;
    m_bLMouseButtonDown = TRUE;
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell)) return;
    m_nDragRow = m_LeftClickDownCell.row;
    // Shift keeps the earlier anchor so the range grows from it; without a valid anchor the
    // current cell serves.
    if (!(flags & MK_SHIFT)) m_SelectionStartCell = m_LeftClickDownCell;
    else if (!IsValid(m_SelectionStartCell)) m_SelectionStartCell = m_idCurrentCell;

    EndEditing();
    CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    if (cell) cell->OnClickDown(GetPointClicked(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));
    const BOOL inText = InTextArea(m_LeftClickDownCell, point);
    const BOOL editable = m_bEditable && cell && !cell->IsReadOnly();

    // A press on the text of the cell that is already current prepares an edit, which OnLButtonUp
    // opens on release. Returning here means no capture and no timer.
    if (m_LeftClickDownCell == m_idCurrentCell && !(flags & MK_CONTROL) && inText && editable) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    // A press on a selected cell does not reset the selection at once; with drag and drop allowed,
    // OnLButtonUp does so on release.
    if (IsCellSelected(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
        SetFocusCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
        SetLastPressedCell(m_LeftClickDownCell);
        // Ctrl on a selected cell passes that cell, or in list mode its row without the fixed
        // columns, to SetSelectedRange and returns before a drag selection can begin.
        if (flags & MK_CONTROL) {
            ChangeFocus(m_LeftClickDownCell);
            SetLastPressedCell(m_LeftClickDownCell);
            if (m_bListMode) SetSelectedRange(m_LeftClickDownCell.row, m_nFixedCols, m_LeftClickDownCell.row, m_nCols - 1, FALSE, FALSE);
            else SetSelectedRange(m_LeftClickDownCell.row, m_LeftClickDownCell.col, m_LeftClickDownCell.row, m_LeftClickDownCell.col, FALSE, FALSE);
            return;
        }
        if (m_bAllowDragAndDrop) m_MouseMode = MOUSE_PREPARE_DRAG;
    } else if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
        if (m_LeftClickDownCell.row < m_nFixedRows || m_LeftClickDownCell.col < m_nFixedCols) {
            ChangeFocus(CCellID(-1, -1));
        } else {
            SetFocusCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
            SetLastPressedCell(m_LeftClickDownCell);
        }
    }

    // With the capture, the release reaches this window even when the cursor has left it, and
    // OnLButtonUp can stop the timer and free the cursor.
    SetCapture();
    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENS));
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    CRect client;
    GetClientRect(&client);
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_COL;
        CPoint origin;
        if (!GetCellOrigin(0, m_LeftClickDownCell.col, &origin)) return;
        // Grabbing a column by its left edge resizes the one before it: with a range of 3, column
        // 3 starting at 100 and a press at 101, the target becomes column 2.
        if (point.x - origin.x < m_nResizeCaptureRange && m_LeftClickDownCell.col > 0) {
            --m_LeftClickDownCell.col;
            GetCellOrigin(0, m_LeftClickDownCell.col, &origin);
        }
        // Zero-width columns are passed over toward column 0 until one with a width is found. With
        // m_bHiddenColUnhide set, the hidden column stays the target and the drag can widen it.
        if (!m_bHiddenColUnhide) {
            while (m_LeftClickDownCell.col > 0 && GetColumnWidth(m_LeftClickDownCell.col) == 0) --m_LeftClickDownCell.col;
            if (GetColumnWidth(m_LeftClickDownCell.col) == 0) return;
            GetCellOrigin(0, m_LeftClickDownCell.col, &origin);
        }
        // First guide line; later calls erase it at m_LastMousePoint, which is set to this point
        // at the end.
        InvertLine(this, CRect(point.x, client.top, point.x + 2, client.bottom));
        // Keeps the cursor right of the column's left edge, so the dragged width stays at least 1.
        // With an origin of 100, a client width of 400 and fixed columns of 50, x runs from 101 to
        // just below 451. ClipCursor takes screen coordinates.
        CRect confine(origin.x + 1, client.top, origin.x + client.Width() - GetFixedColumnWidth() + 1, client.bottom);
        ClientToScreen(&confine);
        ClipCursor(&confine);
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_ROW;
        CPoint origin;
        if (!GetCellOrigin(m_LeftClickDownCell.row, 0, &origin)) return;
        if (point.y - origin.y < m_nResizeCaptureRange && m_LeftClickDownCell.row > 0) {
            --m_LeftClickDownCell.row;
            GetCellOrigin(m_LeftClickDownCell.row, 0, &origin);
        }
        if (!m_bHiddenRowUnhide) {
            while (m_LeftClickDownCell.row > 0 && GetRowHeight(m_LeftClickDownCell.row) == 0) --m_LeftClickDownCell.row;
            if (GetRowHeight(m_LeftClickDownCell.row) == 0) return;
            GetCellOrigin(m_LeftClickDownCell.row, 0, &origin);
        }
        InvertLine(this, CRect(client.left, point.y, client.right, point.y + 2));
        CRect confine(client.left, origin.y + 1, client.right, origin.y + client.Height() - GetFixedRowHeight() + 1);
        ClientToScreen(&confine);
        ClipCursor(&confine);
    } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(GVN_SELCHANGING));
        m_PrevSelectedCellMap.clear();
        // With Ctrl the current selection is saved, so cells picked earlier stay known apart from
        // those of this drag; otherwise the saved map stays empty.
        if (flags & MK_CONTROL) m_PrevSelectedCellMap = m_SelectedCellMap;
        if (m_LeftClickDownCell.row < m_nFixedRows) {
            OnFixedRowClick(m_LeftClickDownCell);
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            OnFixedColumnClick(m_LeftClickDownCell);
        } else {
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_LeftClickDownCell);
            m_nTimerID = SetTimer(kSelectTimer, static_cast<UINT>(m_nTimerInterval));
        }
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // Points outside the client area are dropped without updating m_LastMousePoint, so it still
    // names the place of the drawn guide line.
    if (!client.PtInRect(point) && m_MouseMode != MOUSE_DRAGGING) return;

    if ((flags & MK_LBUTTON) && m_MouseMode != MOUSE_NOTHING && IsValid(m_LeftClickDownCell)) {
        switch (m_MouseMode) {
        case MOUSE_SELECT_ALL:
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            const CCellID cell = GetCellFromPt(point);
            if (!IsValid(cell)) return;
            if (cell != m_idCurrentCell) {
                OnSelecting(cell);
                const bool nonFixed = cell.row >= m_nFixedRows && cell.col >= m_nFixedCols;
                // The focus follows into header cells only in column or row selection, and not
                // into row 0.
                if ((nonFixed || m_MouseMode == MOUSE_SELECT_COL || m_MouseMode == MOUSE_SELECT_ROW) && cell.row != 0)
                    ChangeFocus(cell);
            }
            break;
        }
        case MOUSE_SIZING_ROW:
            // The first call erases the line at the last point, the second draws it at the new
            // one. If both points are equal, the inversions cancel and the line stays.
            InvertLine(this, CRect(client.left, m_LastMousePoint.y, client.right, m_LastMousePoint.y + 2));
            InvertLine(this, CRect(client.left, point.y, client.right, point.y + 2));
            break;
        case MOUSE_SIZING_COL:
            InvertLine(this, CRect(m_LastMousePoint.x, client.top, m_LastMousePoint.x + 2, client.bottom));
            InvertLine(this, CRect(point.x, client.top, point.x + 2, client.bottom));
            break;
        case MOUSE_PREPARE_EDIT:
        case MOUSE_PREPARE_DRAG:
            // A move before the release turns a prepared edit into a click: OnLButtonUp then takes
            // the MOUSE_PREPARE_DRAG branch and opens no editor.
            m_MouseMode = MOUSE_PREPARE_DRAG;
            break;
        default:
            break;
        }
    } else {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
                SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
                SetCursor(LoadCursor(nullptr, IDC_SIZENS));
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        } else if (m_MouseMode != MOUSE_NOTHING) {
            // Away from the borders a leftover mode is dropped, including a selecting or sizing
            // mode whose button is no longer down.
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            m_MouseMode = MOUSE_NOTHING;
        }
        if (m_MouseMode == MOUSE_NOTHING) {
            const CCellID id = GetCellFromPt(point);
            if (CGridCellBase* cell = GetCell(id.row, id.col)) {
                cell->OnMouseOver();
                CRect rect, tipRect;
                if (m_bTitleTips && !(flags & MK_RBUTTON) && *cell->GetTipText() && !cell->IsEditing() &&
                    GetCellRect(id.row, id.col, &rect)) {
                    tipRect = rect;
                    if (cell->GetTipTextRect(&tipRect))
                        m_TitleTip.Show(tipRect, cell->GetTipText(), 0, &rect, cell->GetFont(), m_crTTipTextClr,
                                        m_crTTipBackClr);
                }
            }
        }
    }
    m_LastMousePoint = point;
}

// Scrolls toward the side the cursor has left by sending the grid an arrow key, then extends the
// selection to the cell at that edge. It reads the cursor itself, since a resting mouse sends no
// moves.
void CGridCtrl::OnTimer(UINT_PTR id) {
    if (id != kSelectTimer) return;
    CPoint point, origin;
    if (!GetCursorPos(&origin)) return;
    ScreenToClient(&origin);
    CRect client;
    GetClientRect(&client);
    point = origin;
    if (point.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        // The point is pulled back to the edge before the hit test: in a 400 by 300 client area,
        // (420, 320) becomes (400, 300).
        point.x = std::clamp<int>(point.x, 0, client.right);
        point.y = client.bottom;
        OnSelecting(GetCellFromPt(point));
    } else if (point.y < GetFixedRowHeight()) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        point.x = std::clamp<int>(point.x, 0, client.right);
        point.y = GetFixedRowHeight() + 1;
        OnSelecting(GetCellFromPt(point));
    }
    // Starts again from the unclamped position, or a diagonal overshoot would lose its horizontal
    // part. In the example above, the right arrow follows the down arrow in the same tick.
    point = origin;
    if (point.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        point.y = std::clamp<int>(point.y, 0, client.bottom);
        point.x = client.right;
        OnSelecting(GetCellFromPt(point));
    } else if (point.x < GetFixedColumnWidth()) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        point.y = std::clamp<int>(point.y, 0, client.bottom);
        point.x = GetFixedColumnWidth() + 1;
        OnSelecting(GetCellFromPt(point));
    }
}

// Completes the mode chosen at the press. Cursor clip, capture and timer are released first,
// before cell handlers and notifications run.
void CGridCtrl::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    m_bLMouseButtonDown = FALSE;
    ClipCursor(nullptr);
    if (GetCapture() == this) {
        ReleaseCapture();
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    CRect client;
    GetClientRect(&client);
    // For a resize this is the column or row that OnLButtonDown settled on, which may differ from
    // the one under the press.
    const CCellID pressed = m_LeftClickDownCell;
    switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point), VK_LBUTTON);
        break;
    case MOUSE_PREPARE_DRAG:
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point));
        SendMessageToParent(pressed.row, pressed.col, static_cast<int>(NM_CLICK));
        // The press left the selection alone, so it is reset only now, between the changing and
        // the changed notification.
        SendMessageToParent(pressed.row, pressed.col, static_cast<int>(GVN_SELCHANGING));
        ResetSelectedRange();
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(GVN_SELCHANGED));
        break;
    case MOUSE_SIZING_COL: {
        InvertLine(this, CRect(m_LastMousePoint.x, client.top, m_LastMousePoint.x + 2, client.bottom));
        CPoint origin;
        // A release at the press point counts as no resize. For a column at 100, a release at 180
        // gives a width of 80; the lower bound is 0 where hiding is allowed, otherwise 1.
        if (point != m_LeftClickDownPoint && (point.x != 0 || point.y != 0) && GetCellOrigin(0, pressed.col, &origin)) {
            SetColumnWidth(pressed.col, std::max<int>(point.x - origin.x, m_bAllowColHide ? 0 : 1));
            ResetScrollBars();
            Invalidate();
        }
        break;
    }
    case MOUSE_SIZING_ROW: {
        InvertLine(this, CRect(client.left, m_LastMousePoint.y, client.right, m_LastMousePoint.y + 2));
        CPoint origin;
        if (point != m_LeftClickDownPoint && (point.x != 0 || point.y != 0) && GetCellOrigin(pressed.row, 0, &origin)) {
            SetRowHeight(pressed.row, std::max<int>(point.y - origin.y, m_bAllowRowHide ? 0 : 1));
            ResetScrollBars();
            Invalidate();
        }
        break;
    }
    default:
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(GVN_SELCHANGED));
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point));
        SendMessageToParent(pressed.row, pressed.col, static_cast<int>(NM_CLICK));
        break;
    }
    m_MouseMode = MOUSE_NOTHING;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (IsValid(pressed)) {
        // To its owner the grid also looks like a clicked button; posting lets this handler finish
        // before the owner reacts.
        if (CWnd* owner = GetOwner())
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

// Windows sends a press and a release before the double click, and that release reset the mode. A
// divider mode here therefore comes from a mouse move in between.
void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    MouseTrace("CGridCtrl::OnLButtonDblClk\n");
    CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell)) {
        CWnd::OnLButtonDblClk(flags, point);
        return;
    }
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        CPoint origin;
        GetCellOrigin(cell.row, cell.col, &origin);
        int col = cell.col;
        if (point.x - origin.x < m_nResizeCaptureRange) --col;
        while (col > 0 && GetColumnWidth(col) == 0) --col;
        // A hit on the left edge of column 0 gives -1, and the search for a visible column may end
        // on a hidden column 0; neither is resized.
        if (col >= 0 && GetColumnWidth(col) > 0) {
            AutoSizeColumn(col, m_nAutoSizeColumnStyle, TRUE);
            Invalidate();
        }
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        CPoint origin;
        GetCellOrigin(cell.row, cell.col, &origin);
        int row = cell.row;
        if (point.y - origin.y < m_nResizeCaptureRange) --row;
        while (row > 0 && GetRowHeight(row) == 0) --row;
        if (row >= 0 && GetRowHeight(row) > 0) {
            AutoSizeRow(row, TRUE);
            Invalidate();
        }
    } else if (m_MouseMode == MOUSE_NOTHING) {
        const CPoint relative = GetPointClicked(cell.row, cell.col, point);
        const BOOL inText = InTextArea(cell, point);
        // Editing starts only on the text of a data cell, while the double click is also reported
        // for header cells.
        if (cell.row >= m_nFixedRows && IsValid(m_LeftClickDownCell) && cell.col >= m_nFixedCols && inText) {
            OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
        } else if (m_bListMode && IsValid(cell) && cell.row >= m_nFixedRows && cell.col >= m_nFixedCols && inText) {
            OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
        }
        if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnDblClick(relative);
        SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_DBLCLK));
        MouseTrace("CGridCtrl::SendMessageToParent\n");
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
    CWnd::OnRButtonUp(flags, point);
    m_bRMouseButtonDown = FALSE;
    const CCellID cell = GetCellFromPt(point);
    EndEditing();
    if (IsValid(cell)) {
        ChangeFocus(CCellID(-1, -1));
        // Header hits move to the nearest data cell: with one fixed row and column, (0, 3) becomes
        // (1, 3). The notification still names the cell really clicked.
        SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
        if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnRClick(GetPointClicked(cell.row, cell.col, point));
        SendMessageToParent(cell.row, cell.col, static_cast<int>(NM_RCLICK));
    } else {
        SendMessageToParent(-1, -1, static_cast<int>(NM_RCLICK));
    }
}

// Windows asks for the cursor as the mouse moves, so the divider modes must answer here too, or
// the cell would replace the sizing cursor.
BOOL CGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (hitTest != static_cast<UINT>(HTCLIENT)) return CWnd::OnSetCursor(wnd, hitTest, message);
    switch (m_MouseMode) {
    case MOUSE_OVER_ROW_DIVIDE: SetCursor(LoadCursor(nullptr, IDC_SIZENS)); return TRUE;
    case MOUSE_OVER_COL_DIVIDE: SetCursor(LoadCursor(nullptr, IDC_SIZEWE)); return TRUE;
    case MOUSE_DRAGGING: return TRUE;
    default: break;
    }
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    const CCellID id = GetCellFromPt(point);
    if (CGridCellBase* cell = GetCell(id.row, id.col)) return cell->OnSetCursor();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// Also runs when OnLButtonUp releases the capture. If another window takes it in mid-drag, this is
// what stops the timer.
void CGridCtrl::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) {
        if (m_nTimerID) {
            KillTimer(m_nTimerID);
            m_nTimerID = 0;
        }
        if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
    }
    CWnd::OnCaptureChanged(wnd);
}

// In a dialog these keys would otherwise serve navigation. Tab is claimed only without Ctrl, so
// Ctrl+Tab stays with the dialog.
UINT CGridCtrl::OnGetDlgCode() {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (m_bHandleTabKey && !KeyHeld(VK_CONTROL)) code |= DLGC_WANTTAB;
    return code;
}
