/*
 * Answers questions about groups of clips by scanning the record array, and turns chosen groups
 * into job entries with a progress step. The helpers hold no state and search the array on each
 * call, so a group's clips need not lie next to each other. Only BuildGroupJobPlan writes to the
 * records. The step it returns is what AdvanceProgress adds up and ProgressPosition turns into a
 * bar position.
 */
#include "app/GroupJobPlan.h"

#include <algorithm>

#include "app/BackupJobs.h"

namespace {

template <class Each>
void ForGroupClips(const ClipRecord* records, int count, int group, Each each) {
    for (int i = 0; i < count; ++i)
        if (records[i].groupIndex == group) each(records[i]);
}

}  // namespace

int FirstClipOfGroup(const ClipRecord* records, int count, int group) {
    for (int i = 0; i < count; ++i)
        if (records[i].groupIndex == group) return i;
    return -1;
}

int ClipCountOfGroup(const ClipRecord* records, int count, int group) {
    int n = 0;
    ForGroupClips(records, count, group, [&](const ClipRecord&) { ++n; });
    return n;
}

int64_t GroupSeconds(const ClipRecord* records, int count, int group) {
    int64_t seconds = 0;
    // A clip without frames has no continuous end; it adds nothing.
    ForGroupClips(records, count, group,
                  [&](const ClipRecord& c) { seconds += std::max<int64_t>(c.continuousEnd - c.continuousStart, 0); });
    return seconds;
}

bool GroupIsDamaged(const ClipRecord* records, int count, int group) {
    bool damaged = false;
    ForGroupClips(records, count, group, [&](const ClipRecord& c) { damaged = damaged || c.damaged != 0; });
    return damaged;
}

bool GroupHasLockedClip(const ClipRecord* records, int count, int group) {
    bool locked = false;
    ForGroupClips(records, count, group, [&](const ClipRecord& c) { locked = locked || ClipIsLocked(c); });
    return locked;
}

std::vector<int> GroupsForSave(const ClipRecord* records, int count, const std::vector<int>& checked, bool repair) {
    std::vector<int> kept;
    // A group without clips counts as undamaged and passes when repair is false; BuildGroupJobPlan
    // drops it later.
    for (int g : checked)
        if (GroupIsDamaged(records, count, g) == repair) kept.push_back(g);
    return kept;
}

GroupJobPlan BuildGroupJobPlan(BackupMode mode, ClipRecord* records, int count, const std::vector<int>& groups,
                               const std::string& folder) {
    GroupJobPlan plan;
    int64_t total = 0;
    for (int g : groups) {
        const int first = FirstClipOfGroup(records, count, g);
        if (first < 0) continue;
        GroupJobEntry entry{};
        entry.lockMapIndex = records[first].fileIndex;
        entry.firstListIndex = static_cast<uint32_t>(first);
        entry.fileCount = static_cast<uint32_t>(ClipCountOfGroup(records, count, g));
        SetJobOutputName(entry, folder + ClipTimeText(records[first].start, "G%Y-%m-%d-%H-%M-%S"));
        plan.entries.push_back(entry);
        // Delete counts files and the other modes seconds: 4 files give a step of 0.25, groups of
        // 30 and 90 seconds give 1/120.
        total += mode == BackupMode::Delete ? entry.fileCount : GroupSeconds(records, count, g);
        // The flags are cleared in the caller's records, so questions that depend on them have to
        // be asked before this call.
        if (mode == BackupMode::Delete || mode == BackupMode::Unlock)
            for (int i = 0; i < count; ++i)
                if (records[i].groupIndex == g) records[i].lockFlags = 0;
    }
    plan.progressStep = 1.0 / static_cast<double>(std::max<int64_t>(total, 1));
    return plan;
}

bool CheckedGroupsHoldLockedClip(const ClipRecord* records, int count, const std::vector<int>& checked) {
    return std::any_of(checked.begin(), checked.end(),
                       [&](int g) { return GroupHasLockedClip(records, count, g); });
}

int ClipToReselectAfterDelete(const ClipRecord* records, int count, int focusClip, const std::vector<int>& checked) {
    if (focusClip < 0 || focusClip >= count) return 0;
    const int own = records[focusClip].groupIndex;
    int clip = focusClip;
    // This relies on groups being numbered in list order. With groups of 2, 3 and 2 clips, focus 5
    // and group 0 checked, the result is 3. It can go below 0 when the focused group itself is
    // checked; ClampClip turns that into 0.
    for (int g : checked)
        if (g <= own) clip -= ClipCountOfGroup(records, count, g);
    return clip;
}

// An empty list is handled first because std::clamp needs its lower bound not to exceed the upper,
// and listed - 1 would be -1.
int ClampClip(int clip, int listed) { return listed < 1 ? 0 : std::clamp(clip, 0, listed - 1); }

double AdvanceProgress(double value, double step) { return std::clamp(value + step * 100.0, 0.0, 100.0); }

int ProgressPosition(double value) { return static_cast<int>(std::clamp(value, 0.0, 100.0)); }
