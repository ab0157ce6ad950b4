#pragma once
// Win32-style event: auto-reset (one waiter released per Set) or manual reset.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class Event;

// Told after every Set of an event it watches, on the setting thread,
// after the event's state lock has been released.
class EventObserver {
public:
    virtual void EventSet(Event& event) = 0;

protected:
    ~EventObserver() = default;
};

class Event {
public:
    Event(bool manualReset, bool initiallySignalled);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled, false when the time-out passed.
    // An auto-reset event is reset by the wait that takes it.
    bool Wait(uint32_t timeoutMs = kInfinite);
    bool IsSet() const;

private:
    friend class VirtualClock;
    bool TryTake();  // takes the signal if set (caller holds nothing)
    void AddObserver(EventObserver* observer);
    void RemoveObserver(EventObserver* observer);  // one registration of it

    const bool m_manual;
    bool m_signalled;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::mutex m_observerMutex;  // held by Set; taken before m_mutex, never after it
    std::vector<EventObserver*> m_observers;
};

}  // namespace platform
