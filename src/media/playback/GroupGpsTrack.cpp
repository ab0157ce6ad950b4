/*
 * Reads the GPS block of each entry in an index range and gathers the decoded points in one
 * vector. The list lock is held for the whole run, and entries that cannot be opened are traced
 * and skipped.
 */
#include "media/playback/GroupGpsTrack.h"

#include "media/playback/GpsDecode.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceGroupGps, "MediaPlayCtrl")

std::vector<_GpsValEntry> CollectGroupGps(ListFileSource& list, uint32_t first, uint32_t count) {
    std::vector<_GpsValEntry> points;
    platform::CriticalSectionLock lock(list.ListFileLock());
    _GpsValEntry working = {};
    XHAVICodecInstance* opened = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        XHAVICodecInstance* sideData = list.OpenListFile(size_t(first) + i);
        if (!sideData) {
            TraceGroupGps("CSourceBoxCtx::KMLByGroup - codec==NULL , index = %d \n", int(i));
            continue;
        }
        opened = sideData;
        uint32_t size = 0;
        uint8_t* data = sideData->ReadGpsData(&size);
        AppendGpsPoints(data, size, working, points);
        if (data) sideData->FreeData(data);
    }
    // One release after the loop closes the shared list codec; it is skipped when no entry opened.
    if (opened) list.ReleaseListFile(opened);
    return points;
}
