#include "app/XHPLAYDlg.h"

void CXHPLAYDlg::ForwardGpsToMap(const _GpsValEntry&) {}
