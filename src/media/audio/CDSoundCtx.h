#pragma once
// One sound device and the streaming buffers made on it: a ring of
// one-second slots. The idle per-channel sound outputs derive from it and
// the audio renderer opens its device the same way.

#include <cstdint>
#include <memory>

#include "platform/sound/SoundDevice.h"

class CDSoundCtx {
public:
    // The fixed stream format: 8080 Hz mono 16-bit, 60 slots of a second.
    static constexpr platform::PcmFormat kStreamFormat{1, 8080, 16};
    static constexpr uint32_t kStreamSlotBytes = 16160;
    static constexpr uint32_t kStreamSlots = 60;

    virtual ~CDSoundCtx() = default;

    // Opens the default sound device unless one is open; false when none.
    bool Init();
    // A streaming buffer in the fixed format; null on failure (traced).
    std::unique_ptr<platform::SoundBuffer> CreateStreamBuffer();
    // The same for any PCM format and size.
    std::unique_ptr<platform::SoundBuffer> CreateBuffer(const platform::PcmFormat& format, uint32_t bytes);

private:
    std::unique_ptr<platform::SoundDevice> m_device;
};
