/*
 * Checks the two kinds of event: a manual one stays set until it is reset, an auto one is cleared
 * by the wait that takes its signal. Most checks use a wait of zero, which only polls; the last
 * three tests cover waking, timeout and several waiters with real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Time.h"

using platform::Event;

TEST(Event, InitialStateAndResetKinds) {
    struct Case { bool manual; bool initial; bool firstWait; bool secondWait; };
    const Case cases[] = {
        {false, true, true, false},   // auto reset: the first wait takes the signal
        {true, true, true, true},     // manual reset: stays signalled
        {false, false, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        Event e(c.manual, c.initial);
        // Comes before the waits on purpose: asking for the state must not use up the signal of an
        // auto event.
        EXPECT_EQ(e.IsSet(), c.initial) << c.manual << c.initial;
        EXPECT_EQ(e.Wait(0), c.firstWait) << c.manual << c.initial;
        EXPECT_EQ(e.Wait(0), c.secondWait) << c.manual << c.initial;
    }
}

TEST(Event, SetAndResetOperations) {
    struct Case { bool manual; bool initial; bool set; bool reset; bool expectSet; };
    const Case cases[] = {
        {false, false, true, false, true},
        {true, false, true, false, true},
        {false, true, false, true, false},
        {true, true, false, true, false},
        {true, false, true, true, false},  // reset after set clears it
    };
    for (const Case& c : cases) {
        Event e(c.manual, c.initial);
        if (c.set) e.Set();
        if (c.reset) e.Reset();
        EXPECT_EQ(e.IsSet(), c.expectSet) << c.manual << c.initial << c.set << c.reset;
        EXPECT_EQ(e.Wait(0), c.expectSet);
    }
}

TEST(Event, SetFromAnotherThreadWakesWaiter) {
    Event e(false, false);
    // No order between the threads is needed. If Set comes first, the signal is kept until the
    // wait takes it.
    std::thread t([&] { e.Set(); });
    EXPECT_TRUE(e.Wait(5000));
    t.join();
}

TEST(Event, WaitTimesOutAfterItsTime) {
    Event e(false, false);
    const uint64_t t0 = platform::MonotonicNs();
    EXPECT_FALSE(e.Wait(30));
    // Only the lower limit is checked, as a busy machine may wake the thread late. 30 ms is
    // 30000000 ns.
    EXPECT_GE(platform::MonotonicNs() - t0, 30u * 1000000u);
}

TEST(Event, ReleasedWaitersByKind) {
    // Three waiters, one Set: a manual event releases all, an auto event one.
    struct Case { bool manual; int released; };
    for (Case c : {Case{true, 3}, Case{false, 1}}) {
        Event e(c.manual, false);
        std::atomic<int> released{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 3; ++i)
            waiters.emplace_back([&] {
                // The limit lets the two waiters that an auto event does not release give up, so
                // the joins return.
                if (e.Wait(300)) released.fetch_add(1);
            });
        // Gives the threads time to be waiting when Set comes. A late one does not change the
        // counts, because the signal stays until it is taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e.Set();
        for (auto& t : waiters) t.join();
        EXPECT_EQ(released.load(), c.released) << c.manual;
    }
}
