#pragma once
// The job worker's record of one card recording: the table's 32-byte
// directory entry rewritten with what the jobs need from the slot's header
// sector. Bytes 4 to 35 of a backup's xhh1 chunk hold one.

#include <cstdint>

#pragma pack(push, 1)
struct FileEntry {
    uint8_t firstByte;        // 0: the directory entry's first byte
    uint8_t zero[10];         // 1
    uint8_t resolution;       // 11: as XHAviHeader::resolution
    uint8_t listIndex;        // 12: the card reader's list index, which is the lock-map index
    uint8_t framesPerSecond;  // 13: header sector byte 132
    uint8_t startTime[6];     // 14: card time, header sector bytes 310 to 315
    uint16_t clusterHigh;     // 20
    uint8_t lockFlags;        // 22: lock-map byte 2 x listIndex + 1
    uint8_t emptyFlag;        // 23: 1 when the frame count is 0
    uint8_t groupByte;        // 24: header sector byte 321
    uint8_t groupHigh;        // 25: the directory entry's byte 25
    uint16_t clusterLow;      // 26
    uint32_t frameCount;      // 28: header sector u32 at 48

    uint32_t Cluster() const { return (uint32_t{clusterHigh} << 16) | clusterLow; }
    uint16_t GroupKey() const { return static_cast<uint16_t>(groupByte | (groupHigh << 8)); }
};
#pragma pack(pop)
static_assert(sizeof(FileEntry) == 32);
