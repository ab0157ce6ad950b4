/*
 * Computes word sums over a firmware image and decides whether and where it fits in a slot;
 * nothing is written here. PlanFirmwareSlot fills the plan only after the size, slot and room
 * checks have passed, so a refused image leaves it untouched.
 */
#include "card/Firmware.h"

#include <cstring>

#include "card/LittleEndian.h"

namespace {

uint32_t WordSum(const uint8_t* p, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2) sum += GetLe16(p + i);
    // The bytes 01 02 03 give 0x0201 + 0x03 = 0x0204. Sums wrap at 32 bits.
    if (n % 2) sum += p[n - 1];
    return sum;
}

// A u32 of the image padded with zero bytes.
uint32_t PaddedLe32(const uint8_t* image, size_t size, size_t offset) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        if (offset + k < size) v |= uint32_t{image[offset + k]} << (8 * k);
    return v;
}

}  // namespace

uint32_t FirmwareTag(const uint8_t* image, size_t size) { return WordSum(image, size); }

uint32_t FirmwareCheckValue(const uint8_t* image, size_t size) {
    constexpr size_t kStart = 4096;
    constexpr size_t kLength = 0x9F000;
    // The sum starts after the first 4096 bytes, which hold the check value itself at 0xFFC, so
    // storing the value does not alter it.
    if (size <= kStart) return 0;
    const size_t n = size - kStart < kLength ? size - kStart : kLength;
    return WordSum(image + kStart, n);
}

bool IsValidFirmwareImage(const uint8_t* image, size_t size, uint32_t checkValue) {
    // The minimum of 4096 bytes also keeps the four-byte read at 0xFFC inside the image.
    if (!image || size < kFirmwareMinBytes) return false;
    return GetLe32(image + kFirmwareCheckOffset) == checkValue ||
           std::memcmp(image, "XHBOOT", 6) == 0;
}

FirmwarePlacement PlanFirmwareSlot(const uint8_t* image, size_t size, uint32_t slot,
                                   FirmwareSlotPlan& plan) {
    if (!image || size < kFirmwareMinBytes) return FirmwarePlacement::TooSmall;
    if (slot == 0) {
        // An image too short to reach the select word counts as having zero there and goes to slot
        // B.
        const bool selectsA = size > kFirmwareSelectOffset &&
                              PaddedLe32(image, size, kFirmwareSelectOffset) != 0;
        slot = selectsA ? kFirmwareSlotAMiB : kFirmwareSlotBMiB;
    }
    uint64_t room;
    if (slot == kFirmwareSlotAMiB)
        room = kFirmwareSlotARoom;
    else if (slot == kFirmwareSlotBMiB)
        room = kFirmwareSlotBRoom;
    else
        return FirmwarePlacement::BadSlot;
    const uint64_t padded = (uint64_t{size} + 511) / 512 * 512;
    // 5,000 bytes pad to 5,120 and take 1 chunk. A padded size that is an exact multiple gets one
    // more: 102,400 bytes take 2.
    const uint64_t chunks = (padded + kFirmwareChunkBytes + 511) / kFirmwareChunkBytes;
    // The header sector counts too: slot B holds at most 30 chunks, 512 + 30 x 102,400 = 3,072,512
    // of 3,145,728 bytes.
    if (512 + chunks * kFirmwareChunkBytes > room) return FirmwarePlacement::TooLarge;
    plan.address = uint64_t{slot} * 0x100000;
    plan.paddedSize = static_cast<uint32_t>(padded);
    plan.chunks = static_cast<uint32_t>(chunks);
    return FirmwarePlacement::Ok;
}
