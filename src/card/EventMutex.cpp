/*
 * Builds a lock on an auto-reset event: Wait takes the signal and Set gives it back. Init has to
 * run first, since without an event Lock only prints and returns.
 */
#include "card/EventMutex.h"

#include <cstdio>
#include <new>

namespace {
void Print(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}
}  // namespace

void EventMutex::Init(const std::string& name) {
    m_event.reset(new (std::nothrow) platform::Event(false, true));
    if (!m_event) Print("mutex init error \n");
    m_count.store(0);
    m_name = name.substr(0, kNameChars);
}

void EventMutex::Lock() {
    // Counted before the wait, so LockCount covers threads still waiting as well as the holder.
    m_count.fetch_add(1);
    if (!m_event) {
        Print("mutex lock error \n");
        return;
    }
    m_event->Wait();
}

void EventMutex::Unlock() {
    m_count.fetch_sub(1);
    if (!m_event) {
        Print("mutex unlock error \n");
        return;
    }
    m_event->Set();
}

void EventMutex::Destroy() {
    if (!m_event) {
        Print("mutex destroy error \n");
        return;
    }
    m_event.reset();
}
