#pragma once
// Tick count, monotonic clock and Sleep of the real machine. Engine threads
// take their time from a Clock (Clock.h) instead, so tests can run them on
// virtual time.

#include <cstdint>

namespace platform {

uint32_t GetTickCount();    // milliseconds since an arbitrary start, wraps at 2^32
uint64_t GetTickCount64();  // the same without the wrap
uint64_t MonotonicNs();     // nanoseconds, monotonic
void Sleep(uint32_t ms);

}  // namespace platform
