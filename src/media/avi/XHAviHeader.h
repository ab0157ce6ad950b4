#pragma once
// The 36-byte description of a recording: the card form built from a slot's
// header sector (tag "0040") and the PC form of a backup's xhh1 chunk ("0400").

#include <cstdint>

#pragma pack(push, 1)
struct XHAviHeader {
    char tag[4];
    uint8_t entryFirstByte;  // 0 (card) or 'P' (PC)
    uint8_t zero[10];
    uint8_t resolution;      // ResolutionCode
    uint8_t listIndex;
    uint8_t framesPerSecond;
    uint8_t startTime[6];    // card time
    uint16_t sizeMiB;        // card form; first cluster high word in the PC form
    uint8_t lockFlag;
    uint8_t emptyFlag;
    uint8_t groupByte;
    uint8_t groupHigh;
    uint16_t clusterLow;
    uint32_t frameCount;
};
#pragma pack(pop)
static_assert(sizeof(XHAviHeader) == 36);

// 1 = 1280x720, 2 = 640x480, 3 = 720x480, 4 = 720x576, 5 = 1280x480 (two
// views), 6 = 640x360 or 640x390, 0 = any other size.
uint8_t ResolutionCode(uint32_t width, uint32_t height);
