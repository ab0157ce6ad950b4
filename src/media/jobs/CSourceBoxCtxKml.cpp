// The KML jobs: one track file per chosen group, read through the play
// list, and the track file of the card's GPS log.
#include "card/QDiskSystem.h"
#include "media/engine/EngineMessages.h"
#include "media/jobs/CSourceBoxCtx.h"
#include "media/jobs/KmlGpsLogExport.h"
#include "media/jobs/KmlOutputPath.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(KmlJobTrace, "CSourceBoxCtx")

GroupKmlWriter* CSourceBoxCtx::GroupWriter(std::optional<PlayListKmlWriter>& own) {
    if (m_kmlWriter) return m_kmlWriter;
    ListFileSource* list = m_jobOwner.JobPlayList();
    if (!list) {
        KmlJobTrace("CSourceBoxCtx::KMLByGroup - player_inst==NULL");
        return nullptr;
    }
    return &own.emplace(*list, [this] { return bool(m_running); });
}

bool CSourceBoxCtx::WriteJobKml(GroupKmlWriter& writer, const GroupJobEntry& job) {
    std::string path;
    if (!JobKmlPath(job, ".kml", path)) {
        KmlJobTrace("CSourceBoxCtx::KMLByGroup - output name refused\n");
        return false;
    }
    if (!writer.WriteGroupKml(job, path)) {
        KmlJobTrace("CSourceBoxCtx::KMLByGroup - cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool CSourceBoxCtx::KmlByGroup() {
    std::optional<PlayListKmlWriter> own;
    GroupKmlWriter* writer = GroupWriter(own);
    if (!writer) {
        ClearJob();
        return false;
    }
    m_jobOwner.PostJobMessage(WM_JOB_PROGRESS, 0);
    for (int j = 0; j < m_jobCount; ++j) {
        // A file that cannot be written fails the job rather than leaving
        // the user with a missing track and a success message.
        if (!WriteJobKml(*writer, m_jobEntries[j])) {
            ClearJob();
            return false;
        }
        m_jobOwner.PostJobMessage(WM_JOB_PROGRESS, 0);
        if (!m_running) {
            KmlJobTrace("FATSaveByGroup - !m_running 5\n");
            break;
        }
    }
    ClearJob();
    m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
    return true;
}

bool CSourceBoxCtx::KmlByGpsLog() {
    std::string path;
    // The player interface hands its one record with a count of 0.
    const bool named = m_jobEntries && JobKmlPath(m_jobEntries[0], "Gps_Log.kml", path);
    ClearJob();
    if (!named) {
        KmlJobTrace("CSourceBoxCtx::KMLByGpsLog - output name refused\n");
        return false;
    }
    switch (WriteGpsLogKml(disk_inst, path)) {
    case GpsLogKmlResult::kWriteFailed:
        KmlJobTrace("CSourceBoxCtx::KMLByGpsLog - cannot write %s\n", path.c_str());
        return false;
    case GpsLogKmlResult::kNoLog:
        KmlJobTrace("CSourceBoxCtx::KMLByGpsLog - no GPS log on the card\n");
        break;
    case GpsLogKmlResult::kWritten: break;
    }
    m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
    return true;
}
