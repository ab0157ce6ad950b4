#include "controls/LabelHyperLink.h"

#include "platform/gui/shell/Shell.h"

CLabelHyperLink::CLabelHyperLink() : m_crBack(GetSysColor(COLOR_BTNFACE)) { m_brBack.CreateSolidBrush(m_crBack); }

BEGIN_MESSAGE_MAP(CLabelHyperLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CLabelHyperLink::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    CStatic::PreSubclassWindow();
}

HBRUSH CLabelHyperLink::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(m_crText);
    dc->SetBkColor(m_crBack);
    return m_brBack;
}

void CLabelHyperLink::OnClicked() {
    // The URL is handed over as one argument, never through a command line;
    // an empty URL is refused by the shell layer.
    ::platform::ShellExecute(nullptr, "open", m_strURL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
