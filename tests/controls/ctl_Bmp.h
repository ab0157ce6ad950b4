/*
 * Builds a complete uncompressed BMP file in memory by asking a callback for the colour of each
 * pixel. The 54 header bytes are filled in first, then the rows from the picture's top to its
 * bottom, each placed where the format wants it.
 */
#pragma once
// 24-bit BMP file bytes made in the test, for skin files and resources.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace ctltest {

inline std::vector<uint8_t> MakeBmp(int width, int height, const std::function<platform::COLORREF(int, int)>& pixel) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> out(54 + imageSize, 0);
    // Writes the low byte first, whatever the host's byte order.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    out[26] = 1;
    out[28] = 24;
    put32(34, imageSize);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up, so y = 0 goes into the last one.
        uint8_t* row = out.data() + 54 + static_cast<size_t>((height - 1 - y) * stride);
        for (int x = 0; x < width; ++x) {
            const platform::COLORREF c = pixel(x, y);
            row[x * 3 + 0] = platform::GetBValue(c);
            row[x * 3 + 1] = platform::GetGValue(c);
            row[x * 3 + 2] = platform::GetRValue(c);
        }
    }
    return out;
}

}  // namespace ctltest
