#pragma once
// What the recording-choice dialog needs of the main window: its mode flags,
// its clip records and list focus, the job block it fills and the jobs it
// starts.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ClipRecord.h"
#include "media/engine/GroupJobEntry.h"

enum class BackupMode { Backup, Repair, Delete, Unlock, Kml };

// One entry of the card's GPS log offered for KML export.
struct GpsLogEntry {
    int64_t start = 0;
    int64_t end = 0;
};

class BackupHost {
public:
    virtual ~BackupHost() = default;
    virtual bool RepairFlag() const = 0;
    virtual bool DeleteFlag() const = 0;
    virtual bool UnlockFlag() const = 0;
    virtual bool KmlFlag() const = 0;
    // Left set for the job-finished handler when a job started.
    virtual void ClearDeleteUnlockKmlFlags() = 0;

    // The group row with the list focus; -1 when none.
    virtual int ListFocusRow() const = 0;
    virtual int LastClipIndex() const = 0;
    virtual ClipRecord& Clip(int index) = 0;
    virtual int ClipToReselect() const = 0;
    virtual void SetClipToReselect(int index) = 0;
    // Ends with a separator, or is empty.
    virtual std::string BackupFolder() const = 0;
    virtual const std::vector<GpsLogEntry>& GpsLog() const = 0;

    // The job block the started job reads; renewed by the dialog.
    virtual std::vector<GroupJobEntry>& JobEntries() = 0;
    virtual void SetProgressStep(int64_t step) = 0;
    virtual bool StartGroupJob(bool unlock, int entryCount, int64_t progressStep) = 0;
    virtual void ExportGpsLogKml(const std::vector<GpsLogEntry>& entries) = 0;
};

// The mode the flags choose, repair first.
BackupMode BackupModeOf(const BackupHost& host);
