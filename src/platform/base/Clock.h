#pragma once
// The time source of the engine threads. SystemClock() is the real machine;
// VirtualClock (VirtualClock.h) lets tests run long playbacks in milliseconds.

#include <cstdint>

#include "platform/base/Event.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t NowNs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    // Waits for the event for at most timeoutMs of this clock's time.
    virtual bool WaitFor(Event& event, uint32_t timeoutMs) = 0;
    // Threads that sleep on this clock announce themselves, so a virtual
    // clock knows when all of them are asleep. No-ops on the real clock.
    virtual void RegisterThread() {}
    virtual void UnregisterThread() {}

    uint32_t TickCount() { return static_cast<uint32_t>(NowNs() / 1000000u); }
};

// The real clock: monotonic time, real sleeps.
Clock& SystemClock();

// Registers the calling thread with a clock for the scope's lifetime.
class ClockThreadScope {
public:
    explicit ClockThreadScope(Clock& clock) : m_clock(clock) { m_clock.RegisterThread(); }
    ~ClockThreadScope() { m_clock.UnregisterThread(); }
    ClockThreadScope(const ClockThreadScope&) = delete;
    ClockThreadScope& operator=(const ClockThreadScope&) = delete;

private:
    Clock& m_clock;
};

}  // namespace platform
