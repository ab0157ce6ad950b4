/*
 * Checks the prebuilt system area of volume 1 and the writer that adds root files to it. The
 * writer changes only the area in memory and reports through a Fat16Placement where the file's
 * data belongs; the test itself puts both into an image file. mtools and fsck then read that
 * image, so the result is judged by independent FAT code. Successive adds share one area, each
 * taking space after the ones before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/FsckCheck.h"
#include "support/TestSupport.h"
#include "card/Fat16Writer.h"
#include "card/FormatImage.h"
#include "card/LittleEndian.h"

namespace {

using testsupport::HaveProgram;
using testsupport::TempDir;

constexpr uint64_t kRoom = 0x7800000;  // volume 1 ends where firmware slot A begins

// A generator with a fixed seed, so calling it again with the same length gives the same bytes and
// no copy need be kept for comparison. The unsigned arithmetic wraps by definition.
std::vector<uint8_t> Payload(size_t n) {
    std::vector<uint8_t> bytes(n);
    uint32_t x = 12345;
    for (auto& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
    return bytes;
}

// A sparse volume 1 image: the system area, then the file data.
void WriteVolume(const std::filesystem::path& path, const std::vector<uint8_t>& area,
                 const std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& data) {
    // Without trunc, opening for both reading and writing would fail on a file that does not exist
    // yet.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(area.data()), static_cast<std::streamsize>(area.size()));
    for (const auto& [offset, bytes] : data) {
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes the buffered bytes before the file is extended to the full volume; the added
    // tail reads as zeros.
    f.close();
    std::filesystem::resize_file(path, kRoom);
}

TEST(FormatImageTest, FieldsOfVolumeOne) {
    const auto image = BuildFormatImage();
    ASSERT_EQ(image.size(), kFormatImageSize);
    EXPECT_EQ(std::string(image.begin() + 3, image.begin() + 11), "X&H LABS");
    EXPECT_EQ(std::string(image.begin() + 43, image.begin() + 54), "XHFSFATDISK");
    EXPECT_EQ(std::string(image.begin() + 54, image.begin() + 62), "FAT16   ");
    // Total sectors: 0x3C000 * 512 = 0x7800000, the same end as kRoom.
    EXPECT_EQ(GetLe32(&image[32]), 0x3C000u);
    EXPECT_EQ(GetLe16(&image[510]), 0xAA55);
    // The two FAT copies start at sectors 4 and 34, and the root directory follows at 64. Read as
    // 16-bit entries, the value is 0xFFF8 then 0xFFFF, the two reserved entries of a FAT16 table.
    EXPECT_EQ(GetLe32(&image[4 * 512]), 0xFFFFFFF8u);
    EXPECT_EQ(GetLe32(&image[34 * 512]), 0xFFFFFFF8u);
    EXPECT_EQ(std::string(image.begin() + 64 * 512, image.begin() + 64 * 512 + 11), "DE_RODA    ");
    EXPECT_EQ(image[64 * 512 + 11], 0x08);
}

TEST(Fat16WriterTest, FilesReadBackWithMtools) {
    if (!HaveProgram("mdir") || !HaveProgram("mcopy")) GTEST_SKIP() << "mtools missing";
    TempDir dir;
    auto area = BuildFormatImage();
    struct File {
        std::string name;
        size_t size;
    };
    // The sizes cover several clusters (300000 / 16384 needs 19), exactly one, none, and a partly
    // filled one. test_card_maint and test_card_maint2 share their first eight characters, so
    // their short aliases must be kept apart.
    const std::vector<File> files = {
        {"test_card_maint", 300000}, {"XHPLAY.EXE", 16384}, {"empty", 0},
        {"a.long.name.with.dots.bin", 5000}, {"test_card_maint2", 1},
    };
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> data;
    for (const auto& f : files) {
        Fat16Placement p;
        ASSERT_TRUE(AddFat16RootFile(area, f.name, f.size, kRoom, ToFatDateTime(2026, 12, 21, 14, 30, 0), p))
            << f.name;
        data.emplace_back(p.dataOffset, Payload(f.size));
    }
    const auto image = dir / "v1.img";
    WriteVolume(image, area, data);

    const auto listing = testsupport::Run({"mdir", "-i", image.string(), "::"});
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    EXPECT_NE(listing.output.find("DE_RODA"), std::string::npos) << listing.output;
    for (const auto& f : files) {
        if (f.name != "XHPLAY.EXE") {  // a plain 8.3 name is listed as "XHPLAY   EXE"
            // The blank before and the line end after the name keep test_card_maint from being
            // found inside test_card_maint2.
            EXPECT_NE(listing.output.find(" " + f.name + "\n"), std::string::npos) << listing.output;
        }
        const auto out = dir / ("out_" + f.name);
        const auto copy = testsupport::Run({"mcopy", "-n", "-i", image.string(), "::" + f.name, out.string()});
        ASSERT_EQ(copy.exitCode, 0) << copy.output;
        EXPECT_EQ(testsupport::ReadFile(out), Payload(f.size)) << f.name;
    }
    // The recorder's volume 1 has two labels by design.
    const auto fsck = testsupport::CheckWithFsck(image, {testsupport::kFsckLabelMismatch});
    EXPECT_TRUE(fsck.ok) << fsck.output;
}

TEST(Fat16WriterTest, RefusesWhatDoesNotFit) {
    auto area = BuildFormatImage();
    const auto before = area;
    Fat16Placement p;
    const FatDateTime stamp;
    // Larger than the room before firmware slot A.
    EXPECT_FALSE(AddFat16RootFile(area, "big", kRoom, kRoom, stamp, p));
    EXPECT_FALSE(AddFat16RootFile(area, "", 10, kRoom, stamp, p));
    EXPECT_FALSE(AddFat16RootFile(area, "...", 10, kRoom, stamp, p));
    // 4096 bytes are 8 sectors, which cuts the area off long before the root directory at sector
    // 64.
    std::vector<uint8_t> truncated(area.begin(), area.begin() + 4096);
    EXPECT_FALSE(AddFat16RootFile(truncated, "x", 10, kRoom, stamp, p));
    EXPECT_EQ(area, before);
    // The largest file that fits ends exactly at the room's end.
    ASSERT_TRUE(AddFat16RootFile(area, "fits", kRoom - kFormatImageSize, kRoom, stamp, p));
    EXPECT_EQ(p.dataOffset, kFormatImageSize);
    // kRoom is 7680 clusters of 16384 bytes, so the equality also needs the data area to start on
    // a multiple of that size.
    EXPECT_EQ(p.dataOffset + uint64_t{p.clusterCount} * 16384, kRoom);
    // Same name again gets another alias; the room is now full.
    EXPECT_FALSE(AddFat16RootFile(area, "more", 1, kRoom, stamp, p));
}

}  // namespace
