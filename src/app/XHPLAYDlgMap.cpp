#include "app/XHPLAYDlg.h"

void CXHPLAYDlg::ForwardGpsToMap(const _GpsValEntry&) {}

void CXHPLAYDlg::SetMapProvider(int provider) { m_nMapProvider = provider; }
