// The entry queues between the reader and the playback loop.

#include "media/playback/PlayCtrl.h"
#include "media/playback/PlaySpeed.h"

namespace {

class MutexLock {
public:
    explicit MutexLock(EventMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexLock() { m_mutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    EventMutex& m_mutex;
};

}  // namespace

int PlayCtrl::PushVideoEntry(const VideoFrame& entry, int* dropped) {
    MutexLock lock(m_videoLock);
    *dropped = 0;
    const uint32_t a = uint32_t(QueueScale(m_speed.load()));
    // Refilling starts under half of the full mark and lasts until a push is refused, so the flag
    // does not flicker with each frame taken; the reader measures its speed only while it is set.
    if (!m_refill && m_videoCount < kVideoQueueFull / 2 * a) m_refill = true;
    if (m_videoCount >= kVideoQueueFull * a || m_videoCount >= kVideoEntries) {
        m_refill = false;
        return 1;
    }
    *dropped = m_dropped;
    // Handed to the reader once, with the first push that is accepted after the drops.
    m_dropped = 0;
    m_videoQueue[m_videoWrite] = entry;
    m_videoWrite = (m_videoWrite + 1) % kVideoEntries;
    ++m_videoCount;
    return 0;
}

int PlayCtrl::PushAudioEntry(const AudioBuffer& entry) {
    MutexLock lock(m_audioLock);
    const uint32_t a = uint32_t(QueueScale(m_speed.load()));
    if (m_audioCount >= 10 * a || m_audioCount >= kAudioEntries) return 1;
    m_audioQueue[m_audioWrite] = entry;
    m_audioWrite = (m_audioWrite + 1) % kAudioEntries;
    ++m_audioCount;
    return 0;
}

// Takes up to n + 1 entries into the one buffer, so the last taken is what the caller gets: n = 2
// with five queued takes three and returns the third. An empty queue gives null and leaves the
// buffer as it was, which lets the loop go on using its last frame.
VideoFrame* PlayCtrl::PopVideoEntries(VideoFrame* buffer, int n) {
    MutexLock lock(m_videoLock);
    if (m_videoCount == 0) return nullptr;
    for (int taken = 0; taken <= n && m_videoCount > 0; ++taken) {
        *buffer = m_videoQueue[m_videoRead];
        m_videoRead = (m_videoRead + 1) % kVideoEntries;
        --m_videoCount;
        // Frees ring space for the reader, passed-over entries included.
        m_videoReadCur.store(buffer->data + buffer->size);
        if (buffer->frameNumber == 0) break;  // a file starts: show its first frame
    }
    m_dropped += n;
    return buffer;
}

AudioBuffer* PlayCtrl::PopAudioEntry(AudioBuffer* buffer) {
    MutexLock lock(m_audioLock);
    if (m_audioCount == 0) return nullptr;
    *buffer = m_audioQueue[m_audioRead];
    m_audioRead = (m_audioRead + 1) % kAudioEntries;
    --m_audioCount;
    m_audioReadCur.store(buffer->data + buffer->size);
    return buffer;
}

void PlayCtrl::ResetQueues() {
    MutexLock video(m_videoLock);
    MutexLock audio(m_audioLock);
    m_audioCount = m_videoCount = 0;
    m_audioRead = m_audioWrite = m_videoRead = m_videoWrite = 0;
    m_dropped = 0;
    // Equal cursors count as free space for the reader, so an empty ring can be written from its
    // start.
    m_videoWriteCur.store(m_videoRing.get());
    m_videoReadCur.store(m_videoRing.get());
    m_audioWriteCur.store(m_audioRing.get());
    m_audioReadCur.store(m_audioRing.get());
}

uint32_t PlayCtrl::VideoCount() {
    MutexLock lock(m_videoLock);
    return m_videoCount;
}

uint32_t PlayCtrl::AudioCount() {
    MutexLock lock(m_audioLock);
    return m_audioCount;
}

// The two counts come under separate locks; the answer still holds for the reader, which does the
// pushing itself.
bool PlayCtrl::QueuesEmpty() { return VideoCount() == 0 && AudioCount() == 0; }

bool PlayCtrl::RefillFlag() {
    MutexLock lock(m_videoLock);
    return m_refill;
}
