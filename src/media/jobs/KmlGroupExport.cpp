/*
 * Writes a group's KML in two passes over the same list entries: first the line through its
 * positions, then a stamped point with its speed for each 'A' record. ForEachRecord opens an
 * entry, hands its GPS records to the visitor and releases it again; KmlPosition picks the
 * decoding by status. The list's lock is held across both passes.
 */
#include "media/jobs/KmlGroupExport.h"

#include <cstring>

#include "media/jobs/KmlWriter.h"
#include "media/playback/GpsDecode.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceKml, "CSourceBoxCtx")

bool KmlPosition(const CardGpsRecord& r, double& longitude, double& latitude) {
    if (r.status == 'A') {
        longitude = NmeaToDegrees(r.lonInt, r.lonFrac, r.lonDigits, r.lonHemisphere);
        latitude = NmeaToDegrees(r.latInt, r.latFrac, r.latDigits, r.latHemisphere);
        return true;
    }
    if (r.status == 'B') {
        longitude = GpsFieldValue(r.lonInt, r.lonFrac, r.lonDigits);
        latitude = GpsFieldValue(r.latInt, r.latFrac, r.latDigits);
        return true;
    }
    return false;
}

namespace {

// One pass over the group's entries; false when `running` ended it.
bool ForEachRecord(ListFileSource& list, uint32_t first, uint32_t count, const std::function<bool()>& running,
                   const std::function<void(const CardGpsRecord&)>& visit) {
    for (uint32_t i = 0; i < count; ++i) {
        XHAVICodecInstance* sideData = list.OpenListFile(size_t(first) + i);
        // An entry that does not open is traced and skipped; the pass goes on with the next.
        if (!sideData) {
            TraceKml("CSourceBoxCtx::KMLByGroup - codec==NULL , index = %d \n", int(first + i));
        } else {
            uint32_t size = 0;
            uint8_t* data = sideData->ReadGpsData(&size);
            // The division drops an incomplete record at the end of the data, and null data skips
            // the loop.
            for (uint32_t k = 0; data && k < size / sizeof(CardGpsRecord); ++k) {
                CardGpsRecord record;
                std::memcpy(&record, data + size_t(k) * sizeof record, sizeof record);
                visit(record);
            }
            // The data goes back to the codec that supplied it, so this must come before the codec
            // is released.
            if (data) sideData->FreeData(data);
            list.ReleaseListFile(sideData);
        }
        if (!running()) {
            TraceKml("CSourceBoxCtx::KMLByGroup - !m_running 4\n");
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteGroupKml(const std::string& path, const std::string& groupName, ListFileSource& list, uint32_t first,
                   uint32_t count, const std::function<bool()>& running) {
    KmlWriter kml;
    if (!kml.Create(path)) return false;
    // Taken only after the file was created, and held until the function returns.
    platform::CriticalSectionLock lock(list.ListFileLock());
    kml.Head();
    kml.TrackStart(groupName);
    // The result is ignored on purpose of the format: after a stop the closing tags are still
    // written, and the second pass ends after one entry if running still says no.
    ForEachRecord(list, first, count, running, [&](const CardGpsRecord& r) {
        double longitude = 0, latitude = 0;
        if (KmlPosition(r, longitude, latitude)) kml.Coordinate(longitude, latitude);
    });
    kml.TrackEnd();
    kml.FolderEnd();
    ForEachRecord(list, first, count, running, [&](const CardGpsRecord& r) {
        double longitude = 0, latitude = 0;
        if (!KmlPosition(r, longitude, latitude)) return;
        if (r.status == 'A')
            kml.Point(r.time, longitude, latitude, KnotsToKmh(r.speedInt, r.speedFrac, r.speedDigits));
        else
            kml.Coordinate(longitude, latitude);
    });
    kml.DocumentEnd();
    return kml.Close();
}
