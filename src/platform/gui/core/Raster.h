#pragma once
// Internal: pixel operations of the mix modes and raster codes.

#include <cstdint>

#include "platform/gui/core/Image.h"
#include "platform/gui/core/Region.h"

namespace platform {

// Binary mix mode (R2_*) of pen or brush colour p over destination d.
inline uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
    unsigned f = static_cast<unsigned>(rop2 - 1) & 0xF;
    uint32_t r = 0;
    if (f & 1) r |= ~p & ~d;
    if (f & 2) r |= ~p & d;
    if (f & 4) r |= p & ~d;
    if (f & 8) r |= p & d;
    return r & 0xFFFFFF;
}

// Ternary raster code (high word's low byte) over pattern, source, destination.
inline uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0xAA: return d;
    default: break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r & 0xFFFFFF;
}

inline uint8_t RopCode(uint32_t rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
inline bool RopUsesSource(uint8_t c) { return ((c >> 2) ^ c) & 0x33; }
inline bool RopUsesPattern(uint8_t c) { return ((c >> 4) ^ c) & 0x0F; }

// A monochrome image holds only black and white.
inline uint32_t ToMono(uint32_t px) {
    unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 12800 ? 0xFFFFFF : 0;
}

// Applies a mix mode with one colour to every pixel of rect inside clip.
void FillRop2(Image& img, const Region& clip, const RECT& rect, int rop2, uint32_t color);
void SetPixelRop2(Image& img, const Region& clip, int x, int y, int rop2, uint32_t color);

}  // namespace platform
