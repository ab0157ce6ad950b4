// The group jobs: one job code each, on the current controller.

#include <algorithm>

#include "media/engine/PlayerInterface.h"
#include "media/engine/PlayerInterfaceState.h"
#include "media/engine/XHCtrl.h"
#include "media/jobs/JobCodes.h"

namespace {

// A longer prefix is cut to this many UTF-16 units before it is copied into the job record.
constexpr size_t kPrefixChars = 253;

// Returns false when there is no current controller, and otherwise whatever BackupFATByGroup
// reports. True means the job has started, not that it has finished.
bool StartGroupJob(GroupJobEntry* entries, int count, int jobCode, int split) {
    XHCtrl* ctrl = PlayerCurrentCtrl();
    return ctrl && ctrl->BackupFATByGroup(entries, count, jobCode, split);
}

}  // namespace

bool PlayerBackupGroup(XHCtrl*, GroupJobEntry* entries, int count, int split) {
    return StartGroupJob(entries, count, AVI_EVENT_RECORD_BY_GROUP, split);
}

bool PlayerDeleteGroup(XHCtrl*, GroupJobEntry* entries, int count, int split) {
    return StartGroupJob(entries, count, AVI_EVENT_DELETE_BY_GROUP, split);
}

bool PlayerUnlockGroup(XHCtrl*, GroupJobEntry* entries, int count, int split) {
    return StartGroupJob(entries, count, AVI_EVENT_UNLOCK_BY_GROUP, split);
}

bool PlayerRepairGroup(XHCtrl*, GroupJobEntry* entries, int count, int split) {
    return StartGroupJob(entries, count, AVI_EVENT_REPAIR_BY_GROUP, split);
}

bool PlayerKmlGroup(XHCtrl*, GroupJobEntry* entries, int count, int split) {
    return StartGroupJob(entries, count, AVI_EVENT_KML_BY_GROUP, split);
}

bool PlayerKmlGpsLog(const std::u16string& prefix, const std::vector<GPSLOG_LIST>& list) {
    XHCtrl* ctrl = PlayerCurrentCtrl();
    if (!ctrl) return false;
    // The record outlives this call; a job still reading it ends first.
    ctrl->StopJob();
    GroupJobEntry& job = ThePlayerGlobals().gpsLogJob;
    // The reset clears what an earlier, longer prefix left behind. It has to come before the copy,
    // because copy_n writes no terminator of its own.
    job = GroupJobEntry{};
    const size_t n = std::min(prefix.size(), kPrefixChars);
    std::copy_n(prefix.begin(), n, job.outputName);
    // Copied after StopJob, like the record, so the caller's own vector may go once this returns.
    ctrl->GpsLogList() = list;
    // The entry count is 0 because the work comes from the GPS log list. An empty prefix leaves
    // outputName empty, and BackupFATByGroup then refuses the job.
    return ctrl->BackupFATByGroup(&job, 0, AVI_EVENT_KML_BY_GPSLOG, 0);
}
