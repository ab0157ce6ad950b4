/*
 * Opens the sound device and makes streaming buffers on it. Init has to succeed before either
 * create method can return a buffer. The device is kept for the life of the object, while each
 * buffer belongs to the caller.
 */
#include "media/audio/CDSoundCtx.h"

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceDSound, "dsound")

namespace {
// Our sound layer reports no error codes; this is the generic failure.
constexpr uint32_t kGenericFailure = 0x80004005;
}  // namespace

bool CDSoundCtx::Init() {
    // Repeated calls keep the open device. After a failure m_device is still null, so the next
    // call tries again.
    if (m_device) return true;
    m_device = platform::CreateSoundDevice();
    if (!m_device) TraceDSound("DirectSound: DirectSoundCreate8 cannot create DirectSound Object!\n");
    return m_device != nullptr;
}

std::unique_ptr<platform::SoundBuffer> CDSoundCtx::CreateStreamBuffer() {
    // 16160 * 60 = 969600 bytes, one minute in the fixed format.
    return CreateBuffer(kStreamFormat, kStreamSlotBytes * kStreamSlots);
}

std::unique_ptr<platform::SoundBuffer> CDSoundCtx::CreateBuffer(const platform::PcmFormat& format,
                                                                uint32_t bytes) {
    // Without a device the result is null, just as when the device cannot make the buffer.
    if (!m_device) {
        TraceDSound("DirectSound: the IDirectSound8::Initialize() method has not been called or has not "
                    "been called successfully before other methods were called\n");
        return nullptr;
    }
    std::unique_ptr<platform::SoundBuffer> buffer = m_device->CreateStreamBuffer(format, bytes);
    if (buffer)
        TraceDSound("DirectSound: create buffer ok\n");
    else
        TraceDSound("DirectSound: create buffer failed with 0x%08x\n", kGenericFailure);
    return buffer;
}
