#pragma once
// Win32-style event: auto-reset (one waiter released per Set) or manual reset.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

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

    const bool m_manual;
    bool m_signalled;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
};

}  // namespace platform
