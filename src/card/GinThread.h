#pragma once
// Thread base: a class gets one thread per distinct GinThread<X> base it
// derives from (X only tells the bases apart). The body, Run, polls
// StopRequested() and returns when it is set; Stop waits for that.
//
// Lifetime rule: the thread runs a virtual body of the derived object, so
// the most derived class must call Stop() in its own destructor. If a
// GinThread is still alive when its own destructor runs, that rule was
// broken: it prints a panic line, asks the body to stop and joins it, so
// no thread is ever left running on a freed object.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

template <class T>
class GinThread {
public:
    enum State { kStarting = 0, kRunning = 1, kEnded = 2 };

    GinThread() = default;
    GinThread(const GinThread&) = delete;
    GinThread& operator=(const GinThread&) = delete;

    virtual ~GinThread() {
        if (m_alive.load()) {
            std::fputs("Panic: ~GinThread() alive \n", stdout);
            std::fflush(stdout);
            // Deleting the object from its own body would free it under the
            // running thread; nothing sound can follow.
            if (OnOwnThread()) std::abort();
            m_stopRequest.store(true);
        }
        JoinEnded();
    }

    // Starts the thread and returns once its body is running. True at once
    // when the thread is still alive; false when it cannot be created.
    bool Start() { return Launch(true); }
    // As Start, without waiting for the body to begin.
    bool StartNoWait() { return Launch(false); }

    // Asks the body to stop and waits until it has returned. Nothing when
    // the thread is not alive. From the body itself it only asks.
    void Stop() {
        if (!m_alive.load()) return;
        m_stopRequest.store(true);
        if (OnOwnThread()) return;
        JoinEnded();
    }

    int GetState() const { return m_state.load(); }
    bool IsAlive() const { return m_alive.load(); }

protected:
    // The thread body. The argument only selects the base when a class
    // derives from several GinThread<X>; it is always nullptr.
    virtual void Run(T*) = 0;
    bool StopRequested() const { return m_stopRequest.load(); }

private:
    bool OnOwnThread() const { return m_threadId.load() == std::this_thread::get_id(); }

    void JoinEnded() {
        std::lock_guard<std::mutex> lock(m_control);
        if (m_thread.joinable()) m_thread.join();
    }

    bool Launch(bool waitUntilRunning) {
        if (m_alive.load()) return true;
        {
            std::lock_guard<std::mutex> lock(m_control);
            if (m_alive.load()) return true;
            if (m_thread.joinable()) m_thread.join();  // the earlier run has ended
            // Alive and the cleared stop request are set before the thread
            // exists, so a Stop right after StartNoWait is never lost.
            m_state.store(kStarting);
            m_stopRequest.store(false);
            m_alive.store(true);
            try {
                m_thread = std::thread(&GinThread::Procedure, this);
            } catch (...) {
                m_alive.store(false);
                return false;
            }
        }
        if (waitUntilRunning) {
            for (int s = m_state.load(); s == kStarting; s = m_state.load()) m_state.wait(s);
        }
        return true;
    }

    void Procedure() {
        m_threadId.store(std::this_thread::get_id());
        m_state.store(kRunning);
        m_state.notify_all();
        Run(nullptr);
        m_state.store(kEnded);
        m_state.notify_all();
        m_threadId.store(std::thread::id());
        m_alive.store(false);
    }

    std::mutex m_control;  // guards m_thread between Start, Stop and the destructor
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    std::atomic<int> m_state{kStarting};
    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_alive{false};
};
