/*
 * Runs template dialogs as C++ objects. DoModal and Create pass the object's address as the
 * creation parameter, and at WM_INITDIALOG DialogProc uses it to attach the object to the window.
 * From then on button clicks arrive in OnCommand, which turns OK and Cancel into OnOK and
 * OnCancel. UpdateData moves values between members and controls through DoDataExchange, its flag
 * giving the direction.
 */
#include "platform/gui/dialogs/AfxDialog.h"

#include "platform/gui/controls/Button.h"
#include "platform/gui/core/MessageQueue.h"

namespace platform {

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Every exchange runs through here, in both directions, so a control that is already attached
    // is left alone.
    if (!control.m_hWnd) control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    if (dx->m_bSaveAndValidate) value = GetDlgItemTextString(dx->m_pDlgWnd->m_hWnd, id);
    else SetDlgItemText(dx->m_pDlgWnd->m_hWnd, id, value.c_str());
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->m_bSaveAndValidate) value = static_cast<int>(IsDlgButtonChecked(dx->m_pDlgWnd->m_hWnd, id));
    else CheckDlgButton(dx->m_pDlgWnd->m_hWnd, id, static_cast<UINT>(value));
}

// The dialog's procedure until the object has taken the window over at
// WM_INITDIALOG; after that the object's map sees every message first.
INT_PTR CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_INITDIALOG) return FALSE;
    auto* self = reinterpret_cast<CDialog*>(lParam);
    if (!self || !self->SubclassWindow(hwnd)) return FALSE;
    return self->OnInitDialog();
}

INT_PTR CDialog::DoModal() {
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    return DialogBoxParam(nullptr, MAKEINTRESOURCE(m_nIDTemplate), parent, DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    return CreateDialogParam(nullptr, MAKEINTRESOURCE(templateId), parent ? parent->m_hWnd : nullptr, DialogProc,
                             reinterpret_cast<LPARAM>(this)) != nullptr;
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members before the dialog is shown. The TRUE below lets the
    // creation code put the focus on the first tab stop.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() {
    // The values are saved while the controls still exist, so the caller can read the members
    // after DoModal returns.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A command handled here never reaches OnOK or OnCancel.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        OnOK();
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

}  // namespace platform
