/*
 * Reads the GPS, G-sensor and header blocks of a file through the codec instance passed in and
 * keeps converted copies of them. Blocks are handed back with FreeData of the same instance, so
 * nothing kept here points into codec memory. G-sensor data also goes to the owner as two
 * messages, the info first and then the samples. An info with byte count 0 stands alone and says
 * that there are no samples.
 */
#include "media/playback/MediaSideData.h"

#include <cstring>
#include <new>

#include "card/CardTime.h"
#include "media/engine/EngineMessages.h"
#include "media/playback/GSensorScale.h"
#include "media/playback/GpsDecode.h"

MediaSideData::MediaSideData(PlayerNotifyTarget* owner) : m_owner(owner) {}

// Each message carries its own copy: a window that reads it late (the next
// file may be loaded by then) reads what was posted, and the queue frees it.
void MediaSideData::PostGSensorInfo() {
    std::shared_ptr<void> info(new (std::nothrow) GSensorBlockInfo(m_gsensorInfo),
                               [](void* p) { delete static_cast<GSensorBlockInfo*>(p); });
    if (info) m_owner->PostNotifyOwned(WM_GSENSOR_INFO, std::move(info));
}

void MediaSideData::PostGSensorSamples() {
    // The byte count must match the allocated sample buffer, as it sizes both the copy and the
    // read. LoadGSensor therefore calls this only after allocating and scaling.
    const uint32_t size = m_gsensorInfo.byteCount;
    std::shared_ptr<void> copy(new (std::nothrow) uint8_t[size], [](void* p) { delete[] static_cast<uint8_t*>(p); });
    if (!copy) return;
    std::memcpy(copy.get(), m_gsensorSamples.get(), size);
    m_owner->PostNotifyOwned(WM_GSENSOR_SAMPLES, std::move(copy));
}

int MediaSideData::LoadGPS(XHAVICodecInstance* sideData) {
    if (!m_owner) return -1;
    uint32_t size = 0;
    uint8_t* data = sideData ? sideData->ReadGpsData(&size) : nullptr;
    // Cleared before the data is checked, so a file without GPS data does not keep the points of
    // the file before it.
    m_gpsPoints.clear();
    if (!data) return 0;
    _GpsValEntry working = {};
    AppendGpsPoints(data, size, working, m_gpsPoints);
    if (size != 0) m_gpsCursor = 0;
    sideData->FreeData(data);
    return 0;
}

int MediaSideData::LoadGSensor(XHAVICodecInstance* sideData) {
    if (!m_owner) return -1;
    m_gsensorSamples.reset();
    m_gsensorInfo = {};
    uint32_t size = 0;
    GSensorBlockInfo read = {};
    uint8_t* samples = sideData ? sideData->ReadGSensorData(&size, &read) : nullptr;
    // No samples is a normal result: the owner gets an info with byte count 0 and the load returns
    // 0.
    if (!samples || size == 0) {
        if (samples) sideData->FreeData(samples);
        PostGSensorInfo();
        return 0;
    }
    m_gsensorInfo.byteCount = size;
    std::memcpy(m_gsensorInfo.gain, read.gain, sizeof read.gain);
    m_gsensorSamples.reset(new (std::nothrow) uint8_t[size]());
    if (!m_gsensorSamples) {
        // No byte count without samples: the window must not read a buffer posted before.
        m_gsensorInfo.byteCount = 0;
        sideData->FreeData(samples);
        PostGSensorInfo();
        return -1;
    }
    ScaleGSensorSamples(samples, size, m_gsensorInfo.gain, m_gsensorSamples.get());
    sideData->FreeData(samples);
    PostGSensorInfo();
    PostGSensorSamples();
    return 0;
}

int MediaSideData::ReadRecordTime(XHAVICodecInstance* sideData) {
    m_header.reset();
    uint32_t size = 0;
    uint8_t* data = sideData ? sideData->ReadHeader(&size) : nullptr;
    // The block is copied byte for byte into the struct, so any other size is treated as no
    // header.
    if (data && size == sizeof(XHAviHeader)) {
        m_header = std::make_unique<XHAviHeader>();
        std::memcpy(m_header.get(), data, sizeof(XHAviHeader));
        m_startTime = Date6ToTime(m_header->startTime);
        sideData->FreeData(data);
        return 0;
    }
    m_startTime = 0;
    if (data) sideData->FreeData(data);
    return -1;
}

void MediaSideData::FileClosed() {
    if (!m_gsensorSamples || !m_owner) return;
    // Only the count is zeroed. The sample buffer stays allocated until the next LoadGSensor.
    m_gsensorInfo.byteCount = 0;
    PostGSensorInfo();
}
