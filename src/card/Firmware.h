#pragma once
// Recorder firmware images: the values the tool box computes from the file
// and the checks made before anything is written to a firmware slot.

#include <cstddef>
#include <cstdint>

// The slots the recorder looks at, in MiB, and the room of each: slot A
// reaches to slot B, slot B to volume 2.
constexpr uint32_t kFirmwareSlotAMiB = 120;
constexpr uint32_t kFirmwareSlotBMiB = 125;
constexpr uint64_t kFirmwareSlotARoom = 0x500000;
constexpr uint64_t kFirmwareSlotBRoom = 0x300000;
constexpr size_t kFirmwareMinBytes = 4096;
constexpr size_t kFirmwareChunkBytes = 102400;
constexpr size_t kFirmwareCheckOffset = 0xFFC;
constexpr size_t kFirmwareSelectOffset = 0xA81F8;

// Sum of the file's 16-bit little-endian words (an odd last byte counts as
// a word with a zero high byte).
uint32_t FirmwareTag(const uint8_t* image, size_t size);
// Sum of the words of the 0x9F000 bytes from offset 4096 (those present).
uint32_t FirmwareCheckValue(const uint8_t* image, size_t size);

// The image carries the check value at 0xFFC, or starts with "XHBOOT".
bool IsValidFirmwareImage(const uint8_t* image, size_t size, uint32_t checkValue);

enum class FirmwarePlacement { Ok, BadSlot, TooSmall, TooLarge };

struct FirmwareSlotPlan {
    uint64_t address = 0;     // of the header sector
    uint32_t paddedSize = 0;  // the image size in the header: a multiple of 512
    uint32_t chunks = 0;      // 102,400-byte chunks written after the header
};

// slot: 0 (chosen from the image), 120 or 125. Everything that is written
// (header and whole chunks) must fit the slot's room.
FirmwarePlacement PlanFirmwareSlot(const uint8_t* image, size_t size, uint32_t slot,
                                   FirmwareSlotPlan& plan);
