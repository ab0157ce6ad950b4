/*
 * Translates playback events into side data loading, sound stops and owner messages. Opening a
 * file finds its codec, prepares staging and the sound format, and then loads the GPS, G-sensor
 * and time data. The result matters for two events: switching and end return 1 while the owner
 * holds, and the others return 0.
 */
#include "media/engine/EngineMessages.h"
#include "media/playback/MediaPlayCtrl.h"
#include "media/playback/PlaySpeed.h"

namespace {

constexpr uint32_t kEndWaitStepMs = 10;

// Events without data read as 0.
int IntAt(void* data) { return data ? *static_cast<int*>(data) : 0; }

}  // namespace

int MediaPlayCtrl::OnEvent(int code, void* data) {
    switch (code) {
    case kEventOpened:
        OnOpened(static_cast<MediaDecoderInstance*>(data));
        break;
    case kEventClosed:
        OnClosed();
        break;
    case kEventPaused:
    case kEventStopped:
        m_render.Stop();
        break;
    case kEventEnd:
        return OnEnd();
    case kEventSeek:
        OnSeek(static_cast<uint32_t>(IntAt(data)));
        break;
    case kEventLength:
        Post(WM_PLAY_LENGTH, IntAt(data));
        Post(WM_PLAY_RESET, 0);
        Post(WM_PLAY_POSITION, 0);
        break;
    case kEventSwitching:
        return m_owner && m_owner->HoldFlag() ? 1 : 0;
    case kEventIndex:
        Post(WM_PLAY_NEXT, IntAt(data));
        break;
    case kEventSpeed:
        // Sound plays at normal speed only.
        if (IntAt(data) != kNormalSpeed) m_render.Stop();
        break;
    default:
        break;
    }
    return 0;
}

void MediaPlayCtrl::OnOpened(MediaDecoderInstance* decoder) {
    const int kind = m_list.GetSourceKind();
    // The decoder's address tells which of the two codecs was opened, and so where the side data
    // comes from. Without a match m_sideData stays as it was.
    for (int i = 0; i < 2 && decoder; ++i) {
        if (kind == kSourceCard && decoder == &m_cardCodecs[i]->Decoder()) m_sideData = m_cardCodecs[i].get();
        if (kind != kSourceCard && decoder == &m_fileCodecs[i]->Decoder()) m_sideData = m_fileCodecs[i].get();
    }
    if (m_owner) {
        // The flag is still false on the first open, so there is no earlier frame to forget.
        if (m_videoOutputKnown.load()) m_owner->ForgetFrame(0);
        TakeStaging();
    }
    const AviWaveFormat* wave = decoder ? decoder->GetWaveFormat() : nullptr;
    if (wave && wave->formatTag != 0)
        m_render.SetFormat(wave->formatTag, wave->channels, wave->samplesPerSec, wave->bitsPerSample);
    // OnVideoFrame displays nothing until this is set, which happens only after staging has been
    // taken.
    if (m_owner) m_videoOutputKnown.store(true);
    // These loads read through m_sideData, so they must follow the codec choice above.
    m_side.LoadGPS(m_sideData);
    m_side.LoadGSensor(m_sideData);
    m_side.ReadRecordTime(m_sideData);
    m_lastFrame.store(0);
}

void MediaPlayCtrl::OnClosed() {
    if (m_owner && m_videoOutputKnown.load()) m_owner->ForgetFrame(0);
    m_side.FileClosed();
}

// The frame queues stay empty during playback, so the wait ends at once;
// a held controller keeps the end to itself.
int MediaPlayCtrl::OnEnd() {
    if (m_owner) {
        auto queued = [this] {
            return (m_videoQueue && m_videoQueue->GetCount() != 0) || (m_audioQueue && m_audioQueue->GetCount() != 0);
        };
        while (queued() && !m_owner->HoldFlag()) m_clock.SleepMs(kEndWaitStepMs);
        // Returning here skips both the end message and the renderer stop.
        if (m_owner->HoldFlag()) return 1;
        Post(WM_PLAY_END, 0);
    }
    m_render.Stop();
    return 0;
}

void MediaPlayCtrl::OnSeek(uint32_t frame) {
    // A seek to the last frame delivered changes nothing, so no position message goes out and
    // sound continues.
    if (frame == m_lastFrame.load()) return;
    std::vector<_GpsValEntry>& points = m_side.GpsPoints();
    if (!points.empty()) {
        // SetGpsState advances only one point per frame, so a jump must place the cursor itself.
        // With points at frames 0, 30 and 60, a seek to 45 stops at index 2; a seek past 60 also
        // stays on that last point. Starting from 0 makes backward seeks work too.
        size_t at = 0;
        while (at + 1 < points.size() && points[at].frameIndex < frame) ++at;
        m_side.GpsCursor() = at;
    }
    Post(WM_PLAY_POSITION, frame);
    m_render.Stop();
}
