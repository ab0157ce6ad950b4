#include "platform/base/Event.h"

#include <algorithm>
#include <chrono>

namespace platform {

Event::Event(bool manualReset, bool initiallySignalled)
    : m_manual(manualReset), m_signalled(initiallySignalled) {}

void Event::Set() {
    // A waiter may destroy the event as soon as its Wait returns, and Wait
    // returns only once this lock is free again: nothing of the event is
    // touched after it.
    std::lock_guard<std::mutex> setting(m_observerMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
        if (m_manual)
            m_cv.notify_all();
        else
            m_cv.notify_one();
    }
    for (EventObserver* observer : m_observers) observer->EventSet(*this);
}

void Event::AddObserver(EventObserver* observer) {
    std::lock_guard<std::mutex> lock(m_observerMutex);
    m_observers.push_back(observer);
}

void Event::RemoveObserver(EventObserver* observer) {
    std::lock_guard<std::mutex> lock(m_observerMutex);
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end()) m_observers.erase(it);
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_signalled;
}

bool Event::TryTake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_signalled) return false;
    if (!m_manual) m_signalled = false;
    return true;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_signalled; };
    if (timeoutMs == kInfinite) {
        m_cv.wait(lock, ready);
    } else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    if (!m_manual) m_signalled = false;
    lock.unlock();
    // Wait for a Set still in progress to finish with the event.
    std::lock_guard<std::mutex> settled(m_observerMutex);
    return true;
}

}  // namespace platform
