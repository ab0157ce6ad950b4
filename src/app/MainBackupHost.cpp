/*
 * Answers the backup dialog from the main window's own members and forwards the jobs to it. It
 * holds nothing but the window reference, so each answer is the window's present state. Delete,
 * unlock and KML are values of the single m_dialogMode, so at most one of these flags is true.
 */
#include "app/MainBackupHost.h"

#include "app/XHPLAYDlg.h"

// Kept apart from the dialog mode, so ClearDeleteUnlockKmlFlags does not touch it.
bool MainBackupHost::RepairFlag() const { return m_window.m_bRepairFlag != 0; }
bool MainBackupHost::DeleteFlag() const { return m_window.m_dialogMode == BackupMode::Delete; }
bool MainBackupHost::UnlockFlag() const { return m_window.m_dialogMode == BackupMode::Unlock; }
bool MainBackupHost::KmlFlag() const { return m_window.m_dialogMode == BackupMode::Kml; }
void MainBackupHost::ClearDeleteUnlockKmlFlags() { m_window.m_dialogMode = BackupMode::Backup; }
int MainBackupHost::ListFocusRow() const { return m_window.m_nListFocusRow; }
// Gives -1 when there are no clips.
int MainBackupHost::LastClipIndex() const { return m_window.m_records.ClipCount() - 1; }
// The index is not checked; it must lie between 0 and LastClipIndex().
ClipRecord& MainBackupHost::Clip(int index) { return m_window.m_records.MutableClips()[index]; }
int MainBackupHost::ClipToReselect() const { return m_window.m_nClipToReselect; }
void MainBackupHost::SetClipToReselect(int index) { m_window.m_nClipToReselect = index; }
std::string MainBackupHost::BackupFolder() const { return m_window.BackupFolderPrefix(); }
const std::vector<GpsLogEntry>& MainBackupHost::GpsLog() const { return m_window.m_gpsLog; }
std::vector<GroupJobEntry>& MainBackupHost::JobEntries() { return m_window.m_jobEntries; }
void MainBackupHost::SetProgressStep(int64_t step) { m_window.m_dProgressStep = static_cast<double>(step); }

bool MainBackupHost::StartGroupJob(bool unlock, int entryCount, int64_t progressStep) {
    return m_window.StartGroupJob(unlock, entryCount, static_cast<double>(progressStep)) != FALSE;
}

void MainBackupHost::ExportGpsLogKml(const std::vector<GpsLogEntry>& entries) { m_window.ExportGpsLogKml(entries); }
