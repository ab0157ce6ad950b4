#pragma once
// The recorder's side-data records as stored in the slot blocks and in the
// appended chunks of a PC file (1-byte packing, little-endian).

#include <cstdint>

#pragma pack(push, 1)

struct CardGpsRecord {
    uint16_t frameIndex;
    char status;  // 'A', 'V', 'B', 'C'
    uint16_t latInt;
    uint16_t latFrac;
    uint8_t latDigits;
    char latHemisphere;
    uint16_t lonInt;
    uint16_t lonFrac;
    uint8_t lonDigits;
    char lonHemisphere;
    uint16_t speedInt;
    uint8_t speedFrac;
    uint8_t speedDigits;
    uint16_t heading;
    uint8_t unused1[2];
    uint8_t time[6];  // card time of the fix
    uint8_t unused2[3];
};
static_assert(sizeof(CardGpsRecord) == 32);

struct GSensorSample {
    uint16_t index;
    int16_t x;
    int16_t y;
    int16_t z;
};
static_assert(sizeof(GSensorSample) == 8);

struct GSensorBlockInfo {
    uint32_t byteCount;  // 0 = no samples
    uint8_t gain[3];     // x, y, z
};
static_assert(sizeof(GSensorBlockInfo) == 7);

#pragma pack(pop)
