#pragma once
// FAT boot sectors as the formatter writes and reads them.

#include <array>
#include <cstdint>

#include "card/FormatGeometry.h"

using SectorBytes = std::array<uint8_t, 512>;

// 0xAA55 and a FAT type text ("FAT12"/"FAT16" at 54, "FAT32"/"XHFS "/"XHFAT" at 82).
bool IsFatBootSector(const uint8_t* sector);
// 1 FAT12, 2 FAT16, 3 FAT32, 0 unrecognised or no 0xAA55.
int GetFatType(const uint8_t* sector);

// Volume 1 says the card is the recorder's: 0xAA55 and "XHFS" at 43 in
// sector 0, or in the sector at byte 512 when sector 0's size field is 0.
bool IsRecorderVolume1(const uint8_t* sector0, const uint8_t* sector1);

// The fields of a volume boot sector the formatter and the settings use.
struct FatVolumeInfo {
    uint32_t dataStart = 0;     // sectors from the volume start
    uint64_t dataClusters = 0;  // clusters of the data area
    uint16_t rsvdSecCnt = 0;
    uint8_t sectorsPerCluster = 0;
};

// False for anything the layout cannot use (see the checks inside).
bool ReadFatVolumeInfo(const uint8_t* sector, FatVolumeInfo& info);

// The boot sector and FSInfo sector of a new FAT32 volume. The boot sector
// comes complete; the writer invalidates it until the volume is written.
SectorBytes BuildFat32BootSector(const VolumeGeometry& g, VolumeKind kind);
SectorBytes BuildFat32FsInfo();
