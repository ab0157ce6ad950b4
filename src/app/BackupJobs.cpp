/*
 * Turns the rows checked in the recording-choice dialog into job entries. BackupModeOf reads the
 * host's flags, BackupRowsFor picks the clips that mode offers, and the checked flags, matched to
 * those rows by position, feed BackupEstimateText and BuildBackupJobs. Rows hold clip indices, so
 * they stay valid only while the host's clip list is unchanged. BuildBackupJobs also alters the
 * host: its job block, its reselect index and, for unlock, the clips' lock flags.
 */
#include "app/BackupJobs.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/TextConversion.h"

namespace {

constexpr size_t kMaxRows = 1000;
// Counted in UTF-16 units, including the terminating zero.
constexpr size_t kNameCapacity = sizeof(GroupJobEntry::outputName) / sizeof(char16_t);

int FirstClipOfGroup(BackupHost& host, int group) {
    // LastClipIndex is inclusive, so -1 means an empty list and the loop does not run.
    for (int i = 0; i <= host.LastClipIndex(); ++i)
        if (host.Clip(i).groupIndex == group) return i;
    return -1;
}

}  // namespace

void SetJobOutputName(GroupJobEntry& entry, const std::string& text) {
    const std::u16string name = platform::Utf8ToUtf16(text);
    size_t out = std::min(name.size(), kNameCapacity - 1);
    // Never keep the first half of a surrogate pair without its second.
    if (out > 0 && out < name.size() && name[out - 1] >= 0xD800 && name[out - 1] < 0xDC00) --out;
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(out), entry.outputName);
    entry.outputName[out] = 0;
}

BackupMode BackupModeOf(const BackupHost& host) {
    if (host.RepairFlag()) return BackupMode::Repair;
    if (host.DeleteFlag()) return BackupMode::Delete;
    if (host.UnlockFlag()) return BackupMode::Unlock;
    if (host.KmlFlag()) return BackupMode::Kml;
    return BackupMode::Backup;
}

std::vector<BackupRow> BackupRowsFor(BackupHost& host, BackupMode mode) {
    std::vector<BackupRow> rows;
    const int focus = host.ListFocusRow();
    for (int i = 0; i <= host.LastClipIndex() && rows.size() < kMaxRows; ++i) {
        const ClipRecord& c = host.Clip(i);
        if (mode == BackupMode::Repair) {
            // Repair ignores the focus row and carries seconds, not MiB, in the size field.
            if (c.damaged == 1) rows.push_back({i, c.length});
        } else if (c.groupIndex == focus && (mode != BackupMode::Unlock || ClipIsLocked(c))) {
            rows.push_back({i, static_cast<double>(c.sizeMiB)});
        }
    }
    return rows;
}

std::string BackupRowLabel(BackupHost& host, BackupMode mode, int focusRow, int rowNumber, int clip) {
    char text[32];
    if (mode == BackupMode::Repair)
        std::snprintf(text, sizeof text, "%d", host.Clip(clip).groupIndex + 1);
    else
        std::snprintf(text, sizeof text, "G%d-%d", focusRow + 1, rowNumber);
    return text;
}

int BuildBackupJobs(BackupHost& host, BackupMode mode, const std::vector<BackupRow>& rows,
                    const std::vector<bool>& checked, int64_t* progressStep) {
    std::vector<GroupJobEntry>& entries = host.JobEntries();
    // Each checked row adds at most one entry, so rows.size() is enough; entries past the returned
    // count stay zeroed.
    entries.assign(rows.size(), GroupJobEntry{});
    *progressStep = 0;
    if (FirstClipOfGroup(host, host.ListFocusRow()) < 0 && mode != BackupMode::Repair) return 0;
    const int reselect = host.ClipToReselect();
    int corrections = 0;
    int k = 0;
    for (size_t i = 0; i < rows.size() && i < checked.size(); ++i) {
        if (!checked[i]) continue;
        // Each row names its own clip, so a repair entry names the damaged
        // recording itself.
        const int c = rows[i].clip;
        ClipRecord& clip = host.Clip(c);
        // Each checked clip at or before the reselect index lowers it by one: with index 5 and
        // clips 2, 3 and 7 checked it becomes 3.
        if (c <= reselect) ++corrections;
        if (mode == BackupMode::Unlock) clip.lockFlags = 0;
        *progressStep += clip.continuousEnd - clip.continuousStart;
        // A clip that directly follows the last entry's run extends it, so clips 4, 5 and 7 give
        // one entry of two files from 4 and one of a single file at 7. This relies on rows in
        // ascending clip order. The merged entry keeps the name and lock-map index of its first
        // clip.
        if (mode != BackupMode::Repair && k > 0 &&
            entries[static_cast<size_t>(k - 1)].firstListIndex + entries[static_cast<size_t>(k - 1)].fileCount ==
                static_cast<uint32_t>(c)) {
            ++entries[static_cast<size_t>(k - 1)].fileCount;
            continue;
        }
        GroupJobEntry& entry = entries[static_cast<size_t>(k)];
        entry.lockMapIndex = clip.fileIndex;
        if (mode == BackupMode::Repair) entry.repairLastIndex = static_cast<uint32_t>(c);
        entry.firstListIndex = static_cast<uint32_t>(c);
        entry.fileCount = 1;
        SetJobOutputName(entry, host.BackupFolder() + ClipTimeText(clip.start, "F%Y-%m-%d-%H-%M-%S"));
        ++k;
    }
    host.SetClipToReselect(reselect - corrections);
    return k;
}

std::string BackupEstimateText(BackupMode mode, const std::vector<BackupRow>& rows, const std::vector<bool>& checked) {
    double sum = 0;
    bool any = false;
    for (size_t i = 0; i < rows.size() && i < checked.size(); ++i) {
        if (!checked[i]) continue;
        any = true;
        if (mode == BackupMode::Repair) {
            // Repair sizes are seconds, so -1 marks the sum as unusable for a MB text.
            sum = -1;
            break;
        }
        sum += rows[i].size;
    }
    if (sum > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%d  MB", static_cast<int>(sum));
        return text;
    }
    if (sum < 0 || !any) return "?   MB";
    return "1  MB";
}
