#pragma once
// A streaming sound buffer in the manner of a DirectSound secondary buffer:
// a ring of PCM bytes with a play cursor, written through Lock/Unlock,
// played once or looping, with a volume in hundredths of a decibel.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/PcmFormat.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/SoundRing.h"

namespace platform {

class SoundBuffer {
public:
    SoundBuffer(const PcmFormat& format, uint32_t bytes, std::unique_ptr<SoundOutput> output);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return m_ring.Format(); }
    uint32_t Size() const { return m_ring.Size(); }

    // The play cursor; everything before it has gone to the device, so
    // the write cursor (where writing is safe from) is the same offset.
    bool GetCurrentPosition(uint32_t* play, uint32_t* write);
    bool SetCurrentPosition(uint32_t offset);

    // Locks bytes from offset for writing, wrapping at the end of the ring:
    // part 1 runs to the end at most, part 2 (or null) continues at 0.
    // The parts hold the ring's current bytes. One lock at a time.
    bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
              uint32_t* bytes2);
    // Stores the first bytes1 and bytes2 bytes of the locked parts.
    bool Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);

    bool Play(bool looping);
    bool Stop();
    bool IsPlaying();
    // Volume from kVolumeMin (silence) to kVolumeMax (full); false outside.
    bool SetVolume(int32_t volume);
    int32_t GetVolume();

private:
    SoundRing m_ring;
    std::unique_ptr<SoundOutput> m_output;  // after the ring: goes first
    std::mutex m_lockMutex;  // guards the lock's staging copy
    std::vector<uint8_t> m_locked;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockBytes1 = 0;
    bool m_isLocked = false;
};

}  // namespace platform
