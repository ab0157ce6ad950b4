/*
 * Drives CMyThread through bodies that differ in how they end: by watching the running flag, only
 * when released, after one sleep on a given clock, or at once. Stop is expected to give 0 without
 * a thread, 1 once the body has ended and -1 when its wait runs out, in which case the thread is
 * kept and can be stopped again. Tests that depend on exact times run on a virtual clock; the
 * others use real time with wide margins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "card/CMyThread.h"
#include "platform/base/Event.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/base/VirtualClock.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

// Loops while running, sleeping in long interruptible steps.
class Sleeper : public CMyThread {
public:
    using CMyThread::CMyThread;
    // The join belongs in the most derived destructor: by the time the base destructor runs, the
    // atomics below and the Run override are already gone, and a live body would still be using
    // them.
    ~Sleeper() override { StopAndJoin(); }
    std::atomic<int> runs{0};
    std::atomic<bool> bodyEnded{false};

protected:
    void Run() override {
        runs.fetch_add(1);
        while (m_running.load()) SleepWhileRunning(60000);
        bodyEnded.store(true);
    }
};

// Never looks at the running flag: it ends only when released.
class Deaf : public CMyThread {
public:
    using CMyThread::CMyThread;
    // The join lasts until the body returns, so release has to be set, or be about to be set by
    // another thread, before the object goes out of scope.
    ~Deaf() override { StopAndJoin(); }
    platform::Event release{true, false};
    std::atomic<bool> bodyEnded{false};

protected:
    void Run() override {
        release.Wait();
        bodyEnded.store(true);
    }
};

// Sleeps once on the clock it was given, registered with it.
class Napper : public CMyThread {
public:
    using CMyThread::CMyThread;
    ~Napper() override { StopAndJoin(); }
    platform::Event done{true, false};
    std::atomic<uint64_t> wokeAtNs{0};

protected:
    void Run() override {
        platform::ClockThreadScope scope(m_clock);
        SleepWhileRunning(1000);
        // The time is stored before done is set, so a test that has waited for done reads the
        // final value.
        wokeAtNs.store(m_clock.NowNs());
        done.Set();
    }
};

class Once : public CMyThread {
public:
    ~Once() override { StopAndJoin(); }
    std::atomic<int> runs{0};

protected:
    void Run() override { runs.fetch_add(1); }
};

}  // namespace

TEST(CMyThread, StopWithoutThreadGivesZero) {
    Sleeper s;
    EXPECT_EQ(s.Stop(100), 0);
    EXPECT_FALSE(s.HasThread());
}

TEST(CMyThread, StopCutsALongSleepShort) {
    Sleeper s;
    ASSERT_TRUE(s.Start());
    EXPECT_TRUE(s.HasThread());
    while (s.runs.load() == 0) std::this_thread::sleep_for(1ms);
    // The loop above ends once Run has counted itself, so Stop meets a body that has really begun.
    // The 5 s limit lies below both the 10 s that Stop may wait and the 60 s sleep, so neither of
    // them running out could pass.
    const uint64_t t0 = platform::MonotonicNs();
    EXPECT_EQ(s.Stop(10000), 1);
    EXPECT_LT(platform::MonotonicNs() - t0, 5'000'000'000u);  // far below the 60 s sleep
    EXPECT_TRUE(s.bodyEnded.load());
    EXPECT_FALSE(s.HasThread());
}

TEST(CMyThread, StartWhileTheBodyRunsIsRefused) {
    Deaf d;
    ASSERT_TRUE(d.Start());
    // The body cannot have ended here, because release is not yet set; that makes the refusal
    // certain rather than a matter of timing.
    EXPECT_FALSE(d.Start());
    d.release.Set();
    EXPECT_EQ(d.Stop(10000), 1);
}

TEST(CMyThread, TimedOutStopKeepsTheThreadUntilItEnds) {
    testsupport::TempDir dir;
    const std::string log = (dir / "trace.txt").string();
    ASSERT_TRUE(platform::EnableTraceLog(log));
    {
        Deaf d;
        ASSERT_TRUE(d.Start());
        EXPECT_EQ(d.Stop(20), -1);
        EXPECT_TRUE(d.HasThread());  // the thread is not dropped while it runs
        EXPECT_FALSE(d.bodyEnded.load());
        d.release.Set();
        EXPECT_EQ(d.Stop(10000), 1);
        EXPECT_TRUE(d.bodyEnded.load());
    }
    platform::DisableTraceLog();
    const auto bytes = testsupport::ReadFile(log);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("<ASSERT>: someone thread death waiting...\n"), std::string::npos) << text;
}

TEST(CMyThread, DestructorJoinsABodyThatOutlivedItsStop) {
    std::atomic<bool> ended{false};
    // Declared outside the block so that it can be joined after the Deaf object is gone;
    // destroying a std::thread that is still joinable would end the program.
    std::thread releaser;
    {
        Deaf d;
        ASSERT_TRUE(d.Start());
        EXPECT_EQ(d.Stop(1), -1);
        releaser = std::thread([&] {
            std::this_thread::sleep_for(50ms);
            d.release.Set();
        });
    }  // ~Deaf waits for the body instead of freeing it under the thread
    releaser.join();
    SUCCEED();
}

TEST(CMyThread, BodyThatEndsByItselfCanBeStartedAgain) {
    Once o;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(o.Start());
        // Stop gives 1 even when the body has long returned, since the finished thread is still
        // held until then. The same object starts a new thread each round, so runs reaches 3 in
        // round 3.
        EXPECT_EQ(o.Stop(10000), 1);
        EXPECT_EQ(o.runs.load(), round);
    }
}

TEST(CMyThread, SleepWhileRunningSleepsItsTimeOnTheClock) {
    platform::VirtualClock clock;
    Napper n(clock);
    ASSERT_TRUE(n.Start());
    ASSERT_TRUE(n.done.Wait(10000));
    // The clock starts at 0, so a sleep of 1000 ms has to end at exactly 1,000,000,000 ns, with no
    // tolerance.
    EXPECT_EQ(n.wokeAtNs.load(), uint64_t{1000} * 1000000u);
    EXPECT_EQ(n.Stop(10000), 1);
}

TEST(CMyThread, TenSecondStopOfADeafBodyTimesOutOnTheClock) {
    // The clock is declared before the thread object and so is destroyed after it, as the thread
    // works on this very clock.
    platform::VirtualClock clock;
    Deaf d(clock);
    ASSERT_TRUE(d.Start());
    {
        platform::ClockThreadScope scope(clock);  // the only sleeper: the wait jumps to its end
        EXPECT_EQ(d.Stop(10000), -1);
    }
    EXPECT_EQ(clock.NowNs(), uint64_t{10000} * 1000000u);
    EXPECT_FALSE(d.bodyEnded.load());
    d.release.Set();
    EXPECT_EQ(d.Stop(10000), 1);
}
