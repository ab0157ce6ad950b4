#pragma once
// The PC's offset from UTC in whole hours, as the card stores it: the
// hours of (local time - UTC), truncated toward zero (+5:30 gives 5,
// -3:30 gives -3), for the moment given.

#include <cstdint>
#include <ctime>

int8_t TimeZoneHours(std::time_t now);
int8_t CurrentTimeZoneHours();
