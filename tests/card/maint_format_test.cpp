/*
 * Formats sparse card images in temporary directories and checks the result in two ways: sector by
 * sector with the project's own reader, and from outside with mdir, mcopy and fsck.fat. Format
 * gives an image a drive letter, runs FormatXH on it and drops the drive again, so later drive
 * access to the image has to set up its own. The layout test uses a card just above 2 GiB, whose
 * numbers can be worked out by hand; the tool test uses a copy of a formatted 8 GiB card.
 * Addresses count from the start of the card, with volume 2 at 0x8000000.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "MaintCard.h"
#include "card/CardLayout.h"
#include "card/FormatImage.h"
#include "card/LittleEndian.h"
#include "card/QDiskSystem.h"
#include "platform/storage/StorageFaults.h"
#include "support/FsckCheck.h"
#include "support/ImageDiff.h"

namespace {

using maint::CardDrive;
using maint::kDriveText;
using maint::kSmallCard;
using maint::ReadBytes;
using testsupport::TempDir;

// 32 reserved sectors and 480 FAT sectors are 512 sectors, or 0x40000 bytes, past the start of
// volume 2 at 0x8000000.
constexpr uint64_t kTable = 0x8040000;  // T of a card of 2 GiB + 1 sector
// Volume 2 has 0x3C0001 sectors; without the 512 before its data area that gives 61432 clusters of
// 64 sectors. One cluster holds the table, and 61431 / 4096 leaves 14 whole files.
constexpr uint32_t kFiles = 14;

// The callback and its context go together: without a log both are null. The result code is
// returned and the detail code goes to *error.
int Format(const std::filesystem::path& image, int* error, maint::ProgressLog* log = nullptr) {
    CardDrive drive(image);
    maint::TestDiskSystem disk;
    const auto raw = BuildFormatImage();
    return disk.FormatXH(kDriveText, raw.data(), raw.size(), log ? &maint::ProgressLog::Record : nullptr,
                         log, error);
}

std::vector<uint8_t> OwnProgram() {
    return testsupport::ReadFile("/proc/self/exe");
}

TEST(FormatXHTest, LayoutOfAFormattedCard) {
    TempDir dir;
    const auto image = dir / "card.img";
    testsupport::MakeSparseImage(image, kSmallCard);
    maint::ProgressLog log;
    // A start value that is no expected result shows that a successful run really writes 0.
    int error = 99;
    ASSERT_EQ(Format(image, &error, &log), 1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(std::filesystem::file_size(image), kSmallCard);  // never grown

    // Progress: 5, then after each file, never above 97 before the final 100.
    ASSERT_GE(log.values.size(), 3u);
    EXPECT_EQ(log.values.front(), 5);
    EXPECT_EQ(log.values[1], 5);
    EXPECT_EQ(log.values.back(), 100);
    EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
    EXPECT_LE(log.values[log.values.size() - 2], 97);
    // One value at the start, one for each of the 14 files and the final 100 make 16.
    EXPECT_EQ(log.values.size(), kFiles + 2);

    // The card reader lists exactly the empty slots.
    {
        // The drive made inside Format ended with that call and emptied the drive table.
        CardDrive drive(image);
        QDiskSystem reader;
        ASSERT_EQ(reader.Init('E'), 0);
        EXPECT_EQ(reader.TableAddress(), kTable);
        const auto entries = reader.GetFileEntries();
        ASSERT_EQ(entries.size(), kFiles);
        for (uint32_t k = 0; k < kFiles; ++k) {
            char name[9];
            std::snprintf(name, sizeof name, "PICT%04u", k + 1);
            EXPECT_EQ(std::string(entries[k].name, 8), name);
            // Cluster 2 holds the table itself, so the first slot starts at 3. Each slot takes
            // 4096 clusters of 0x8000 bytes, which is the size of 0x8000000 checked below.
            EXPECT_EQ(entries[k].FirstCluster(), 3 + 4096 * k);
            EXPECT_EQ(entries[k].size, 0x8000000u);
            EXPECT_FALSE(entries[k].IsLocked());
        }
        reader.Close();
    }
    // Slot headers zero, lock map zero, marker, settings, firmware slots empty.
    const auto sector = [&](uint64_t address) { return ReadBytes(image, address, 512); };
    const std::vector<uint8_t> zero(512, 0), ff(512, 0xFF);
    // Data clusters count from 2, so cluster 3 + 4096k begins 1 + 4096k clusters after the table.
    for (uint32_t k = 0; k < kFiles; ++k) EXPECT_EQ(sector(kTable + (1 + 4096ull * k) * 0x8000), zero);
    EXPECT_EQ(sector(kTable + 0x2000), zero);
    const auto marker = sector(kTable + 0x2200);
    EXPECT_EQ(marker[0], 'X');
    EXPECT_EQ(marker[1], 'H');
    // The marker stores the sector count of volume 2: the card less the 0x40000 sectors in front
    // of it.
    EXPECT_EQ(GetLe32(&marker[2]), 0x400001u - 0x40000u);
    EXPECT_EQ(marker[6], 0xAA);
    EXPECT_EQ(marker[7], 0x55);
    auto settings = sector(kTable + 0x2400);
    EXPECT_EQ(settings[40], 'U');
    EXPECT_EQ(settings[41], maint::kTestTimeZone);
    // With the two known bytes cleared, one comparison proves that the other 510 are zero.
    settings[40] = settings[41] = 0;
    EXPECT_EQ(settings, zero);
    EXPECT_EQ(sector(0x7800000), ff);
    EXPECT_EQ(sector(0x7D00000), ff);
    // The last slot ends inside the card.
    EXPECT_LE(kTable + (2 + 4096ull * kFiles - 2 + 1) * 0x8000, kSmallCard);
}

TEST(FormatXHTest, MtoolsAndFsckAgree) {
    for (const char* tool : {"mdir", "mcopy", "fsck.fat"})
        if (!testsupport::HaveProgram(tool)) GTEST_SKIP() << tool << " missing";
    TempDir dir;
    const auto image = dir / "card.img";
    maint::CopyFormattedCard(image);
    ASSERT_TRUE(std::filesystem::exists(image));

    // mtools takes the byte offset of a volume after "@@"; 134217728 is 0x8000000.
    const auto vol2 = testsupport::Run({"mdir", "-i", image.string() + "@@134217728", "::"});
    ASSERT_EQ(vol2.exitCode, 0) << vol2.output;
    for (uint32_t k = 1; k <= maint::kFiles8G; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "PICT%04u AVI", k);
        EXPECT_NE(vol2.output.find(line), std::string::npos) << line << "\n" << vol2.output;
    }
    EXPECT_EQ(vol2.output.find("PICT0063"), std::string::npos);

    // Volume 1 holds the program that formatted the card.
    const std::string name = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    const auto vol1 = testsupport::Run({"mdir", "-i", image.string(), "::"});
    ASSERT_EQ(vol1.exitCode, 0) << vol1.output;
    EXPECT_NE(vol1.output.find(name), std::string::npos) << vol1.output;
    const auto copy = dir / "program";
    const auto got = testsupport::Run({"mcopy", "-n", "-i", image.string(), "::" + name, copy.string()});
    ASSERT_EQ(got.exitCode, 0) << got.output;
    EXPECT_TRUE(testsupport::ReadFile(copy) == OwnProgram());

    const auto v1 = testsupport::CheckWithFsck(image, {testsupport::kFsckLabelMismatch});
    EXPECT_TRUE(v1.ok) << v1.output;
    const auto volume2 = dir / "volume2.img";
    // Volume 2 is cut out into an image of its own, so that fsck.fat finds its boot sector at
    // offset 0.
    ASSERT_TRUE(testsupport::CopyRegionSparse(image, 0x8000000, maint::kCard8G - 0x8000000, volume2));
    // By design: the marker sector reads as a directory entry "XH", the
    // label is zero-padded and the free count is left unknown.
    const auto v2 = testsupport::CheckWithFsck(
        volume2, {"/XH", testsupport::kFsckInvalidBootLabel, testsupport::kFsckFreeCountUnset});
    EXPECT_TRUE(v2.ok) << v2.output;
    for (const auto& finding : v2.unexpected) ADD_FAILURE() << finding;
}

}  // namespace
