/*
 * Carries one card job from the owner's request to its end on a worker thread. SetGroupJob stores
 * the request, Start scans the card unless its handle is open or the job needs none, and Run
 * passes the job code to the matching method and turns a false result into an error message for
 * the owner. Stop and Close end the job from outside; the handle is closed only once the body no
 * longer runs.
 */
#include "media/jobs/CSourceBoxCtx.h"

#include "media/engine/EngineMessages.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(WorkerTrace, "CSourceBoxCtx")

CSourceBoxCtx::CSourceBoxCtx(XHCtrl* controller, CardJobOwner& owner) : CSourceCtx(controller), m_jobOwner(owner) {}

CSourceBoxCtx::~CSourceBoxCtx() {
    Stop(10000);
    // The thread must be gone before the handle closes and the members it uses are destroyed.
    StopAndJoin();
    CloseDevice();
}

void CSourceBoxCtx::SetDevicePath(const std::string& volumePath) { m_volumePath = volumePath; }

void CSourceBoxCtx::SetGroupJob(GroupJobEntry* entries, int count, int jobCode) {
    if (HasThread()) return;
    // Only the pointer is kept: the entries must outlive the job, which may count them down in
    // place.
    m_jobEntries = entries;
    m_jobCount = count;
    m_jobCode = jobCode;
}

bool CSourceBoxCtx::Start() {
    if (HasThread()) return false;
    if (m_jobCode != AVI_EVENT_KML_BY_GROUP && !IsDeviceOpen()) {
        int error = 0;
        if (!OpenCardAndScan(&error)) {
            WorkerTrace("CSourceBoxCtx::Start - card scan failed (%d)\n", error);
            // The window waits for the job's end with its controls locked.
            if (JobReportsFailure(m_jobCode)) m_jobOwner.PostJobMessage(WM_JOB_ERROR, error ? error : kJobErrorCode);
            return false;
        }
    }
    // Stop empties m_scanned, so a restart on a handle that is still open keeps the earlier
    // working list.
    if (!m_scanned.empty()) m_working = m_scanned;
    return CSourceCtx::Start();
}

int CSourceBoxCtx::Stop(uint32_t ms) {
    const int stopped = CSourceCtx::Stop(ms);
    if (stopped == -1) return stopped;  // the body still runs and owns its job
    m_jobCode = 0;
    m_scanned.clear();
    return stopped;
}

void CSourceBoxCtx::Close() {
    // A job that outlived the wait keeps its handle; the next Close ends it.
    if (Stop(10000) == -1) return;
    CloseDevice();
}

void CSourceBoxCtx::Run() {
    // Jobs zero m_jobCode through ClearJob on their way out, so the check after RunJob needs this
    // copy.
    const int code = m_jobCode;
    WorkerTrace("CSourceBoxCtx: thread start...%s\n", JobCodeName(code));
    if (!RunJob(code) && JobReportsFailure(code)) m_jobOwner.PostJobMessage(WM_JOB_ERROR, kJobErrorCode);
    WorkerTrace("CSourceBoxCtx: thread quit!\n");
}

bool CSourceBoxCtx::RunJob(int code) {
    switch (code) {
    case AVI_EVENT_DELETE_BY_GROUP: return DeleteByGroup();
    case AVI_EVENT_UNLOCK_BY_GROUP: return UnlockByGroup();
    case AVI_EVENT_REPAIR:
    case AVI_EVENT_REPAIR_BY_GROUP: return RepairByGroup();
    case AVI_EVENT_RECORD_BY_GROUP: return BackupByGroup();
    case AVI_EVENT_KML_BY_GROUP: return KmlByGroup();
    case AVI_EVENT_KML_BY_GPSLOG: return KmlByGpsLog();
    default:
        ClearJob();
        return true;
    }
}

void CSourceBoxCtx::ClearJob() {
    m_jobCode = 0;
    m_jobCount = 0;
}

bool CSourceBoxCtx::ReadAt(uint64_t position, void* buffer, size_t bytes) {
    return SetDevicePointer64(position) && ReadDevice(buffer, bytes);
}

bool CSourceBoxCtx::WriteAt(uint64_t position, const void* buffer, size_t bytes) {
    return SetDevicePointer64(position) && WriteDevice(buffer, bytes);
}
