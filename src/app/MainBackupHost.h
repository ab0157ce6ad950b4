#pragma once
// The main window as the backup dialog sees it: its mode flags, clip
// records, list focus and job block, and the jobs it starts.

#include "app/BackupHost.h"

class CXHPLAYDlg;

class MainBackupHost : public BackupHost {
public:
    explicit MainBackupHost(CXHPLAYDlg& window) : m_window(window) {}

    bool RepairFlag() const override;
    bool DeleteFlag() const override;
    bool UnlockFlag() const override;
    bool KmlFlag() const override;
    void ClearDeleteUnlockKmlFlags() override;
    int ListFocusRow() const override;
    int LastClipIndex() const override;
    ClipRecord& Clip(int index) override;
    int ClipToReselect() const override;
    void SetClipToReselect(int index) override;
    std::string BackupFolder() const override;
    const std::vector<GpsLogEntry>& GpsLog() const override;
    std::vector<GroupJobEntry>& JobEntries() override;
    void SetProgressStep(int64_t step) override;
    bool StartGroupJob(bool unlock, int entryCount, int64_t progressStep) override;
    void ExportGpsLogKml(const std::vector<GpsLogEntry>& entries) override;

private:
    CXHPLAYDlg& m_window;
};
