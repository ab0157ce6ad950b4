/*
 * Checks the arithmetic that turns a card's sector count into volume sizes, CHS values and a file
 * count, without touching any image. CalcVolumeGeometry fills a VolumeGeometry,
 * BuildFat32BootSector turns that into a sector, and ReadFatVolumeInfo reads the sector back, so
 * the XH cases test the whole chain and not just the first step. Volume 2 starts 0x40000 sectors
 * into the card, which is why the XH size limits lie that far above those of the volume itself.
 * The expected numbers are fixed layout values: a change in one means that cards are laid out
 * differently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "card/FatBootSector.h"
#include "card/FormatGeometry.h"

namespace {

// tableAddress is a byte address on the card; the other sizes are in sectors of 512 bytes.
struct XhCase {
    uint64_t cardSectors;
    uint16_t rsvd;
    uint32_t fatSz;
    uint64_t tableAddress;
    uint32_t files;
};

// Volume 2 as built, then read back from its boot sector the way the
// formatter reads it.
void CheckXhCase(const XhCase& c) {
    VolumeGeometry g;
    ASSERT_TRUE(CalcVolumeGeometry(c.cardSectors, VolumeKind::XhVolume2, g)) << c.cardSectors;
    EXPECT_EQ(g.rsvdSecCnt, c.rsvd) << c.cardSectors;
    EXPECT_EQ(g.fatSz, c.fatSz) << c.cardSectors;
    EXPECT_EQ(kVolume2Address + uint64_t{g.DataStart()} * 512, c.tableAddress) << c.cardSectors;
    const SectorBytes boot = BuildFat32BootSector(g, VolumeKind::XhVolume2);
    FatVolumeInfo info;
    ASSERT_TRUE(ReadFatVolumeInfo(boot.data(), info));
    EXPECT_EQ(info.dataStart, g.DataStart());
    const uint32_t files = XhFileCount(info.dataClusters);
    EXPECT_EQ(files, c.files) << c.cardSectors;
    // The last file's last cluster lies inside volume 2 and the card.
    const uint64_t lastCluster = 2 + uint64_t{kClustersPerXhFile} * files;
    EXPECT_LE(lastCluster, info.dataClusters + 1);
    // The end of cluster c lies c - 1 clusters after the data start, because numbering begins at
    // 2.
    const uint64_t slotEnd = c.tableAddress + (lastCluster - 1) * 0x8000;
    EXPECT_LE(slotEnd, kVolume2Address + uint64_t{g.totSec} * 512);
    EXPECT_LE(slotEnd, c.cardSectors * 512);
}

TEST(FormatGeometry, RecorderLayoutGoldenValues) {
    // The cases sit on the edges of the rules. For 33296384, volume 2 has 33034240 sectors; less
    // 63 + 4033 before the data, 33030144 / 64 is exactly 126 x 4096 clusters. The table needs one
    // of them, so the last file no longer fits.
    const std::vector<XhCase> cases = {
        {0x400001, 32, 480, 0x8040000, 14},        // 2 GiB + 1 sector
        {0x1000000, 31, 2017, 0x8100000, 62},      // 8 GiB
        {67108864, 31, 8161, 0x8400000, 254},      // 32 GiB
        {0x800000, 32, 992, 0x8080000, 30},       // 4 GiB (132 heads row)
        {67108864 + 0x40000, 63, 8193, 0x8408000, 255},  // largest card
        // Volume 2 of exactly 126 x 4096 clusters: 125 files, not 126.
        {33296384, 63, 4033, 0x8200000, 125},
        {67117056, 30, 8162, 0x8400000, 254},  // 255 x 4096 clusters
    };
    for (const auto& c : cases) CheckXhCase(c);
}

TEST(FormatGeometry, RecorderLayoutSizesAndTotSec) {
    VolumeGeometry g;
    ASSERT_TRUE(CalcVolumeGeometry(67108864, VolumeKind::XhVolume2, g));
    // 67108864 less the 0x40000 sectors before volume 2.
    EXPECT_EQ(g.totSec, 66846720u);
    EXPECT_EQ(g.sectorsPerCluster, 64);
    EXPECT_EQ(g.numFats, 1);
    EXPECT_EQ(g.DataStart(), 8192u);
    // The upper limit holds for volume 2 and not for the card: one more sector makes the volume
    // larger than 67108864. The next call leaves volume 2 no sectors at all.
    EXPECT_FALSE(CalcVolumeGeometry(67108864 + 0x40000 + 1, VolumeKind::XhVolume2, g));
    EXPECT_FALSE(CalcVolumeGeometry(0x40000, VolumeKind::XhVolume2, g));
}

TEST(FormatGeometry, PlainFat32GoldenValues) {
    VolumeGeometry g;
    ASSERT_TRUE(CalcVolumeGeometry(0x400000, VolumeKind::PlainFat32, g));
    // This is the CHS product for the same card size, 1008 x 66 x 63, so 3040 sectors at the end
    // of the card stay outside the volume.
    EXPECT_EQ(g.totSec, 4191264u);
    EXPECT_EQ(g.fatSz, 4094u);
    EXPECT_EQ(g.rsvdSecCnt, 12);
    EXPECT_EQ(g.sectorsPerCluster, 8);
    EXPECT_EQ(g.numFats, 2);
    EXPECT_EQ(g.DataStart() % 8, 0u);
    ASSERT_TRUE(CalcVolumeGeometry(67108864, VolumeKind::PlainFat32, g));
    EXPECT_FALSE(CalcVolumeGeometry(67108865, VolumeKind::PlainFat32, g));
}

TEST(FormatGeometry, ChsTableRows) {
    struct Row {
        uint64_t n;
        uint8_t heads, spt;
        uint16_t cylinders;
    };
    // The upper bound of a row is inclusive: 4096 still gets 2 heads, 4097 gets 4. Cylinders are
    // the quotient rounded down, as in 2097152 / (33 x 63) = 1008.
    const std::vector<Row> rows = {
        {4096, 2, 16, 128},        {4097, 4, 16, 64},         {32768, 4, 16, 512},
        {65536, 8, 16, 512},       {131072, 8, 32, 512},      {524288, 16, 32, 1024},
        {1048576, 16, 63, 1040},   {2097152, 33, 63, 1008},   {4194304, 66, 63, 1008},
        {8388608, 132, 63, 1008},  {67108864, 128, 32, 16384},
    };
    for (const auto& r : rows) {
        ChsGeometry chs;
        ASSERT_TRUE(CalcChsGeometry(r.n, chs)) << r.n;
        EXPECT_EQ(chs.heads, r.heads) << r.n;
        EXPECT_EQ(chs.sectorsPerTrack, r.spt) << r.n;
        EXPECT_EQ(chs.cylinders, r.cylinders) << r.n;
    }
    ChsGeometry chs;
    EXPECT_FALSE(CalcChsGeometry(67108865, chs));
    // Cut to 32 bits this count would be 0, so the case also guards the width of the parameter.
    EXPECT_FALSE(CalcChsGeometry(uint64_t{1} << 32, chs));
}

TEST(FormatGeometry, SmallVolumeReservesAnExtraCluster) {
    // 2048 sectors: FATSz 1, l = 8 < 2 x 64, so the reserved area grows.
    VolumeGeometry g;
    ASSERT_TRUE(CalcVolumeGeometry(0x40000 + 2048, VolumeKind::XhVolume2, g));
    EXPECT_EQ(g.fatSz, 1u);
    // That makes 127 reserved sectors; with the single FAT sector the data starts at 128, a
    // multiple of the 64-sector cluster.
    EXPECT_EQ(g.rsvdSecCnt, 7 + 64 - 8 + 64);
    EXPECT_EQ(g.DataStart() % 64, 0u);
}

// The count is (clusters - 1) / 4096, rounded down and capped at 255: 4096 clusters hold no file
// because the table takes one of them.
TEST(FormatGeometry, FileCountNeverOverrunsTheVolume) {
    EXPECT_EQ(XhFileCount(4096), 0u);
    EXPECT_EQ(XhFileCount(4097), 1u);
    EXPECT_EQ(XhFileCount(126 * 4096), 125u);
    EXPECT_EQ(XhFileCount(126 * 4096 + 1), 126u);
    EXPECT_EQ(XhFileCount(10'000'000), 255u);
}

TEST(FatBootSectorTest, TypesAndRejections) {
    VolumeGeometry g;
    ASSERT_TRUE(CalcVolumeGeometry(0x1000000, VolumeKind::XhVolume2, g));
    SectorBytes s = BuildFat32BootSector(g, VolumeKind::XhVolume2);
    EXPECT_EQ(GetFatType(s.data()), 3);
    FatVolumeInfo info;
    EXPECT_TRUE(ReadFatVolumeInfo(s.data(), info));

    SectorBytes bad = s;
    // Bytes 11 and 12 are little-endian, so 0x0200 becomes 0x0400.
    bad[12] = 4;  // 1024 bytes per sector
    EXPECT_FALSE(ReadFatVolumeInfo(bad.data(), info));
    bad = s;
    // Together the bytes read 0x100000, one above the limit.
    bad[36] = 0, bad[37] = 0, bad[38] = 0x10;  // FATSz32 above 0xFFFFF
    EXPECT_FALSE(ReadFatVolumeInfo(bad.data(), info));
    bad = s;
    bad[13] = 0;  // no cluster size
    EXPECT_FALSE(ReadFatVolumeInfo(bad.data(), info));
    bad = s;
    // Breaks the 55 AA signature at the end of the sector, without which no type is reported.
    bad[510] = 0;
    EXPECT_EQ(GetFatType(bad.data()), 0);
    bad = s;
    // Only these five bytes differ from the sector that gave type 3 above.
    std::copy_n("FAT16", 5, bad.begin() + 54);
    EXPECT_EQ(GetFatType(bad.data()), 2);
}

}  // namespace
