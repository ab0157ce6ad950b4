/*
 * Runs threads against a clock whose time moves only when told to, or when no registered thread is
 * busy; it then jumps to the earliest deadline. A thread registers through ClockThreadScope and
 * sleeps or waits through the clock; a block the clock does not know of, such as Event::Wait,
 * counts as work and holds time still. Latches keep the threads from sleeping until their whole
 * group is registered, and WaitUntilWaiting lets the main thread act once a thread is parked.
 * Expected times are therefore exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Time.h"
#include "platform/base/VirtualClock.h"

using platform::ClockThreadScope;
using platform::Event;
using platform::VirtualClock;

namespace {
// Sleeps and waits take milliseconds while NowNs gives nanoseconds.
constexpr uint64_t kMs = 1000000u;
}

TEST(VirtualClock, LoneRegisteredSleeperJumpsAtOnce) {
    VirtualClock clock;
    uint64_t woke = 0;
    const uint64_t realStart = platform::MonotonicNs();
    std::thread t([&] {
        ClockThreadScope scope(clock);
        clock.SleepMs(60000);
        woke = clock.NowNs();
    });
    t.join();
    EXPECT_EQ(woke, 60000 * kMs);
    EXPECT_EQ(clock.TickCount(), 60000u);
    EXPECT_LT(platform::MonotonicNs() - realStart, 5000 * kMs);  // a minute of clock time, no minute of waiting
}

TEST(VirtualClock, SleepersWakeInDeadlineOrderAtTheirDeadlines) {
    // Each row: the sleeps of one thread; its wake times follow from them.
    const std::vector<std::vector<uint32_t>> plans = {{100, 50, 50}, {300}, {120, 500}};
    // A start other than zero shows that deadlines are counted from the current time: the threads
    // wake at 107, 157 and 207 ms, at 307 ms, and at 127 and 627 ms.
    VirtualClock clock(7 * kMs);
    std::vector<std::vector<uint64_t>> wakes(plans.size());
    std::vector<std::thread> threads;
    std::latch registered(static_cast<std::ptrdiff_t>(plans.size()));
    for (size_t i = 0; i < plans.size(); ++i) {
        threads.emplace_back([&, i] {
            ClockThreadScope scope(clock);
            // Without this the first thread to register would be alone, and its sleep would move
            // the clock before the others had begun.
            registered.arrive_and_wait();
            for (uint32_t ms : plans[i]) {
                clock.SleepMs(ms);
                wakes[i].push_back(clock.NowNs());
            }
        });
    }
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < plans.size(); ++i) {
        uint64_t expected = 7 * kMs;
        for (size_t k = 0; k < plans[i].size(); ++k) {
            expected += plans[i][k] * kMs;
            EXPECT_EQ(wakes[i][k], expected) << "thread " << i << " sleep " << k;
        }
    }
}

TEST(VirtualClock, TimeStandsStillWhileARegisteredThreadWorks) {
    VirtualClock clock;
    Event release(false, false);
    std::atomic<bool> sleeperWoke{false};
    std::latch registered(2);
    std::thread worker([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        release.Wait();  // busy as far as the clock knows
        clock.SleepMs(1000);
    });
    std::thread sleeper([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        clock.SleepMs(10);
        sleeperWoke.store(true);
    });
    // Only the sleeper counts here, since the worker is blocked in a plain event wait.
    ASSERT_TRUE(clock.WaitUntilWaiting(1));
    // A real pause, so that a clock which wrongly moved on would have time to wake the sleeper.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(sleeperWoke.load());
    EXPECT_EQ(clock.NowNs(), 0u);
    release.Set();
    sleeper.join();
    worker.join();
    // The worker's sleep starts at 0, not at 10: the sleeper wakes at 10 and leaves, and the clock
    // then goes on to 1000.
    EXPECT_EQ(clock.NowNs(), 1000 * kMs);
}

TEST(VirtualClock, WaitEndsWhenAnUnregisteredThreadSetsTheEvent) {
    VirtualClock clock;
    Event hold(false, false), signal(false, false);
    bool result = false;
    // Starts at 1 so that the expected 0 can only come from the waiter.
    uint64_t returnedAt = 1;
    std::latch registered(2);
    std::thread holder([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        // Keeps this registered thread busy in the clock's eyes. Without it the waiter would be
        // alone and would jump to its 5000 ms timeout before the signal came.
        hold.Wait();
    });
    std::thread waiter([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        result = clock.WaitFor(signal, 5000);
        returnedAt = clock.NowNs();
    });
    ASSERT_TRUE(clock.WaitUntilWaiting(1));
    // Has to come before hold is set: once the holder leaves, nothing stops the clock from running
    // to the waiter's deadline.
    signal.Set();
    waiter.join();
    hold.Set();
    holder.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(returnedAt, 0u);
    EXPECT_FALSE(signal.IsSet());  // an auto-reset event is taken by the wait
}

TEST(VirtualClock, EventSetByASleeperBeatsTheWaitersTimeout) {
    VirtualClock clock;
    Event signal(false, false);
    bool result = false;
    uint64_t waiterAt = 0, setterAt = 0;
    std::latch registered(2);
    std::thread waiter([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        result = clock.WaitFor(signal, 1000);
        waiterAt = clock.NowNs();
    });
    std::thread setter([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        clock.SleepMs(10);
        // From here the waiter must count as awake even if it has not run yet. Otherwise the
        // setter's next sleep would leave nobody busy, and the clock would jump on from 10 ms to a
        // later deadline.
        signal.Set();
        clock.SleepMs(5000);  // must not carry the waiter past its wake-up
        setterAt = clock.NowNs();
    });
    waiter.join();
    setter.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(waiterAt, 10 * kMs);
    EXPECT_EQ(setterAt, 5010 * kMs);
}

TEST(VirtualClock, WaitTimesOutAtItsDeadline) {
    VirtualClock clock;
    Event never(true, false);
    bool result = true;
    std::thread t([&] {
        ClockThreadScope scope(clock);
        result = clock.WaitFor(never, 250);
    });
    t.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(clock.NowNs(), 250 * kMs);
}

TEST(VirtualClock, AdvanceWakesUnregisteredSleepers) {
    VirtualClock clock;
    std::atomic<bool> woke{false};
    std::thread t([&] {
        clock.SleepMs(100);
        woke.store(true);
    });
    // The deadline is counted from the moment the sleep begins. If the clock were advanced before
    // that, the thread would sleep until 150 ms and the join below would hang.
    ASSERT_TRUE(clock.WaitUntilWaiting(1));
    clock.Advance(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke.load());  // no registered thread: only Advance moves time
    clock.Advance(50);
    t.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(clock.NowNs(), 100 * kMs);
}

TEST(VirtualClock, UnregisteringLetsTheOthersSleep) {
    VirtualClock clock;
    Event release(false, false);
    std::latch registered(2);
    std::thread leaver([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        release.Wait();
    });  // leaves while the sleeper is asleep
    std::thread sleeper([&] {
        ClockThreadScope scope(clock);
        registered.arrive_and_wait();
        clock.SleepMs(40);
    });
    ASSERT_TRUE(clock.WaitUntilWaiting(1));
    // The leaver then unregisters without ever sleeping, so the end of its scope must itself let
    // the clock move, or the sleeper would never wake.
    release.Set();
    leaver.join();
    sleeper.join();
    EXPECT_EQ(clock.NowNs(), 40 * kMs);
}

TEST(VirtualClock, ZeroWaitsDoNotBlock) {
    struct Case { bool manual; bool initial; bool expected; };
    for (Case c : {Case{false, true, true}, Case{true, true, true}, Case{false, false, false}}) {
        VirtualClock clock;
        Event e(c.manual, c.initial);
        EXPECT_EQ(clock.WaitFor(e, 0), c.expected);
        // Even a zero wait takes a set auto-reset event, while a manual-reset one stays set.
        EXPECT_EQ(e.IsSet(), c.manual && c.initial);
        clock.SleepMs(0);
        EXPECT_EQ(clock.NowNs(), 0u);
    }
}

TEST(VirtualClock, PingPongBetweenThreeThreadsKeepsExactTime) {
    // Three registered threads hand a token round with timed waits; each
    // holds it for 5 ms of clock time. No wait may time out, and the clock
    // shows exactly the time spent holding the token.
    VirtualClock clock;
    constexpr int kRounds = 200;
    // Only the first event starts set, so thread 0 begins and the others queue behind it.
    Event turn[3] = {Event(false, true), Event(false, false), Event(false, false)};
    std::atomic<int> timeouts{0};
    std::vector<std::thread> threads;
    std::latch registered(3);
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&, i] {
            ClockThreadScope scope(clock);
            registered.arrive_and_wait();
            for (int r = 0; r < kRounds; ++r) {
                // A turn comes round after at most 10 ms of clock time, so a timeout at 60000
                // would mean that the clock ran past a Set whose waiter had not woken yet.
                if (!clock.WaitFor(turn[i], 60000)) timeouts.fetch_add(1);
                clock.SleepMs(5);
                turn[(i + 1) % 3].Set();
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(timeouts.load(), 0);
    // 3 threads, 200 rounds and 5 ms per turn make 3000 ms.
    EXPECT_EQ(clock.NowNs(), uint64_t{3 * kRounds * 5} * kMs);
}
