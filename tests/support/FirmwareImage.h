#pragma once
// Firmware images the card code accepts, made at test time.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "card/Firmware.h"

namespace testsupport {

// Bytes of a running pattern with the image's check value at 0xFFC.
inline std::vector<uint8_t> FirmwareImage(size_t size) {
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
    for (int i = 0; i < 4; ++i) image[0xFFC + i] = 0;
    const uint32_t check = FirmwareCheckValue(image.data(), image.size());
    for (int i = 0; i < 4; ++i) image[0xFFC + i] = static_cast<uint8_t>(check >> (8 * i));
    return image;
}

// Whether one of the card's two firmware slot headers names this image
// (of whole sectors): its tag, then its size.
inline bool FirmwareSlotHolds(const std::string& card, const std::vector<uint8_t>& image) {
    const uint64_t want[2] = {FirmwareTag(image.data(), image.size()), image.size()};
    for (uint64_t slot : {0x7800000ull, 0x7D00000ull}) {
        std::ifstream in(card, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(slot));
        uint8_t header[8] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        uint64_t field[2] = {};
        for (int f = 0; f < 2; ++f)
            for (int i = 3; i >= 0; --i) field[f] = field[f] << 8 | header[4 * f + i];
        if (in && field[0] == want[0] && field[1] == want[1]) return true;
    }
    return false;
}

}  // namespace testsupport
