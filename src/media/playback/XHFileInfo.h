#pragma once
// A listed recording of the play list with the description its header
// gives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "media/playback/ListFileInfo.h"

// One listed recording: bytes 4 to 35 of its XHAviHeader (some replaced by
// the loader), then its ListFileInfo. Every field lies at its offset of
// the stored record, so the first 32 bytes copy as one block.
struct XHFileInfo {
    uint8_t zero[11] = {};
    uint8_t resolution = 0;       // 1 to 6, 0 = other; 5 = two views
    uint8_t listIndex = 0;        // card recordings: index in the card's list
    uint8_t framesPerSecond = 0;
    uint8_t startTime[6] = {};    // card time
    uint16_t sizeMiB = 0;
    uint8_t lockByte = 0;         // card: the lock-map byte; PC files: 0
    uint8_t emptyFlag = 0;        // 1 = no frames
    uint16_t groupKey = 0;        // the recorder's group byte, high byte zero
    uint8_t zero2[2] = {};
    uint32_t frameCount = 0;
    ListFileInfo file;
};
static_assert(std::is_standard_layout_v<XHFileInfo>);
static_assert(offsetof(XHFileInfo, resolution) == 11);
static_assert(offsetof(XHFileInfo, startTime) == 14);
static_assert(offsetof(XHFileInfo, sizeMiB) == 20);
static_assert(offsetof(XHFileInfo, lockByte) == 22);
static_assert(offsetof(XHFileInfo, groupKey) == 24);
static_assert(offsetof(XHFileInfo, frameCount) == 28);
static_assert(offsetof(XHFileInfo, file) == 32);

constexpr size_t kXHFileInfoHeadBytes = 32;

// A record whose first 32 bytes are bytes 4 to 35 of a 36-byte header.
XHFileInfo FileInfoFromHeader(const uint8_t* header36);

// True when the first record starts strictly earlier.
bool CompareStartTime(const XHFileInfo& a, const XHFileInfo& b);
