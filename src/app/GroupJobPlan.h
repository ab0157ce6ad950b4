#pragma once
// The job entries for the groups checked in the main window's recording
// list, and the figures around them: which checked groups a SAVE or REPAIR
// takes, the DELETE questions, the clip to reselect after a delete and the
// progress bar's steps. Group state is read from the clip records only.

#include <string>
#include <vector>

#include "app/BackupHost.h"
#include "app/ClipRecord.h"

struct GroupJobPlan {
    std::vector<GroupJobEntry> entries;  // one per checked group, in list order
    double progressStep = 0;             // fraction of the bar per progress message
};

// Delete, unlock and repair write to the card; a card they ran on is
// listed again afterwards, whether they finished or failed.
inline bool JobChangesCard(BackupMode mode) {
    return mode == BackupMode::Delete || mode == BackupMode::Unlock || mode == BackupMode::Repair;
}

// The clips of one group (its list row) among records[0..count).
int FirstClipOfGroup(const ClipRecord* records, int count, int group);
int ClipCountOfGroup(const ClipRecord* records, int count, int group);
// Sum of continuous end minus continuous start over the group's clips
// that have frames.
int64_t GroupSeconds(const ClipRecord* records, int count, int group);
bool GroupIsDamaged(const ClipRecord* records, int count, int group);
bool GroupHasLockedClip(const ClipRecord* records, int count, int group);

// The checked groups a SAVE keeps: without repair the undamaged ones, with
// repair only the damaged ones.
std::vector<int> GroupsForSave(const ClipRecord* records, int count, const std::vector<int>& checked, bool repair);

// Entries for `groups` named folder + "G%Y-%m-%d-%H-%M-%S" of the group's
// start. Delete and unlock clear the lock flags of the groups' clips. The
// step is 1 / total seconds (delete: 1 / total clips), taking a total of 0
// as 1 so that no division by zero happens.
GroupJobPlan BuildGroupJobPlan(BackupMode mode, ClipRecord* records, int count, const std::vector<int>& groups,
                               const std::string& folder);

// DELETE of checked groups asks the lock question too when one of them holds
// a locked clip.
bool CheckedGroupsHoldLockedClip(const ClipRecord* records, int count, const std::vector<int>& checked);

// The clip that names the same recording once the checked groups are gone:
// `focusClip` lowered by the clips of every checked group up to its own.
int ClipToReselectAfterDelete(const ClipRecord* records, int count, int focusClip, const std::vector<int>& checked);
// Clamped to the listed clips 0..listed-1 (0 when none).
int ClampClip(int clip, int listed);

// The bar's value after one progress message, kept within 0..100, and the
// bar position of a value.
double AdvanceProgress(double value, double step);
int ProgressPosition(double value);
