#include "app/TimeZoneHours.h"

int8_t TimeZoneHours(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The UTC fields read as local time; the local rules decide daylight saving.
    utc.tm_isdst = -1;
    const std::time_t asLocal = mktime(&utc);
    if (asLocal == static_cast<std::time_t>(-1)) return 0;
    const long long seconds = static_cast<long long>(now) - static_cast<long long>(asLocal);
    return static_cast<int8_t>((seconds / 3600) % 24);
}

int8_t CurrentTimeZoneHours() { return TimeZoneHours(std::time(nullptr)); }
