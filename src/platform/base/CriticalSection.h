/*
 * Wraps a recursive mutex in enter, try and leave calls, with a guard that holds it for a scope.
 */
#pragma once
// Win32-style critical section: recursive for its owner, with try-enter.

#include <mutex>

namespace platform {

class CriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

private:
    // Every Enter or successful TryEnter needs its own Leave on the same thread before others can
    // get in.
    std::recursive_mutex m_mutex;
};

class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~CriticalSectionLock() { m_cs.Leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& m_cs;
};

}  // namespace platform
