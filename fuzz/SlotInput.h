#pragma once
// A card slot from a fuzz input: u32 length of the slot's first bytes, those
// bytes, then the three side-data blocks (XHIQ, XHGS, XHGI), each a u16
// length and its bytes, placed at their offsets.

#include <cstring>
#include <memory>

#include "FuzzScript.h"
#include "support/SlotMemoryFile.h"

namespace fuzz {

inline std::unique_ptr<SlotMemoryFile> MakeSlot(const std::vector<uint8_t>& bytes) {
    size_t pos = 0;
    auto take = [&](size_t n) {
        size_t k = n < bytes.size() - pos ? n : bytes.size() - pos;
        std::vector<uint8_t> out(bytes.begin() + long(pos), bytes.begin() + long(pos + k));
        pos += k;
        return out;
    };
    auto number = [&](size_t width) {
        std::vector<uint8_t> b = take(width);
        uint32_t v = 0;
        for (size_t i = 0; i < b.size(); ++i) v |= uint32_t(b[i]) << (8 * i);
        return v;
    };
    std::vector<uint8_t> head = take(number(4));
    std::vector<uint8_t> tail(0x18000);
    for (size_t block = 0; block < 3; ++block) {
        std::vector<uint8_t> b = take(number(2));
        if (!b.empty()) std::memcpy(tail.data() + block * 0x8000, b.data(), b.size() < 0x8000 ? b.size() : 0x8000);
    }
    return std::make_unique<SlotMemoryFile>(std::move(head), std::move(tail));
}

}  // namespace fuzz
