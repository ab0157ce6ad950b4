#pragma once
// The side data of the file the media player opened last: its GPS points
// and cursor, its header and start time, its scaled G-sensor samples.
// Loaded at every file open on the thread that opens the file; the video
// sink reads the points on the playback thread, never at the same time.

#include <cstdint>
#include <memory>
#include <vector>

#include "media/avi/FrameDescriptor.h"
#include "media/avi/SideDataRecords.h"
#include "media/avi/XHAVICodecInstance.h"
#include "media/avi/XHAviHeader.h"
#include "media/playback/PlayerNotifyTarget.h"

class MediaSideData {
public:
    // owner: where WM_GSENSOR_INFO and WM_GSENSOR_SAMPLES go; null means
    // the media player has no owner and every load fails.
    explicit MediaSideData(PlayerNotifyTarget* owner);

    // 0, or -1 without an owner.
    int LoadGPS(XHAVICodecInstance* sideData);
    // 0, or -1 without an owner or when the sample memory cannot be had.
    int LoadGSensor(XHAVICodecInstance* sideData);
    // 0, or -1 when the file has no 36-byte header (start time 0).
    int ReadRecordTime(XHAVICodecInstance* sideData);
    // The file was closed: a window showing samples is told there are none.
    void FileClosed();

    std::vector<_GpsValEntry>& GpsPoints() { return m_gpsPoints; }
    size_t& GpsCursor() { return m_gpsCursor; }
    const XHAviHeader* Header() const { return m_header.get(); }
    int64_t StartTime() const { return m_startTime; }
    const GSensorBlockInfo& GSensorInfo() const { return m_gsensorInfo; }
    const uint8_t* GSensorSamples() const { return m_gsensorSamples.get(); }

private:
    void PostGSensorInfo();
    void PostGSensorSamples();

    PlayerNotifyTarget* m_owner;
    std::vector<_GpsValEntry> m_gpsPoints;
    size_t m_gpsCursor = 0;
    std::unique_ptr<XHAviHeader> m_header;
    int64_t m_startTime = 0;
    std::unique_ptr<uint8_t[]> m_gsensorSamples;
    GSensorBlockInfo m_gsensorInfo = {};
};
