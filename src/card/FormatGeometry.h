#pragma once
// The arithmetic of a format: CHS geometry, the FAT32 volumes of the
// recorder's layout and of a plain card, and the number of 128 MiB files.
// Everything here is computed before the first sector is written.

#include <cstdint>

// Volume 2 of the recorder's layout starts at 128 MiB.
constexpr uint64_t kVolume2Address = 0x8000000;
constexpr uint64_t kVolume2Sector = kVolume2Address / 512;
// A recorder card must be larger than 2 GiB.
constexpr uint64_t kMinXhCardSectors = 0x400000;
// The file-entry table ends with a zero record: at most 255 files.
constexpr uint32_t kMaxXhFiles = 255;
constexpr uint32_t kClustersPerXhFile = 4096;

struct ChsGeometry {
    uint16_t cylinders = 0;
    uint8_t heads = 0;
    uint8_t sectorsPerTrack = 0;
};

// False for more sectors than the table covers (32 GiB).
bool CalcChsGeometry(uint64_t sectors, ChsGeometry& chs);

enum class VolumeKind : int {
    PlainFat32 = 1,  // one FAT32 volume from sector 0
    XhVolume2 = 2,   // volume 2 of the recorder's layout at 128 MiB
};

struct VolumeGeometry {
    uint64_t startSector = 0;  // on the card
    uint32_t totSec = 0;
    uint32_t fatSz = 0;
    uint16_t rsvdSecCnt = 0;
    uint8_t sectorsPerCluster = 0;
    uint8_t numFats = 0;
    ChsGeometry chs;

    // Sectors from the volume start to the first data cluster.
    uint32_t DataStart() const { return rsvdSecCnt + numFats * fatSz; }
};

// False when the card is too small or too large for the geometry table.
bool CalcVolumeGeometry(uint64_t cardSectors, VolumeKind kind, VolumeGeometry& geometry);

// Files of 4096 clusters that fit in a volume 2 of that many data clusters:
// file k takes clusters 3 + 4096 k to 2 + 4096 (k + 1), after the root
// cluster 2, so the last one still ends inside the volume.
uint32_t XhFileCount(uint64_t dataClusters);
