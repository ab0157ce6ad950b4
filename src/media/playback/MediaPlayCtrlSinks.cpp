#include <cstring>

#include "media/playback/MediaPlayCtrl.h"
#include "media/playback/PresentedFrames.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceSinks, "sinks")

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;

// Copies the bytes to the write position, which then moves past them and
// back to the area's start once it reached the wrap offset. Null (nothing
// copied) without an area or when the bytes do not fit behind the position.
uint8_t* Stage(uint8_t* area, uint32_t areaSize, uint32_t wrap, uint8_t*& position, const uint8_t* bytes,
               uint32_t size) {
    if (!area || !position) return nullptr;
    const size_t offset = static_cast<size_t>(position - area);
    if (offset > areaSize || size > areaSize - offset) return nullptr;
    uint8_t* at = position;
    if (size) std::memcpy(at, bytes, size);
    position += size;
    if (static_cast<size_t>(position - area) >= wrap) position = area;
    return at;
}

}  // namespace

// The cursor moves by at most one point per frame, so each point shows with
// the first frame at or after its index; the last point stands for a while.
void MediaPlayCtrl::SetGpsState(_frame_t& frame, uint32_t frameNumber) {
    std::vector<_GpsValEntry>& points = m_side.GpsPoints();
    size_t& cursor = m_side.GpsCursor();
    frame.gpsState = kGpsNoChange;
    if (points.empty()) {
        frame.gpsState = kGpsNoPosition;
        return;
    }
    if (cursor >= points.size()) cursor = points.size() - 1;
    const _GpsValEntry& point = points[cursor];
    const uint32_t pointFrame = point.frameIndex;
    if (frameNumber < pointFrame) return;
    if (point.valid) {
        frame.gpsState = kGpsValid;
        frame.latitude = point.latitude;
        frame.longitude = point.longitude;
        frame.speed = point.speed;
        frame.heading = point.heading;
    } else {
        frame.gpsState = kGpsNoPosition;
    }
    if (cursor + 1 < points.size())
        ++cursor;
    else if (frameNumber - pointFrame > kGpsHoldFrames)
        frame.gpsState = kGpsNoPosition;
}

int MediaPlayCtrl::OnVideoFrame(VideoFrame* v) {
    if (!v) return 0;
    _frame_t& frame = m_videoFrame;
    frame.data = Stage(m_videoArea, m_videoAreaSize, kVideoStagingWrap, m_videoStaging, v->data, v->size);
    frame.fsize = v->size;
    frame.ftype = ft_mjpeg;
    frame.time = static_cast<uint64_t>(m_side.StartTime()) + v->timestamp / kNsPerSecond;
    frame.frameNumber = v->frameNumber;
    if (m_owner) frame.labelIndex = static_cast<uint32_t>(m_owner->SpeedLabelIndex());
    SetGpsState(frame, v->frameNumber);
    if (!frame.data && m_videoArea) TraceSinks("MediaPlayCtrl: frame %u of %u bytes dropped\n", v->frameNumber, v->size);
    if (frame.data && m_owner && m_videoOutputKnown.load() && m_owner->DisplayFrame(0, frame) == 0 &&
        GetState() == kPlayPlaying)
        presented_frames::CountWhilePlaying();
    m_lastFrame.store(v->frameNumber);
    return 0;
}

int MediaPlayCtrl::OnAudioFrame(AudioBuffer* a, int* queuedMs) {
    if (!a) return 0;
    _frame_t& frame = m_audioFrame;
    // A chunk that finds no staging room is handed with its own bytes: the
    // renderer copies it at once.
    uint8_t* staged = Stage(m_audioArea, m_audioAreaSize, kAudioStagingWrap, m_audioStaging, a->data, a->size);
    frame.data = staged ? staged : a->data;
    frame.fsize = a->size;
    frame.ftype = ft_imaadpcm;
    frame.time = a->timestamp;
    if (m_owner) frame.labelIndex = static_cast<uint32_t>(m_owner->SpeedLabelIndex());
    return m_render.Process(frame, queuedMs);
}
