#pragma once
// The figures of the card speed test, handed back to the caller.

#include <cstdint>

struct SpeedTestResult {
    uint32_t readKBps = 0;   // KiB per second
    uint32_t writeKBps = 0;  // KiB per second
    uint64_t bytesRead = 0;  // in the read phase
    uint64_t bytesWritten = 0;
    uint64_t readNs = 0;     // time of the timed reads
    uint64_t writeNs = 0;    // time of the timed writes, the final flush included
};

// KiB per second; a zero time counts as one nanosecond.
uint32_t KiBPerSecond(uint64_t bytes, uint64_t elapsedNs);
