/*
 * Passes drag-and-drop events on to one registered grid, and only when the event's window is that
 * grid's window. Register keeps a pointer it does not own, Revoke clears it, and IsGrid guards
 * each event in between.
 */
#include "controls/GridDropTarget.h"

#include "controls/GridCtrl.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(DropTrace, "griddrop")

BOOL CGridDropTarget::Register(CGridCtrl* grid) {
    // The grid must already have its window, and a second Register fails until Revoke has run.
    if (m_bRegistered || !grid || !grid->GetSafeHwnd()) return FALSE;
    m_pGridCtrl = grid;
    m_bRegistered = TRUE;
    return TRUE;
}

void CGridDropTarget::Revoke() {
    m_bRegistered = FALSE;
    m_pGridCtrl = nullptr;
}

bool CGridDropTarget::IsGrid(HWND wnd) const {
    // A null wnd is refused first, since it would equal the null handle of a grid without a
    // window.
    return m_bRegistered && m_pGridCtrl && wnd && wnd == m_pGridCtrl->GetSafeHwnd();
}

DWORD CGridDropTarget::OnDragEnter(HWND wnd, const std::string* text, DWORD keyState, CPoint point) {
    DropTrace("In CGridDropTarget::OnDragEnter\n");
    return IsGrid(wnd) ? m_pGridCtrl->OnDragEnter(text, keyState, point) : DROPEFFECT_NONE;
}

DWORD CGridDropTarget::OnDragOver(HWND wnd, const std::string* text, DWORD keyState, CPoint point) {
    return IsGrid(wnd) ? m_pGridCtrl->OnDragOver(text, keyState, point) : DROPEFFECT_NONE;
}

BOOL CGridDropTarget::OnDrop(HWND wnd, const std::string* text, DWORD effect, CPoint point) {
    DropTrace("In CGridDropTarget::OnDrop\n");
    return IsGrid(wnd) ? m_pGridCtrl->OnDrop(text, effect, point) : FALSE;
}

void CGridDropTarget::OnDragLeave(HWND wnd) {
    DropTrace("In CGridDropTarget::OnDragLeave\n");
    if (IsGrid(wnd)) m_pGridCtrl->OnDragLeave();
}

DWORD CGridDropTarget::OnDragScroll(HWND wnd, DWORD keyState, CPoint) {
    if (!IsGrid(wnd)) return DROPEFFECT_NONE;
    // The grid is not asked here: Ctrl alone decides between copy and move.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
