#pragma once
// Thread base with a cooperative running flag and a timed stop. The body,
// Run, loops while m_running is set and sleeps with SleepWhileRunning, so a
// Stop is answered within about 10 ms. Time comes from the injected clock.
//
// Lifetime rule: Stop(ms) may time out and return while the body still
// runs; the thread is then kept, not dropped, and the next Stop, Start or
// StopAndJoin waits for it again. A class whose body uses its own members
// calls StopAndJoin() in its destructor; ~CMyThread joins as a last resort.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Event.h"

class CMyThread {
public:
    explicit CMyThread(platform::Clock& clock = platform::SystemClock());
    virtual ~CMyThread();
    CMyThread(const CMyThread&) = delete;
    CMyThread& operator=(const CMyThread&) = delete;

    // Sets the running flag and starts a thread that runs the body. False
    // when the thread cannot be created or an earlier body still runs.
    virtual bool Start();
    // Clears the running flag and waits up to ms for the body to end.
    // 0: there was no thread; 1: the thread ended and was released;
    // -1: the wait timed out and the thread is still held.
    virtual int Stop(uint32_t ms);
    // Returns after ms of clock time, or within 10 ms once m_running clears.
    virtual void SleepWhileRunning(uint32_t ms);

    // Clears the running flag and waits for the body without a time-out.
    void StopAndJoin();
    // True from Start until the thread is released by a Stop.
    bool HasThread() const { return m_hasThread.load(); }

protected:
    virtual void Run() = 0;
    // How Stop waits for the body to end: on the clock, unless a derived
    // class must keep serving its caller meanwhile.
    virtual bool WaitForBodyEnd(platform::Event& finished, uint32_t ms) { return m_clock.WaitFor(finished, ms); }

    std::atomic<bool> m_running{false};
    platform::Clock& m_clock;

private:
    void Procedure();
    bool OnOwnThread() const;

    std::mutex m_control;  // guards m_thread between Start, Stop and the destructor
    std::thread m_thread;
    std::atomic<bool> m_hasThread{false};
    std::atomic<std::thread::id> m_threadId{};
    platform::Event m_stored{true, false};    // the thread object is stored: the body may begin
    platform::Event m_finished{true, false};  // the body has returned
    platform::Event m_wake{true, false};      // set by Stop to cut a SleepWhileRunning short
};
