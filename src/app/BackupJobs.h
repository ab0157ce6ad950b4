#pragma once
// The job entries for the recordings checked in the recording-choice
// dialog, and its size estimate text.

#include <cstdint>
#include <string>
#include <vector>

#include "app/BackupHost.h"

// UTF-8 into the entry's zero-terminated UTF-16 name, cut at a whole
// character when it does not fit; broken sequences become U+FFFD.
void SetJobOutputName(GroupJobEntry& entry, const std::string& text);

// One offered row: the clip it stands for and its size figure (MiB, or
// seconds in repair mode).
struct BackupRow {
    int clip = 0;
    double size = 0;
};

// The rows the mode offers: the focus group's clips (unlock: its locked
// ones), or in repair mode the damaged clips of all groups.
std::vector<BackupRow> BackupRowsFor(BackupHost& host, BackupMode mode);

// Row labels: "%d" of the group number in repair mode, else "G%d-%d".
std::string BackupRowLabel(BackupHost& host, BackupMode mode, int focusRow, int rowNumber, int clip);

// Fills the host's job block from the checked rows (by row index) and
// returns the number of entries. Consecutive clips form one entry outside
// repair mode; unlock mode clears the clips' lock flags.
int BuildBackupJobs(BackupHost& host, BackupMode mode, const std::vector<BackupRow>& rows,
                    const std::vector<bool>& checked, int64_t* progressStep);

// "%d  MB" of a positive sum; "?   MB" for repair, or nothing checked;
// "1  MB" for a checked total of 0.
std::string BackupEstimateText(BackupMode mode, const std::vector<BackupRow>& rows, const std::vector<bool>& checked);
