/*
 * Checks by tables how six date bytes become seconds since 1970, how a millisecond tick becomes
 * nanoseconds, and how a zone offset becomes whole hours. The local zone is set anew for each row
 * through a scoped object, because the conversions depend on it. Where a named zone has no data on
 * the machine, the skip leaves the whole test, so the rows after it do not run either.
 */
#include <gtest/gtest.h>

#include <string>

#include "card/CardTime.h"
#include "platform/base/Time.h"
#include "platform/base/VirtualClock.h"
#include "support/ScopedEnv.h"

using testsupport::HaveTimeZone;
using testsupport::ScopedTimeZone;

namespace {
// One instant in the northern summer and one in winter, so a zone with daylight saving shows two
// different offsets.
constexpr int64_t kJuly2020 = 1593561600;    // 2020-07-01 00:00:00 UTC
constexpr int64_t kJanuary2020 = 1579046400; // 2020-01-15 00:00:00 UTC
}  // namespace

// The bytes are year since 2000, month, day, hour, minute and second. The Shanghai row is the UTC
// row less 8 * 3600 = 28800 seconds: 1359676799 - 28800 = 1359647999. Month 0 and day 0 are
// carried back rather than refused, so {13, 0, 15} is 15 December 2012.
TEST(CardTime, Date6ToTimeReadsTheCardAsLocalTime) {
    struct Case { const char* tz; uint8_t date[6]; int64_t expected; const char* what; };
    const Case cases[] = {
        {"UTC", {13, 1, 31, 23, 59, 59}, 1359676799, "31 January 2013, 23:59:59"},
        {"Asia/Shanghai", {13, 1, 31, 23, 59, 59}, 1359647999, "the same, 8 hours earlier in UTC"},
        {"UTC", {13, 0, 15, 0, 0, 0}, 1355529600, "month 0 is December of the year before"},
        {"UTC", {13, 3, 0, 12, 0, 0}, 1362052800, "day 0 is the last day of the month before"},
        {"UTC", {20, 2, 29, 0, 0, 0}, 1582934400, "a leap day"},
        {"America/New_York", {20, 7, 1, 12, 0, 0}, 1593619200, "summer time, UTC-4"},
        {"America/New_York", {20, 1, 1, 12, 0, 0}, 1577898000, "standard time, UTC-5"},
        {"Asia/Kolkata", {0, 1, 1, 0, 0, 0}, 946665000, "year byte 0 is 2000; UTC+5:30"},
        {"UTC", {255, 12, 31, 23, 59, 59}, 9025257599, "year byte 255 needs 64 bits"},
    };
    for (const Case& c : cases) {
        if (std::string(c.tz) != "UTC" && !HaveTimeZone(c.tz)) GTEST_SKIP() << "no time-zone data (tzdata)";
        ScopedTimeZone tz(c.tz);
        EXPECT_EQ(Date6ToTime(c.date), c.expected) << c.tz << ": " << c.what;
    }
}

// The fraction of a millisecond is dropped before scaling: 1,500,000 ns is 1 ms, which gives
// 1,000,000 ns.
TEST(CardTime, TickCountNsIsTheMillisecondCountInNanoseconds) {
    struct Case { uint64_t clockNs; uint64_t expected; };
    const Case cases[] = {
        {0, 0},
        {1'500'000, 1'000'000},                               // whole milliseconds only
        {4'000'000'000ull * 1'000'000, 4'000'000'000'000'000ull},  // no 32-bit overflow
        {5'000'000'000ull * 1'000'000, 5'000'000'000'000'000ull},  // past 2^32 ms: no wrap
    };
    for (const Case& c : cases) {
        platform::VirtualClock clock(c.clockNs);
        EXPECT_EQ(TickCountNs(clock), c.expected) << c.clockNs;
    }
    // Without an argument the real clock is used. The tick is read first, so the later value
    // cannot be smaller, and the one second allowed between them covers a slow machine.
    const uint64_t before = platform::GetTickCount64() * 1'000'000;
    const uint64_t now = TickCountNs();
    EXPECT_GE(now, before);
    EXPECT_LE(now - before, 1'000'000'000u);
}

// Rounding toward zero differs from rounding down only for zones behind UTC: -3:30 is -12600 s,
// and -12600 / 3600 gives -3, not -4.
TEST(CardTime, TimeZoneHoursAreWholeHoursTowardZero) {
    struct Case { const char* tz; int64_t at; int expected; };
    const Case cases[] = {
        {"UTC", kJuly2020, 0},
        {"Asia/Shanghai", kJuly2020, 8},
        {"America/New_York", kJuly2020, -4},   // daylight saving in force
        {"America/New_York", kJanuary2020, -5},
        {"Asia/Kolkata", kJuly2020, 5},        // +5:30
        {"Asia/Kathmandu", kJuly2020, 5},      // +5:45
        {"America/St_Johns", kJanuary2020, -3}, // -3:30
        {"America/St_Johns", kJuly2020, -2},   // -2:30 in summer
        {"XST3:30", kJuly2020, -3},            // a POSIX zone at -3:30, no tzdata needed
        {"Pacific/Chatham", kJanuary2020, 13}, // +13:45
    };
    for (const Case& c : cases) {
        const std::string name = c.tz;
        // A slash marks the names that need zone data; "UTC" and "XST3:30" run without it. In the
        // POSIX form a positive number means behind UTC, hence the expected -3.
        if (name.find('/') != std::string::npos && !HaveTimeZone(name)) GTEST_SKIP() << "no time-zone data (tzdata)";
        ScopedTimeZone tz(name);
        EXPECT_EQ(GetTimeZoneHoursAt(c.at), c.expected) << name << " at " << c.at;
    }
}

TEST(CardTime, TimeZoneHoursNow) {
    if (!HaveTimeZone("Asia/Shanghai")) GTEST_SKIP() << "no time-zone data (tzdata)";
    ScopedTimeZone tz("Asia/Shanghai");  // no daylight saving: 8 all year
    EXPECT_EQ(GetTimeZoneHours(), 8);
}
