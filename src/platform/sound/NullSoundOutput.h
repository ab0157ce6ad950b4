#pragma once
// A sound output with no device: consumes the ring at the format's nominal
// rate as measured by a clock (real or virtual), lazily on every Sync.

#include <cstdint>
#include <mutex>

#include "platform/base/Clock.h"
#include "platform/sound/SoundOutput.h"

namespace platform {

class NullSoundOutput final : public SoundOutput {
public:
    explicit NullSoundOutput(Clock& clock) : m_clock(clock) {}
    void Start(SoundRing& ring) override;
    void Pause() override;
    void Sync(SoundRing& ring) override;

private:
    Clock& m_clock;
    std::mutex m_mutex;
    bool m_running = false;
    uint64_t m_startNs = 0;
    uint64_t m_framesDone = 0;
};

}  // namespace platform
