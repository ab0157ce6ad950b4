#include "controls/MainDlgLink.h"

namespace {
// Windows run on the user-interface thread only, so no lock.
CMainDlgLink* g_mainDlg = nullptr;
}  // namespace

CMainDlgLink* GetMainDlg() { return g_mainDlg; }
void SetMainDlg(CMainDlgLink* mainDlg) { g_mainDlg = mainDlg; }
