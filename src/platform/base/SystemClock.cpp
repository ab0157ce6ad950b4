/*
 * Implements the real clock by handing time, sleeps and event waits to the machine's own
 * functions.
 */
#include "platform/base/Clock.h"
#include "platform/base/Time.h"

namespace platform {

namespace {
class RealClock final : public Clock {
public:
    uint64_t NowNs() override { return MonotonicNs(); }
    void SleepMs(uint32_t ms) override { Sleep(ms); }
    bool WaitFor(Event& event, uint32_t timeoutMs) override { return event.Wait(timeoutMs); }
};
}  // namespace

Clock& SystemClock() {
    // Built on the first call; C++ makes that initialisation thread-safe.
    static RealClock clock;
    return clock;
}

}  // namespace platform
