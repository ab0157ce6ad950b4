#pragma once
// The recorder's card time and the PC clocks the card code reads.
//
// card time: 6 bytes {year - 2000, month 1-12, day, hour, minute, second},
// in the recorder's local time, which the PC's local-time rules interpret.

#include <cstdint>

#include "platform/base/Clock.h"

// Seconds since 1970 (UTC) of a card time read as the PC's local time.
// Out-of-range fields normalise as mktime does (month 0 is December of the
// year before, day 0 the last day of the month before).
int64_t Date6ToTime(const uint8_t date[6]);

// The millisecond tick count of the clock times 1,000,000: the playback
// engine's clock. Taken from the 64-bit count, so it does not wrap.
uint64_t TickCountNs(platform::Clock& clock = platform::SystemClock());

// The PC's offset of local time from UTC in whole hours, truncated toward
// zero (+5:30 gives 5, -3:30 gives -3), now or at the given UTC time.
int GetTimeZoneHours();
int GetTimeZoneHoursAt(int64_t utcTime);
