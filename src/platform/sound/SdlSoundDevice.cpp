#include <mutex>

#include "platform/sound/NullSoundOutput.h"
#include "platform/sound/SdlAudio.h"
#include "platform/sound/SoundDevice.h"

namespace platform {

namespace {

// Pulls the ring from SDL's audio thread. The device opens at the first
// Play, so idle buffers hold none; when none opens, a clock consumes the
// ring at the real rate instead.
class SdlSoundOutput final : public SoundOutput {
public:
    // Holds the subsystem itself, so a buffer may outlive its device.
    SdlSoundOutput() : m_acquired(sdlaudio::Acquire()) {}
    ~SdlSoundOutput() override {
        if (m_device) sdlaudio::Close(m_device);
        if (m_acquired) sdlaudio::Release();
    }

    void Start(SoundRing& ring) override {
        std::lock_guard lock(m_mutex);
        if (!m_device && !m_fallback) {
            if (m_acquired) m_device = sdlaudio::Open(ring.Format(), &Pull, &ring);
            if (!m_device) m_fallback = std::make_unique<NullSoundOutput>(SystemClock());
        }
        if (m_device)
            sdlaudio::Pause(m_device, false);
        else
            m_fallback->Start(ring);
    }

    void Pause() override {
        std::lock_guard lock(m_mutex);
        if (m_device)
            sdlaudio::Pause(m_device, true);
        else if (m_fallback)
            m_fallback->Pause();
    }

    void Sync(SoundRing& ring) override {
        std::lock_guard lock(m_mutex);
        if (m_fallback) m_fallback->Sync(ring);
    }

private:
    static void Pull(void* ring, uint8_t* stream, int len) {
        static_cast<SoundRing*>(ring)->Render(stream, static_cast<uint32_t>(len));
    }

    const bool m_acquired;
    std::mutex m_mutex;  // the ring's own lock is only ever taken inside it
    uint32_t m_device = 0;
    std::unique_ptr<NullSoundOutput> m_fallback;
};

class SdlSoundDevice final : public SoundDevice {
public:
    ~SdlSoundDevice() override { sdlaudio::Release(); }

    std::unique_ptr<SoundBuffer> CreateStreamBuffer(const PcmFormat& format, uint32_t bytes) override {
        if (!IsUsableBuffer(format, bytes)) return nullptr;
        return std::make_unique<SoundBuffer>(format, bytes, std::make_unique<SdlSoundOutput>());
    }
};

}  // namespace

std::unique_ptr<SoundDevice> CreateSdlSoundDevice() {
    if (!sdlaudio::Acquire()) return nullptr;
    return std::make_unique<SdlSoundDevice>();
}

}  // namespace platform
