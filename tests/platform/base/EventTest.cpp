#include <gtest/gtest.h>

#include <thread>

#include "platform/base/Event.h"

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
        EXPECT_EQ(e.Wait(0), c.firstWait) << c.manual << c.initial;
        EXPECT_EQ(e.Wait(0), c.secondWait) << c.manual << c.initial;
    }
}

TEST(Event, SetFromAnotherThreadWakesWaiter) {
    Event e(false, false);
    std::thread t([&] { e.Set(); });
    EXPECT_TRUE(e.Wait(5000));
    t.join();
}
