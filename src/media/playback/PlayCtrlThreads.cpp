/*
 * Counts for each thread how many EngineClockScope objects are alive on it, so that
 * ClockReleaseScope can tell whether its caller is registered and, if so, unregister it and
 * register it again at the end.
 */
#include "media/playback/PlayCtrlThreads.h"

namespace {
thread_local int t_engineDepth = 0;
}  // namespace

EngineClockScope::EngineClockScope(platform::Clock& clock) : m_clock(clock) {
    ++t_engineDepth;
    m_clock.RegisterThread();
}

EngineClockScope::~EngineClockScope() {
    m_clock.UnregisterThread();
    --t_engineDepth;
}

bool EngineClockScope::OnEngineThread() { return t_engineDepth > 0; }

ClockReleaseScope::ClockReleaseScope(platform::Clock& clock)
    : m_clock(clock), m_released(EngineClockScope::OnEngineThread()) {
    if (m_released) m_clock.UnregisterThread();
}

ClockReleaseScope::~ClockReleaseScope() {
    if (m_released) m_clock.RegisterThread();
}
