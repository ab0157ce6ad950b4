#pragma once
// How the engine threads stand on the clock: each thread body registers
// with it, and a registered thread that waits for another to end lets go
// of the clock meanwhile, so virtual time can move for the one it waits on.

#include "platform/base/Clock.h"

class EngineClockScope {
public:
    explicit EngineClockScope(platform::Clock& clock);
    ~EngineClockScope();
    EngineClockScope(const EngineClockScope&) = delete;
    EngineClockScope& operator=(const EngineClockScope&) = delete;

    static bool OnEngineThread();

private:
    platform::Clock& m_clock;
};

// Releases the clock for the scope when the calling thread is an engine thread.
class ClockReleaseScope {
public:
    explicit ClockReleaseScope(platform::Clock& clock);
    ~ClockReleaseScope();
    ClockReleaseScope(const ClockReleaseScope&) = delete;
    ClockReleaseScope& operator=(const ClockReleaseScope&) = delete;

private:
    platform::Clock& m_clock;
    bool m_released;
};
