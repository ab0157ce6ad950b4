#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "card/GinThread.h"
#include "platform/base/Event.h"

namespace {

// Body runs until asked to stop, counting its runs.
class Worker : public GinThread<Worker> {
public:
    ~Worker() override { Stop(); }
    std::atomic<int> runs{0};
    std::atomic<int> stateSeenByBody{-1};
    bool endByItself = false;

protected:
    void Run(Worker*) override {
        runs.fetch_add(1);
        stateSeenByBody.store(GetState());
        while (!StopRequested() && !endByItself) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

void WaitUntilEnded(const Worker& w) {
    for (int i = 0; i < 5000 && w.IsAlive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(GinThread, StartWaitsForTheBodyAndStopWaitsForItsEnd) {
    Worker w;
    EXPECT_EQ(w.GetState(), Worker::kStarting);
    EXPECT_FALSE(w.IsAlive());
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(w.GetState(), Worker::kRunning);  // the handshake has happened
    EXPECT_TRUE(w.IsAlive());
    w.Stop();
    EXPECT_FALSE(w.IsAlive());
    EXPECT_EQ(w.GetState(), Worker::kEnded);
    EXPECT_EQ(w.runs.load(), 1);
    EXPECT_EQ(w.stateSeenByBody.load(), Worker::kRunning);
}

TEST(GinThread, StartWhileAliveCreatesNoSecondThread) {
    Worker w;
    ASSERT_TRUE(w.Start());
    EXPECT_TRUE(w.Start());
    EXPECT_TRUE(w.StartNoWait());
    w.Stop();
    EXPECT_EQ(w.runs.load(), 1);
}

TEST(GinThread, RestartsAfterTheBodyEnded) {
    struct Case { bool endByItself; };
    for (Case c : {Case{false}, Case{true}}) {
        Worker w;
        w.endByItself = c.endByItself;
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(w.Start());
            if (c.endByItself) WaitUntilEnded(w);
            w.Stop();
            EXPECT_FALSE(w.IsAlive());
            EXPECT_EQ(w.GetState(), Worker::kEnded);
            EXPECT_EQ(w.runs.load(), round) << c.endByItself;
        }
        w.Stop();  // stopping an ended thread does nothing
    }
}

TEST(GinThread, StopRightAfterStartNoWaitIsNotLost) {
    for (int i = 0; i < 200; ++i) {
        Worker w;
        ASSERT_TRUE(w.StartNoWait());
        w.Stop();  // would wait forever if the request were dropped
        EXPECT_FALSE(w.IsAlive());
        EXPECT_LE(w.runs.load(), 1);
    }
}

namespace {
// One class, two threads: one per GinThread base.
class TwoThreads : public GinThread<int>, public GinThread<char> {
public:
    ~TwoThreads() override {
        GinThread<int>::Stop();
        GinThread<char>::Stop();
    }
    std::atomic<std::thread::id> intThread{}, charThread{};

protected:
    void Run(int*) override {
        intThread.store(std::this_thread::get_id());
        while (!GinThread<int>::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Run(char*) override {
        charThread.store(std::this_thread::get_id());
        while (!GinThread<char>::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};
}  // namespace

TEST(GinThread, EachBaseRunsItsOwnThread) {
    TwoThreads t;
    ASSERT_TRUE(t.GinThread<int>::Start());
    ASSERT_TRUE(t.GinThread<char>::Start());
    EXPECT_NE(t.intThread.load(), t.charThread.load());
    t.GinThread<int>::Stop();
    EXPECT_FALSE(t.GinThread<int>::IsAlive());
    EXPECT_TRUE(t.GinThread<char>::IsAlive());  // stopping one base leaves the other
    t.GinThread<char>::Stop();
}

namespace {
// Breaks the lifetime rule on purpose: no Stop in its destructor. Its body
// touches nothing but the base once it has entered, so the base's join is
// all that is needed. The destructor waits until the body has entered:
// destroying the derived part while the thread is still on its way into the
// virtual body would be undefined, whatever the base does.
class Forgetful : public GinThread<Forgetful> {
public:
    ~Forgetful() override { entered.wait(false); }
    // An atomic, not an event: its destruction cannot race the body's set.
    std::atomic<bool> entered{false};

protected:
    void Run(Forgetful*) override {
        entered.store(true);
        entered.notify_all();
        while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};
}  // namespace

TEST(GinThread, DestroyingAnAliveThreadPanicsStopsAndJoins) {
    struct Case { bool waitForStart; };
    for (Case c : {Case{true}, Case{false}}) {
        testing::internal::CaptureStdout();
        {
            Forgetful f;
            ASSERT_TRUE(c.waitForStart ? f.Start() : f.StartNoWait());
        }  // without the join the body would outlive the object (ASan would see it)
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Panic: ~GinThread() alive \n") << c.waitForStart;
    }
}

TEST(GinThread, DestroyingAStoppedThreadIsQuiet) {
    testing::internal::CaptureStdout();
    {
        Worker w;
        ASSERT_TRUE(w.Start());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

namespace {
class SelfStopper : public GinThread<SelfStopper> {
public:
    ~SelfStopper() override { Stop(); }

protected:
    void Run(SelfStopper*) override { Stop(); }  // only asks: it cannot wait for itself
};
}  // namespace

TEST(GinThread, StopFromTheBodyDoesNotDeadlock) {
    SelfStopper s;
    ASSERT_TRUE(s.Start());
    s.Stop();
    EXPECT_FALSE(s.IsAlive());
}
