/*
 * Picks the kind of sound device and decides which buffer shapes are acceptable. The null-sound
 * clock is one process-wide pointer, read at each CreateSoundDevice call, so a change affects
 * later devices and leaves existing ones as they are.
 */
#include "platform/sound/SoundDevice.h"

#include <atomic>

#include "platform/sound/NullSoundOutput.h"

namespace platform {

namespace {

std::atomic<Clock*> g_nullSoundClock{nullptr};

class NullSoundDevice final : public SoundDevice {
public:
    explicit NullSoundDevice(Clock& clock) : m_clock(clock) {}
    std::unique_ptr<SoundBuffer> CreateStreamBuffer(const PcmFormat& format, uint32_t bytes) override {
        if (!IsUsableBuffer(format, bytes)) return nullptr;
        return std::make_unique<SoundBuffer>(format, bytes, std::make_unique<NullSoundOutput>(m_clock));
    }

private:
    Clock& m_clock;
};

}  // namespace

bool IsUsableBuffer(const PcmFormat& format, uint32_t bytes) {
    constexpr uint32_t kMaxBytes = 64u << 20;
    // IsValid comes first, so an invalid format never reaches the division by its frame size. With
    // 4-byte frames, 4096 bytes pass and 4098 do not.
    return format.IsValid() && bytes > 0 && bytes <= kMaxBytes && bytes % format.BlockAlign() == 0;
}

std::unique_ptr<SoundDevice> CreateNullSoundDevice(Clock& clock) {
    return std::make_unique<NullSoundDevice>(clock);
}

std::unique_ptr<SoundDevice> CreateSoundDevice() {
    if (Clock* clock = g_nullSoundClock.load()) return CreateNullSoundDevice(*clock);
    return CreateSdlSoundDevice();
}

void UseNullSound(Clock* clock) { g_nullSoundClock.store(clock); }

}  // namespace platform
