/*
 * Keeps a time value that moves through Advance, or by itself once every registered thread is
 * blocked on the clock. Sleeps and event waits meet in Block, which lists a waiter and loops until
 * its event is taken or its deadline is reached. One mutex guards the time, registrations and
 * waiters; one condition variable wakes all waiters, and each rechecks its own state.
 */
#include "platform/base/VirtualClock.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
constexpr uint64_t kNsPerMs = 1000000u;
}

VirtualClock::VirtualClock(uint64_t startNs) : m_nowNs(startNs) {}

uint64_t VirtualClock::NowNs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nowNs;
}

void VirtualClock::SleepMs(uint32_t ms) {
    if (ms == 0) return;
    Block(nullptr, ms * kNsPerMs);
}

bool VirtualClock::WaitFor(Event& event, uint32_t timeoutMs) {
    // A zero time-out is a plain poll: it never joins the waiters, so it cannot let time jump.
    if (timeoutMs == 0) return event.TryTake();
    return Block(&event, timeoutMs == kInfinite ? kNever : timeoutMs * kNsPerMs);
}

bool VirtualClock::Block(Event* event, uint64_t durationNs) {
    // Watched before the clock's lock is taken: a Set must find this clock.
    if (event) event->AddObserver(this);
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool registered = m_registered.count(std::this_thread::get_id()) != 0;
    const uint64_t deadline = durationNs == kNever ? kNever : m_nowNs + durationNs;
    // The waiter lives on this stack frame, so it must be off the list before Block returns.
    Waiter self{deadline, event, false};
    m_waiters.push_back(&self);
    m_cv.notify_all();  // for WaitUntilWaiting
    bool signalled = false;
    for (;;) {
        // The event is tried before the deadline, so a signal already present when time runs out
        // still counts.
        if (event && event->TryTake()) {
            signalled = true;
            break;
        }
        if (m_nowNs >= self.deadlineNs) break;
        if (registered && !self.countedBlocked) {
            self.countedBlocked = true;
            ++m_blocked;
            AdvanceIfAllBlockedLocked();
            continue;  // the jump may have made this waiter due
        }
        m_cv.wait(lock);
    }
    if (self.countedBlocked) ReleaseLocked(self);
    m_waiters.remove(&self);
    // Unlocked before RemoveObserver: Set holds the event's observer lock while EventSet takes
    // this mutex, so asking for them in the opposite order could deadlock.
    lock.unlock();
    if (event) event->RemoveObserver(this);
    return signalled;
}

void VirtualClock::EventSet(Event& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Its waiters count as awake until they have looked at the event, so
    // time cannot jump past a wait that is about to succeed.
    for (Waiter* w : m_waiters) {
        if (w->event == &event && w->countedBlocked) ReleaseLocked(*w);
    }
    m_cv.notify_all();
}

void VirtualClock::ReleaseLocked(Waiter& waiter) {
    waiter.countedBlocked = false;
    --m_blocked;
}

// Due waiters leave the blocked count here, before they actually wake, so time cannot jump again
// until they have run.
void VirtualClock::ReleaseDueLocked() {
    for (Waiter* w : m_waiters) {
        if (w->countedBlocked && w->deadlineNs <= m_nowNs) ReleaseLocked(*w);
    }
    m_cv.notify_all();
}

void VirtualClock::AdvanceIfAllBlockedLocked() {
    if (m_registered.empty() || m_blocked < m_registered.size()) return;
    uint64_t earliest = kNever;
    for (const Waiter* w : m_waiters) {
        // Deadlines of unregistered waiters count too. At time 0 with deadlines at 5 ms and 8 ms,
        // time moves to 5 ms and the second waiter stays blocked.
        if (w->deadlineNs > m_nowNs) earliest = std::min(earliest, w->deadlineNs);
    }
    if (earliest == kNever) return;  // everyone waits for an event only
    m_nowNs = earliest;
    ReleaseDueLocked();
}

void VirtualClock::RegisterThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nesting raises the depth, not the number of entries, so the map's size remains the number of
    // threads that must block.
    ++m_registered[std::this_thread::get_id()];
}

void VirtualClock::UnregisterThread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_registered.find(std::this_thread::get_id());
    if (it == m_registered.end()) return;
    if (--it->second == 0) {
        m_registered.erase(it);
        AdvanceIfAllBlockedLocked();  // the others may all be asleep already
    }
}

void VirtualClock::Advance(uint64_t ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nowNs += ms * kNsPerMs;
    ReleaseDueLocked();
}

bool VirtualClock::WaitUntilWaiting(size_t count, uint32_t realTimeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(realTimeoutMs),
                         [&] { return m_waiters.size() >= count; });
}

}  // namespace platform
