#pragma once
// A sound device in the manner of DirectSound: it makes streaming buffers.
// CreateSoundDevice gives SDL audio, or null devices on a clock once
// UseNullSound has chosen them (tests, runs without sound).

#include <cstdint>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/sound/SoundBuffer.h"

namespace platform {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // A stopped buffer of bytes (a whole number of frames) in the format,
    // filled with silence; null when the format or size is not usable.
    virtual std::unique_ptr<SoundBuffer> CreateStreamBuffer(const PcmFormat& format, uint32_t bytes) = 0;
};

// A buffer size and format a device accepts.
bool IsUsableBuffer(const PcmFormat& format, uint32_t bytes);

// Null when no device can be made.
std::unique_ptr<SoundDevice> CreateSoundDevice();
std::unique_ptr<SoundDevice> CreateSdlSoundDevice();
std::unique_ptr<SoundDevice> CreateNullSoundDevice(Clock& clock);

// From now on CreateSoundDevice makes null devices on the clock (which
// must outlive them); null goes back to SDL audio.
void UseNullSound(Clock* clock);

}  // namespace platform
