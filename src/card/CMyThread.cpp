/*
 * Runs a derived class's Run on one thread at a time and ends it by request. Start stores the
 * thread object and then lets Procedure go on to the body; Stop and StopAndJoin clear the flag,
 * wake a sleeping body and join. The mutex covers the thread object, while the flag, the thread id
 * and the events are used without it.
 */
#include "card/CMyThread.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceThread, "CMyThread")

namespace {
constexpr uint32_t kSleepStepMs = 10;
}

CMyThread::CMyThread(platform::Clock& clock) : m_clock(clock) {}

CMyThread::~CMyThread() {
    if (m_hasThread.load() && !m_finished.IsSet()) {
        TraceThread("~CMyThread: body still running, joining it\n");
        // Deleting the object from its own body would free it under the
        // running thread; nothing sound can follow.
        if (OnOwnThread()) std::abort();
    }
    StopAndJoin();
}

bool CMyThread::OnOwnThread() const { return m_threadId.load() == std::this_thread::get_id(); }

bool CMyThread::Start() {
    std::lock_guard<std::mutex> lock(m_control);
    if (m_thread.joinable()) {
        if (!m_finished.IsSet()) return false;  // never two bodies on one object
        m_thread.join();
    }
    // Flag and events are set before the thread exists, so the new body cannot meet the state of
    // an earlier run.
    m_running.store(true);
    m_stored.Reset();
    m_finished.Reset();
    m_wake.Reset();
    try {
        m_thread = std::thread(&CMyThread::Procedure, this);
    } catch (...) {
        m_running.store(false);
        return false;
    }
    m_hasThread.store(true);
    m_stored.Set();
    return true;
}

void CMyThread::Procedure() {
    m_threadId.store(std::this_thread::get_id());
    // Holds the body back until Start has stored the thread and set m_hasThread.
    m_stored.Wait();
    Run();
    // Thread ids can be reused, so a stale one could make OnOwnThread true for a later thread.
    m_threadId.store(std::thread::id());
    m_finished.Set();
}

int CMyThread::Stop(uint32_t ms) {
    m_running.store(false);
    m_wake.Set();
    if (!m_hasThread.load()) return 0;
    if (OnOwnThread()) return -1;
    // Waits without holding m_control, so a Start called meanwhile is refused at once instead of
    // blocking.
    if (!WaitForBodyEnd(m_finished, ms)) {
        TraceThread("<ASSERT>: someone thread death waiting...\n");
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_control);
    if (m_thread.joinable()) m_thread.join();
    m_hasThread.store(false);
    return 1;
}

void CMyThread::StopAndJoin() {
    m_running.store(false);
    m_wake.Set();
    if (OnOwnThread()) return;
    std::lock_guard<std::mutex> lock(m_control);
    if (m_thread.joinable()) m_thread.join();
    m_hasThread.store(false);
}

void CMyThread::SleepWhileRunning(uint32_t ms) {
    const uint64_t end = m_clock.NowNs() + uint64_t{ms} * 1000000u;
    while (m_running.load()) {
        const uint64_t now = m_clock.NowNs();
        if (now >= end) return;
        // Rounds up: 1 ns left gives 1 ms, where 0 would make the loop spin.
        const uint64_t leftMs = (end - now + 999999u) / 1000000u;
        // Short steps also notice a running flag cleared without Stop.
        m_clock.WaitFor(m_wake, static_cast<uint32_t>(std::min<uint64_t>(leftMs, kSleepStepMs)));
    }
}
