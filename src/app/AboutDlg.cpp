/*
 * Fills in the About box's caption, version, maker and button texts when it opens, and rewrites
 * part of the caption.
 */
#include "app/AboutDlg.h"

#include "card/LangString.h"

namespace {

constexpr uint32_t kTextAboutCaption = 411;
constexpr uint32_t kTextOk = 128;
constexpr const char* kVersionLine = "VE Rerezi Version 5.80 Release";
constexpr const char* kMakerLine = "Player and card tool for car video recorders";

}  // namespace

std::string AboutCaption(std::string text) {
    // The search resumes two characters on, just past the inserted "KT", so replaced text is not
    // scanned again.
    for (size_t at = text.find("OVL"); at != std::string::npos; at = text.find("OVL", at + 2))
        text.replace(at, 3, "KT");
    return text;
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(AboutCaption(LoadLangString(kTextAboutCaption)));
    SetDlgItemText(m_hWnd, IDC_ABOUT_VERSION, kVersionLine);
    SetDlgItemText(m_hWnd, IDC_ABOUT_MAKER, kMakerLine);
    SetDlgItemText(m_hWnd, IDOK, LoadLangString(kTextOk).c_str());
    // A template without one of these controls is accepted.
    for (int id : {IDC_ABOUT_HIDDEN_1, IDC_ABOUT_HIDDEN_2})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    return TRUE;
}
