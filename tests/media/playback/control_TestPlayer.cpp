/*
 * Records what a playback engine hands to its sinks, so that tests can check it afterwards.
 * Frames, sound chunks and events are copied into vectors under one mutex, and the getters return
 * copies taken under the same mutex. Times are virtual milliseconds. The sound sink also tracks
 * when the sound it took would run out, and the event sink sets that moment back to zero.
 */
#include "control_TestPlayer.h"

#include <chrono>
#include <thread>

std::vector<ShownFrame> TestPlayer::Frames() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

std::vector<SeenEvent> TestPlayer::Events() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<uint64_t> TestPlayer::ChunkTimes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunks;
}

// Events() locks m_mutex itself and the mutex is not recursive, so this must not be called with it
// held.
bool TestPlayer::HasEvent(int code) {
    for (const SeenEvent& e : Events())
        if (e.code == code) return true;
    return false;
}

bool TestPlayer::WaitLoopEnded() {
    for (int i = 0; i < 60000; ++i) {
        // Both are checked because the state can leave playing while the thread is still alive.
        if (GetState() != kPlayPlaying && !GinThread<PlayCtrl>::IsAlive()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::vector<uint32_t> TestPlayer::ChunkSizes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunkSizes;
}

int TestPlayer::OnVideoFrame(VideoFrame* frame) {
    // The cost is spent before the lock is taken, so the getters are not blocked during the
    // virtual sleep.
    if (showCostMs.load() && GetState() == kPlayPlaying) m_clock.SleepMs(showCostMs.load());
    std::lock_guard<std::mutex> lock(m_mutex);
    // A frame that names no decoder is put down to the active one. With a real decoder the cast
    // gives null and the path stays empty.
    auto* fake = dynamic_cast<FakeDecoder*>(frame->decoder ? frame->decoder : ActiveDecoder());
    ShownFrame shown{frame->frameNumber, fake ? fake->path : "", m_clock.NowNs() / 1000000, frame->size, {0, 0}, true};
    for (uint32_t i = 0; i < 2 && i < frame->size; ++i) shown.head[i] = frame->data[i];
    // A frame of one byte or none counts as uniform, because the loop does not run.
    for (uint32_t i = 1; i < frame->size; ++i) shown.uniform = shown.uniform && frame->data[i] == frame->data[0];
    m_frames.push_back(shown);
    return 0;
}

int TestPlayer::OnAudioFrame(AudioBuffer* buffer, int* queuedMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint64_t now = m_clock.NowNs() / 1000000;
    *queuedMs = (m_soundEndMs > now ? int(m_soundEndMs - now) : 0) + extraHeldOnceMs.exchange(0);
    // The queued time was reported before this chunk is added. With the end at 1500 and now at
    // 1200, the caller is told 300 and the end moves to 2500; had the sound run out earlier, the
    // new second would start now.
    m_soundEndMs = std::max(m_soundEndMs, now) + 1000;
    m_chunks.push_back(buffer->timestamp);
    m_chunkSizes.push_back(buffer->size);
    return 0;
}

int TestPlayer::OnEvent(int code, void* data) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only for these codes is the data read as an int; other events are stored with -1.
    const bool intData = code == kEventSeek || code == kEventLength || code == kEventIndex || code == kEventSpeed;
    m_events.push_back({code, intData && data ? *static_cast<int*>(data) : -1});
    // As the real sink does, the renderer stops (drops what it holds) at a
    // pause, stop, end, seek and a change away from normal speed.
    const bool toNormal = code == kEventSpeed && m_events.back().value == 4;
    // The range test relies on the numeric order of the event codes from kEventPaused to
    // kEventSeek.
    if ((code >= kEventPaused && code <= kEventSeek) || (code == kEventSpeed && !toNormal)) m_soundEndMs = 0;
    return 0;
}
