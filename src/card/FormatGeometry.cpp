/*
 * Derives volume sizes from a card's sector count. CalcVolumeGeometry takes the sectors from the
 * volume start, rounds them down to whole cylinders through CalcChsGeometry, and then sizes the
 * FAT and the reserved area.
 */
#include "card/FormatGeometry.h"

namespace {

struct ChsRow {
    uint64_t maxSectors;
    uint8_t heads;
    uint8_t sectorsPerTrack;
};

constexpr ChsRow kChsTable[] = {
    {4096, 2, 16},        {32768, 4, 16},      {65536, 8, 16},       {131072, 8, 32},
    {524288, 16, 32},     {1048576, 16, 63},   {2097152, 33, 63},    {4194304, 66, 63},
    {8388608, 132, 63},   {67108864, 128, 32},
};

}  // namespace

bool CalcChsGeometry(uint64_t sectors, ChsGeometry& chs) {
    for (const ChsRow& row : kChsTable) {
        // The first row that is large enough wins, so the table must stay in ascending order.
        if (sectors > row.maxSectors) continue;
        chs.heads = row.heads;
        chs.sectorsPerTrack = row.sectorsPerTrack;
        chs.cylinders = static_cast<uint16_t>(sectors / row.heads / row.sectorsPerTrack);
        return true;
    }
    return false;
}

bool CalcVolumeGeometry(uint64_t cardSectors, VolumeKind kind, VolumeGeometry& g) {
    const bool xh = kind == VolumeKind::XhVolume2;
    g = VolumeGeometry{};
    g.startSector = xh ? kVolume2Sector : 0;
    if (cardSectors <= g.startSector) return false;
    const uint64_t n = cardSectors - g.startSector;
    if (!CalcChsGeometry(n, g.chs)) return false;
    // Sectors beyond the last whole cylinder are left out of the volume.
    const uint64_t totSec =
        uint64_t{g.chs.cylinders} * g.chs.heads * g.chs.sectorsPerTrack;
    g.sectorsPerCluster = xh ? 64 : 8;
    g.numFats = xh ? 1 : 2;
    const uint64_t spc = g.sectorsPerCluster;
    // One FAT sector holds 4096 / 32 = 128 entries; the added 1 covers the remainder.
    const uint64_t fatSz = ((totSec / spc) * 32) / 4096 + 1;
    // Reserved sectors cover the boot, FSInfo and backup sectors 0 to 7 and
    // put the data area on a cluster boundary.
    const uint64_t l = 7 + g.numFats * fatSz;
    // With one FAT of 1000 sectors and 64 per cluster, l is 1007 and rsvd is 71 - 47 = 24, so the
    // data starts at 1024 = 16 x 64.
    uint64_t rsvd = 7 + spc - (l % spc);
    // Keeps the data at least two clusters into the volume, as ReadFatVolumeInfo demands.
    if (l < 2 * spc) rsvd += spc;
    if (totSec <= rsvd + g.numFats * fatSz + spc) return false;
    g.totSec = static_cast<uint32_t>(totSec);
    g.fatSz = static_cast<uint32_t>(fatSz);
    g.rsvdSecCnt = static_cast<uint16_t>(rsvd);
    return true;
}

uint32_t XhFileCount(uint64_t dataClusters) {
    if (dataClusters < 1 + kClustersPerXhFile) return 0;
    // One cluster goes to the root: 8192 clusters give 1 file and 8193 give 2.
    const uint64_t count = (dataClusters - 1) / kClustersPerXhFile;
    return count > kMaxXhFiles ? kMaxXhFiles : static_cast<uint32_t>(count);
}
