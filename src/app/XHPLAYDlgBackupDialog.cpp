// SAVE, KML, DELETE, UNLOCK and REPAIR with no group checked: the backup
// dialog offers single recordings and starts the job here; it also exports
// the card's GPS log.
#include <algorithm>

#include "app/BackupDlg.h"
#include "app/MainBackupHost.h"
#include "app/XHPLAYDlg.h"
#include "platform/base/TextConversion.h"
#include "media/engine/PlayerInterface.h"

namespace {

double Reciprocal(double total) { return 1.0 / std::max(total, 1.0); }

}  // namespace

void CXHPLAYDlg::RunBackupDialog(BackupMode mode) {
    m_dialogMode = mode;
    MainBackupHost host(*this);
    {
        CBackUpDlg dialog(host, this);
        dialog.DoModal();
    }
    Invalidate(TRUE);
}

BOOL CXHPLAYDlg::StartGroupJob(bool, int count, double seconds) {
    if (count < 1 || static_cast<size_t>(count) > m_jobEntries.size()) return FALSE;
    const BackupMode mode = m_bRepairFlag ? BackupMode::Repair : m_dialogMode;
    double step = 0;
    switch (mode) {
    case BackupMode::Repair:
    case BackupMode::Kml: step = Reciprocal(2.0 * count); break;
    case BackupMode::Delete:
    case BackupMode::Unlock: step = Reciprocal(m_jobEntries.front().fileCount); break;
    case BackupMode::Backup: step = Reciprocal(seconds); break;
    }
    PlayerStopJob(m_controllers[0]);
    LaunchGroupJob(mode, count, step);
    return TRUE;
}

void CXHPLAYDlg::ExportGpsLogKml(const std::vector<GpsLogEntry>&) {
    // The job writes the card's whole log; no entry is chosen apart.
    PlayerKmlGpsLog(platform::Utf8ToUtf16(BackupFolderPrefix()), {});
}
