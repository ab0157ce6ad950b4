/*
 * Checks that a critical section shuts out other threads while its owner may enter again, and that
 * it is free only after as many leaves as enters. Each test probes the state from a second thread,
 * since a try by the owner would succeed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/CriticalSection.h"

using platform::CriticalSection;
using platform::CriticalSectionLock;

namespace {
bool TryFromAnotherThread(CriticalSection& cs) {
    bool entered = false;
    std::thread t([&] {
        entered = cs.TryEnter();
        // Leaves on the thread that entered, so the probe does not change the state.
        if (entered) cs.Leave();
    });
    t.join();
    return entered;
}
}  // namespace

TEST(CriticalSection, TryEnterFromAnotherThreadFailsWhileHeld) {
    CriticalSection cs;
    EXPECT_TRUE(TryFromAnotherThread(cs));
    cs.Enter();
    EXPECT_FALSE(TryFromAnotherThread(cs));
    cs.Leave();
    EXPECT_TRUE(TryFromAnotherThread(cs));
}

TEST(CriticalSection, OwnerMayEnterAgain) {
    CriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());
    cs.Leave();
    EXPECT_FALSE(TryFromAnotherThread(cs));  // still held once
    cs.Leave();
    EXPECT_TRUE(TryFromAnotherThread(cs));
}

TEST(CriticalSection, LockHoldsForItsScope) {
    CriticalSection cs;
    {
        CriticalSectionLock lock(cs);
        EXPECT_FALSE(TryFromAnotherThread(cs));
    }
    EXPECT_TRUE(TryFromAnotherThread(cs));
}
