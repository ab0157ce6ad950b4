/*
 * Keeps PCM bytes in a ring and plays them out at a volume. Write sets how many fresh bytes lie
 * ahead of the cursor, and Render uses them up, giving silence once they run out while the cursor
 * moves on. One mutex guards the cursor, fresh count, play state and volume.
 */
#include "platform/sound/SoundRing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

double VolumeGain(int32_t volume) {
    if (volume <= kVolumeMin) return 0.0;
    // Hundredths of a decibel become an amplitude factor: -600 is -6 dB, or 10^-0.3, about 0.5.
    return std::pow(10.0, std::min(volume, kVolumeMax) / 2000.0);
}

SoundRing::SoundRing(const PcmFormat& format, uint32_t bytes)
    : m_format(format), m_data(bytes, format.SilenceByte()) {}

uint32_t SoundRing::PlayCursor() {
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

bool SoundRing::SetPlayCursor(uint32_t offset) {
    std::lock_guard lock(m_mutex);
    if (offset >= m_data.size()) return false;
    // A full ring has m_ahead equal to Size(), which the modulo below would turn into 0, so
    // staying on the same frame must return early.
    if (offset - offset % m_format.BlockAlign() == m_cursor) return true;
    // The write position stays where it is.
    const uint32_t writeEnd = (m_cursor + m_ahead) % Size();
    m_cursor = offset - offset % m_format.BlockAlign();
    // With size 1000 and the write position at 400, a cursor moved to 200 has 200 bytes ahead;
    // moved to 600 it has 800, through the wrap.
    m_ahead = (writeEnd + Size() - m_cursor) % Size();
    return true;
}

bool SoundRing::IsPlaying() {
    std::lock_guard lock(m_mutex);
    return m_playing;
}

void SoundRing::Start(bool looping) {
    std::lock_guard lock(m_mutex);
    m_playing = true;
    m_looping = looping;
}

void SoundRing::Stop() {
    std::lock_guard lock(m_mutex);
    m_playing = false;
}

bool SoundRing::SetVolume(int32_t volume) {
    if (volume > kVolumeMax || volume < kVolumeMin) return false;
    std::lock_guard lock(m_mutex);
    m_volume = volume;
    m_gain = VolumeGain(volume);
    return true;
}

int32_t SoundRing::Volume() {
    std::lock_guard lock(m_mutex);
    return m_volume;
}

void SoundRing::Read(uint32_t offset, uint8_t* out, uint32_t count) {
    std::lock_guard lock(m_mutex);
    std::memcpy(out, m_data.data() + offset, count);
}

void SoundRing::Write(uint32_t offset, const uint8_t* in, uint32_t count) {
    if (count == 0) return;
    std::lock_guard lock(m_mutex);
    std::memcpy(m_data.data() + offset, in, count);
    const uint32_t ahead = (offset + count + Size() - m_cursor) % Size();
    // A distance of 0 after a write means a whole lap is fresh, not that nothing is: cursor 200
    // and a write of 0 to 200 in a ring of 1000 give 1000.
    m_ahead = ahead == 0 ? Size() : ahead;
}

void SoundRing::Render(uint8_t* out, uint32_t count) {
    std::lock_guard lock(m_mutex);
    const uint8_t silence = m_format.SilenceByte();
    while (count > 0 && m_playing) {
        // One pass stops at the ring's end. With size 1000, cursor 900, 50 fresh bytes and 300
        // wanted, the first pass gives 50 of sound and 50 of silence, and a looping ring gives 200
        // more of silence from offset 0.
        const uint32_t n = std::min<uint32_t>(count, Size() - m_cursor);
        const uint32_t sound = std::min(n, m_ahead);
        if (out) {
            CopyAtVolume(out, m_data.data() + m_cursor, sound);
            std::memset(out + sound, silence, n - sound);
            out += n;
        }
        m_ahead -= sound;
        count -= n;
        m_cursor += n;
        if (m_cursor == Size()) {
            m_cursor = 0;
            // A ring that does not loop stops here, with its cursor back at 0; the rest of the
            // request is filled with silence below.
            m_playing = m_looping;
        }
    }
    if (out) std::memset(out, silence, count);
}

// Runs under the mutex Render already holds, so it must not lock again.
void SoundRing::CopyAtVolume(uint8_t* out, const uint8_t* in, uint32_t count) const {
    if (m_volume == kVolumeMax) {
        std::memcpy(out, in, count);
        return;
    }
    if (m_format.bitsPerSample == 8) {
        for (uint32_t i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(128 + std::lround((in[i] - 128) * m_gain));
        return;
    }
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        const auto sample = static_cast<int16_t>(in[i] | (in[i + 1] << 8));
        const auto scaled = static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample * m_gain)));
        out[i] = static_cast<uint8_t>(scaled & 0xFF);
        out[i + 1] = static_cast<uint8_t>(scaled >> 8);
    }
}

}  // namespace platform
