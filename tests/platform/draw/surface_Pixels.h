#pragma once
// Reads one pixel of a memory surface (16 or 32 bits) through a lock.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/draw/Surface.h"

inline uint32_t At(platform::Surface& s, int x, int y) {
    platform::SurfaceLock lock;
    EXPECT_TRUE(s.Lock(&lock));
    uint32_t p = 0;
    if (lock.bitsPerPixel == 32)
        std::memcpy(&p, lock.bits + y * lock.pitch + x * 4, 4);
    else
        std::memcpy(&p, lock.bits + y * lock.pitch + x * 2, 2);
    s.Unlock();
    return p;
}
