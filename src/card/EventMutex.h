#pragma once
// A lock made of one auto-reset event created signalled. Not recursive;
// unlike a mutex it may be unlocked by another thread than the one that
// locked it. Failures are printed to standard output, never to the user.

#include <atomic>
#include <memory>
#include <string>

#include "platform/base/Event.h"

class EventMutex {
public:
    EventMutex() = default;
    EventMutex(const EventMutex&) = delete;
    EventMutex& operator=(const EventMutex&) = delete;

    void Init(const std::string& name);
    void Lock();
    void Unlock();
    void Destroy();

    int LockCount() const { return m_count.load(); }
    const std::string& Name() const { return m_name; }

private:
    static constexpr size_t kNameChars = 63;

    std::unique_ptr<platform::Event> m_event;
    std::string m_name;
    std::atomic<int> m_count{0};
};
