/*
 * Reads the steady clock and derives the tick counts from it, so changes to the wall clock do not
 * move them.
 */
#include "platform/base/Time.h"

#include <chrono>
#include <thread>

namespace platform {

uint64_t MonotonicNs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t GetTickCount64() { return MonotonicNs() / 1000000u; }

// The cast keeps the low 32 bits, which wrap after about 49.7 days.
uint32_t GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
