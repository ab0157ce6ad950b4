/*
 * Converts between card time, clock ticks and the PC's time zone, leaving local-time rules to
 * mktime.
 */
#include "card/CardTime.h"

#include <chrono>
#include <ctime>

int64_t Date6ToTime(const uint8_t date[6]) {
    std::tm local{};
    local.tm_sec = date[5];
    local.tm_min = date[4];
    local.tm_hour = date[3];
    local.tm_mday = date[2];
    // mktime counts months from 0 and years from 1900, so year byte 24 becomes 124, meaning 2024.
    local.tm_mon = date[1] - 1;
    local.tm_year = date[0] + 100;
    local.tm_isdst = -1;  // the local rules decide
    return static_cast<int64_t>(std::mktime(&local));
}

// Dividing first drops the part below a millisecond: 1,999,999 ns gives 1,000,000.
uint64_t TickCountNs(platform::Clock& clock) { return clock.NowNs() / 1000000u * 1000000u; }

int GetTimeZoneHoursAt(int64_t utcTime) {
    using namespace std::chrono;
    const sys_seconds at{seconds{utcTime}};
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{at - day};
    std::tm utc{};
    utc.tm_year = static_cast<int>(ymd.year()) - 1900;
    utc.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    utc.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    utc.tm_hour = static_cast<int>(hms.hours().count());
    utc.tm_min = static_cast<int>(hms.minutes().count());
    utc.tm_sec = static_cast<int>(hms.seconds().count());
    utc.tm_isdst = -1;
    // The UTC clock's fields read as local time lie the offset behind now.
    const std::time_t utcFieldsAsLocal = std::mktime(&utc);
    if (utcFieldsAsLocal == static_cast<std::time_t>(-1)) return 0;
    // At UTC 12:00 in a +5:30 zone, 12:00 read as local time is 06:30 UTC; the difference of 19800
    // seconds gives 5 hours.
    const int64_t offsetSeconds = utcTime - static_cast<int64_t>(utcFieldsAsLocal);
    return static_cast<int>(offsetSeconds / 3600);
}

int GetTimeZoneHours() { return GetTimeZoneHoursAt(static_cast<int64_t>(std::time(nullptr))); }
