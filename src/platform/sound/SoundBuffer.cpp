/*
 * Presents a ring of PCM bytes as a streaming buffer that is filled through a staging copy. Calls
 * that depend on the cursor or change playback first let the output Sync, so a clock-driven ring
 * has consumed the bytes due before its state is read or altered. Lock copies a stretch of the
 * ring out and Unlock copies the caller's edits back, so the output can keep pulling in between.
 */
#include "platform/sound/SoundBuffer.h"

#include <algorithm>

namespace platform {

SoundBuffer::SoundBuffer(const PcmFormat& format, uint32_t bytes, std::unique_ptr<SoundOutput> output)
    : m_ring(format, bytes), m_output(std::move(output)) {}

SoundBuffer::~SoundBuffer() = default;

bool SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    m_output->Sync(m_ring);
    const uint32_t cursor = m_ring.PlayCursor();
    if (play) *play = cursor;
    if (write) *write = cursor;
    return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset) {
    m_output->Sync(m_ring);
    return m_ring.SetPlayCursor(offset);
}

bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                       uint32_t* bytes2) {
    std::lock_guard lock(m_lockMutex);
    if (m_isLocked || !part1 || !bytes1 || offset >= Size() || bytes == 0 || bytes > Size()) return false;
    m_output->Sync(m_ring);
    m_locked.resize(bytes);
    m_lockOffset = offset;
    // Part 1 ends at the ring's end. With a size of 1000, offset 900 and 300 bytes, part 1 gets
    // 100 and part 2 gets 200 from offset 0.
    m_lockBytes1 = std::min(bytes, Size() - offset);
    m_ring.Read(offset, m_locked.data(), m_lockBytes1);
    m_ring.Read(0, m_locked.data() + m_lockBytes1, bytes - m_lockBytes1);
    *part1 = m_locked.data();
    *bytes1 = m_lockBytes1;
    const bool wraps = bytes > m_lockBytes1;
    if (part2) *part2 = wraps ? m_locked.data() + m_lockBytes1 : nullptr;
    if (bytes2) *bytes2 = bytes - m_lockBytes1;
    m_isLocked = true;
    return true;
}

bool SoundBuffer::Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) {
    std::lock_guard lock(m_lockMutex);
    if (!m_isLocked || part1 != m_locked.data() || bytes1 > m_lockBytes1) return false;
    const uint32_t room2 = static_cast<uint32_t>(m_locked.size()) - m_lockBytes1;
    // A rejected Unlock leaves the lock held, so the caller can try again with the right parts.
    if (bytes2 > 0 && (part2 != m_locked.data() + m_lockBytes1 || bytes2 > room2)) return false;
    m_isLocked = false;
    // Time that passed since Lock is consumed against the old write position, before the new bytes
    // move it.
    m_output->Sync(m_ring);
    m_ring.Write(m_lockOffset, m_locked.data(), bytes1);
    m_ring.Write(0, m_locked.data() + m_lockBytes1, bytes2);
    return true;
}

bool SoundBuffer::Play(bool looping) {
    m_output->Sync(m_ring);
    // The ring must be playing before the output starts, or a first pull would get silence.
    m_ring.Start(looping);
    m_output->Start(m_ring);
    return true;
}

bool SoundBuffer::Stop() {
    m_output->Sync(m_ring);
    m_ring.Stop();
    m_output->Pause();
    return true;
}

bool SoundBuffer::IsPlaying() {
    m_output->Sync(m_ring);
    return m_ring.IsPlaying();
}

bool SoundBuffer::SetVolume(int32_t volume) {
    m_output->Sync(m_ring);
    return m_ring.SetVolume(volume);
}

int32_t SoundBuffer::GetVolume() { return m_ring.Volume(); }

}  // namespace platform
