#pragma once
// Rectangles, lock results and blit options of the drawing surfaces.

#include <cstdint>

namespace platform {

// Right and bottom exclusive.
struct DrawRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const DrawRect&) const = default;
};

DrawRect Intersect(const DrawRect& a, const DrawRect& b);

// What Lock hands out: the memory of the whole surface.
struct SurfaceLock {
    uint8_t* bits = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 32 (BGRA, the alpha byte unused) or 16 (RGB565)
};

struct BltOptions {
    bool rotate180 = false;       // mirror left-right and up-down
    bool sourceColorKey = false;  // skip source pixels equal to the source's key
};

// 0x00RRGGBB as a pixel of the given depth.
uint32_t PixelForDepth(uint32_t rgb, int bitsPerPixel);

}  // namespace platform
