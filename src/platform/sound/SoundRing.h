#pragma once
// The memory of a looping sound buffer with its play cursor. The end of
// the last write is the write position: a cursor that runs past it plays
// silence (and keeps moving), never what the ring held from a lap ago.
// Thread-safe: the output side (an audio callback or a clock) and the
// writer may run on different threads.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/PcmFormat.h"

namespace platform {

class SoundRing {
public:
    SoundRing(const PcmFormat& format, uint32_t bytes);

    const PcmFormat& Format() const { return m_format; }
    uint32_t Size() const { return static_cast<uint32_t>(m_data.size()); }

    uint32_t PlayCursor();
    // Moves the cursor to offset, rounded down to a whole frame.
    bool SetPlayCursor(uint32_t offset);
    bool IsPlaying();
    void Start(bool looping);
    void Stop();
    bool SetVolume(int32_t volume);
    int32_t Volume();

    // Copies bytes out of and into the ring; offset + count <= Size().
    // A write of count > 0 bytes moves the write position to its end.
    void Read(uint32_t offset, uint8_t* out, uint32_t count);
    void Write(uint32_t offset, const uint8_t* in, uint32_t count);

    // Hands the next count bytes to the output at the volume (out may be
    // null: the bytes pass unheard) and advances the cursor; a stopped ring
    // gives silence. count is a whole number of frames.
    void Render(uint8_t* out, uint32_t count);

private:
    void CopyAtVolume(uint8_t* out, const uint8_t* in, uint32_t count) const;

    const PcmFormat m_format;
    std::mutex m_mutex;
    std::vector<uint8_t> m_data;
    uint32_t m_cursor = 0;
    uint32_t m_ahead = 0;  // written bytes from the cursor to the write position
    bool m_playing = false;
    bool m_looping = false;
    int32_t m_volume = kVolumeMax;
    double m_gain = 1.0;
};

}  // namespace platform
