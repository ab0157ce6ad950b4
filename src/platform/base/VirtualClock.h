#pragma once
// A clock for tests. Virtual time stands still while any registered thread
// works; once every registered thread is blocked in SleepMs or WaitFor on
// this clock, time jumps to the earliest deadline of its waiters. A WaitFor
// also ends when its event is set, by any thread. Unregistered threads
// (a test's main thread, say) may wait on the clock too, and may push time
// with Advance. With no thread registered, only Advance moves time.
//
// A registered thread blocked elsewhere (a mutex, Event::Wait) holds time
// still, as a busy thread would.

#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Event.h"

namespace platform {

class VirtualClock final : public Clock, private EventObserver {
public:
    explicit VirtualClock(uint64_t startNs = 0);
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    uint64_t NowNs() override;
    void SleepMs(uint32_t ms) override;
    bool WaitFor(Event& event, uint32_t timeoutMs) override;
    void RegisterThread() override;    // may nest; counted per thread
    void UnregisterThread() override;

    // Moves time forward and wakes the waiters that are due.
    void Advance(uint64_t ms);
    // Blocks (in real time, at most realTimeoutMs) until at least count
    // threads wait on this clock; false on the time-out. Lets a test know a
    // sleeper has begun before it calls Advance.
    bool WaitUntilWaiting(size_t count, uint32_t realTimeoutMs = 10000);

private:
    static constexpr uint64_t kNever = UINT64_MAX;

    struct Waiter {
        uint64_t deadlineNs;
        Event* event;          // null for a sleep
        bool countedBlocked;   // counts in m_blocked (registered threads only)
    };

    bool Block(Event* event, uint64_t durationNs);  // kNever: no time-out
    void EventSet(Event& event) override;
    void AdvanceIfAllBlockedLocked();
    void ReleaseLocked(Waiter& waiter);
    void ReleaseDueLocked();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    uint64_t m_nowNs;
    std::map<std::thread::id, int> m_registered;  // thread -> nesting depth
    size_t m_blocked = 0;
    std::list<Waiter*> m_waiters;
};

}  // namespace platform
