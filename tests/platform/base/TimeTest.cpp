/*
 * Takes its readings in a bracket: the nanosecond clock before and after, and the tick counters or
 * a sleep in between, so rounding down to milliseconds cannot upset the bounds. The last test puts
 * the shared system clock through the Clock interface in real time.
 */
#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Time.h"

TEST(Time, TickCountsFollowTheMonotonicClock) {
    const uint64_t ns0 = platform::MonotonicNs();
    const uint64_t tick64 = platform::GetTickCount64();
    // Read after tick64, so the unsigned difference below counts forward and stays small even if
    // the low half wraps between the reads: 3 - 0xFFFFFFFE is 5.
    const uint32_t tick32 = platform::GetTickCount();
    const uint64_t ns1 = platform::MonotonicNs();
    EXPECT_LE(ns0 / 1000000u, tick64);
    EXPECT_LE(tick64, ns1 / 1000000u);
    // The 32-bit count is the low half of the 64-bit one (read a moment later).
    EXPECT_LE(static_cast<uint32_t>(tick32 - static_cast<uint32_t>(tick64)), 1000u);
}

TEST(Time, SleepLastsAtLeastItsTime) {
    for (uint32_t ms : {0u, 1u, 25u}) {
        const uint64_t t0 = platform::MonotonicNs();
        platform::Sleep(ms);
        EXPECT_GE(platform::MonotonicNs() - t0, uint64_t{ms} * 1000000u) << ms;
    }
}

TEST(Time, SystemClockIsTheRealOne) {
    platform::Clock& clock = platform::SystemClock();
    const uint64_t t0 = clock.NowNs();
    clock.SleepMs(10);
    const uint64_t t1 = clock.NowNs();
    EXPECT_GE(t1 - t0, 10u * 1000000u);
    platform::Event e(false, false);
    EXPECT_FALSE(clock.WaitFor(e, 5));
    e.Set();
    EXPECT_TRUE(clock.WaitFor(e, 5));
    EXPECT_GE(clock.NowNs(), t1);
}
