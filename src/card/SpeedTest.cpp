/*
 * Computes the rate in double precision and caps it before the cast, where an out-of-range value
 * would be undefined.
 */
#include "card/SpeedTest.h"

uint32_t KiBPerSecond(uint64_t bytes, uint64_t elapsedNs) {
    if (elapsedNs == 0) elapsedNs = 1;
    const double kibPerSecond = static_cast<double>(bytes) / 1024.0 * 1e9 / static_cast<double>(elapsedNs);
    return kibPerSecond >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(kibPerSecond);
}
