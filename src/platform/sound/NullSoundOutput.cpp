/*
 * Plays silently by consuming the ring as the clock advances. Start fixes the time origin; Sync
 * works out how many frames are due since then and renders the difference to a null target.
 */
#include "platform/sound/NullSoundOutput.h"

#include <algorithm>

namespace platform {

void NullSoundOutput::Start(SoundRing& ring) {
    Sync(ring);
    std::lock_guard lock(m_mutex);
    if (m_running) return;
    m_running = true;
    m_startNs = m_clock.NowNs();
    m_framesDone = 0;
}

void NullSoundOutput::Pause() {
    std::lock_guard lock(m_mutex);
    m_running = false;
}

void NullSoundOutput::Sync(SoundRing& ring) {
    std::lock_guard lock(m_mutex);
    if (!m_running) return;
    const uint64_t elapsedNs = m_clock.NowNs() - m_startNs;
    // Whole seconds and the rest are scaled apart to keep the products small: 1.5 s at 8000 gives
    // 8000 + 4000 = 12000 frames.
    const uint64_t due = elapsedNs / 1000000000u * ring.Format().rate +
                         elapsedNs % 1000000000u * ring.Format().rate / 1000000000u;
    uint64_t bytes = (due - m_framesDone) * ring.Format().BlockAlign();
    m_framesDone = due;
    // Past one whole lap every byte has been played once: skip the laps.
    const uint64_t lap = ring.Size();
    // The final ring position is kept: with a lap of 1000, 3500 bytes become 1500, and both end
    // 500 further on.
    if (bytes > 2 * lap) bytes = lap + bytes % lap;
    while (bytes > 0 && ring.IsPlaying()) {
        const auto n = static_cast<uint32_t>(std::min(bytes, lap));
        ring.Render(nullptr, n);
        bytes -= n;
    }
}

}  // namespace platform
