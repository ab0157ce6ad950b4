#include "app/XHPLAYDlg.h"

void CXHPLAYDlg::ShowGpsPanel(int show) {
    m_nGpsPanelShown = show;
    m_nGpsInfoFlag = show;
}
