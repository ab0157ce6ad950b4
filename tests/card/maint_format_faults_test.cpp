/*
 * Drives the card format and the FAT32 restore on sparse image files, mainly along their failure
 * paths. Refused cards must come out unwritten, and a failed or short transfer must turn the
 * result into 0. The fault tests first do one undisturbed run to learn how many writes it takes,
 * then repeat it with a fault at chosen write numbers. The fault plan and the transfer counters
 * are state outside the test objects, so those tests clear them before counting and again when
 * done.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "MaintCard.h"
#include "card/FormatImage.h"
#include "platform/storage/StorageFaults.h"
#include "support/FsckCheck.h"
#include "support/ImageDiff.h"

namespace {

using maint::CardDrive;
using maint::kDriveText;
using testsupport::TempDir;

// The drive object is not used by name, but has to live through the call so that kDriveText leads
// to this image. Returns 1 on success and 0 on failure, with the reason in error.
int Format(const std::filesystem::path& image, int* error) {
    CardDrive drive(image);
    maint::TestDiskSystem disk;
    const auto raw = BuildFormatImage();
    return disk.FormatXH(kDriveText, raw.data(), raw.size(), nullptr, nullptr, error);
}

int Restore(const std::filesystem::path& image) {
    CardDrive drive(image);
    maint::TestDiskSystem disk;
    return disk.RestoreFat32(kDriveText, nullptr, nullptr);
}

// Refused cards keep every byte.
TEST(FormatRefusalTest, SizesOutsideTheLayout) {
    TempDir dir;
    struct Case {
        uint64_t bytes;
        int result;
        int error;
    };
    // 0x40000 sectors are the 128 MiB in front of volume 2, so the second card leaves that volume
    // one sector more than 32 GiB. It fails with error 0, so only the return value tells the
    // failure.
    const std::vector<Case> cases = {
        {0x400000ull * 512, 0, -8},                  // exactly 2 GiB
        {(67108864ull + 0x40000 + 1) * 512, 0, 0},   // past the geometry table
    };
    for (const auto& c : cases) {
        const auto image = dir / "card.img";
        testsupport::MakeSparseImage(image, c.bytes);
        // 99 is no expected result, so a call that leaves error unset is noticed.
        int error = 99;
        EXPECT_EQ(Format(image, &error), c.result) << c.bytes;
        EXPECT_EQ(error, c.error) << c.bytes;
        // Nothing creates the file "none"; it stands for the blank card that the image started as.
        EXPECT_TRUE(testsupport::ChangedSectors(image, dir / "none").empty()) << c.bytes;
    }
    // No such drive.
    maint::TestDiskSystem disk;
    const auto raw = BuildFormatImage();
    int error = 99;
    EXPECT_EQ(disk.FormatXH("Q:\\", raw.data(), raw.size(), nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(disk.FormatXH("", raw.data(), raw.size(), nullptr, nullptr, &error), 0);
    EXPECT_EQ(error, -1);
}

TEST(FormatRefusalTest, BadFormatImageWritesNothing) {
    TempDir dir;
    const auto image = dir / "card.img";
    testsupport::MakeSparseImage(image, maint::kSmallCard);
    CardDrive drive(image);
    maint::TestDiskSystem disk;
    auto raw = BuildFormatImage();
    int error = 99;
    EXPECT_EQ(disk.FormatXH(kDriveText, raw.data(), 1000, nullptr, nullptr, &error), 0);
    EXPECT_EQ(disk.FormatXH(kDriveText, nullptr, raw.size(), nullptr, nullptr, &error), 0);
    // Done last, because the two calls above need an otherwise good image to show that the short
    // length and the null pointer are refused by themselves.
    raw[510] = 0;  // no boot signature
    EXPECT_EQ(disk.FormatXH(kDriveText, raw.data(), raw.size(), nullptr, nullptr, &error), 0);
    EXPECT_TRUE(testsupport::ChangedSectors(image, dir / "none").empty());
}

TEST(FormatRefusalTest, ReadOnlyImageIsRefusedBeforeWritingAsOrdinaryUser) {
    // A user who bypasses permissions could open the read-only image for writing, and the refusal
    // would not happen.
    if (testsupport::PermissionsBypassed()) GTEST_SKIP() << testsupport::kNeedsOrdinaryUser;
    TempDir dir;
    const auto image = dir / "card.img";
    testsupport::MakeSparseImage(image, maint::kSmallCard);
    std::filesystem::permissions(image, std::filesystem::perms::owner_read);
    int error = 99;
    EXPECT_EQ(Format(image, &error), 0);
    EXPECT_EQ(Restore(image), 0);
    EXPECT_TRUE(testsupport::ChangedSectors(image, dir / "none").empty());
}

// A failed k-th write, spread over the whole format, always gives 0.
TEST(FormatFaultTest, EveryFailedWriteIsReported) {
    TempDir dir;
    const auto image = dir / "card.img";
    testsupport::MakeSparseImage(image, maint::kSmallCard);
    // Cleared first so that the counter covers this one format and its value is the number of the
    // last write.
    platform::ClearStorageFaults();
    int error = 99;
    ASSERT_EQ(Format(image, &error), 1);
    const int writes = static_cast<int>(platform::StorageTransfers().writes);
    ASSERT_GT(writes, 10);
    // Dense at both ends and thin in the middle. More than 10 writes keep each k valid: 11 would
    // give 2 and 5 for the quarter and the half. The image is not remade between rounds, so each
    // format starts on what the previous one left.
    for (int k : {1, 2, 3, writes / 4, writes / 2, writes - 3, writes - 2, writes - 1, writes}) {
        platform::StorageFaultPlan plan;
        plan.failWrite = k;
        plan.thisThreadOnly = true;
        platform::SetStorageFaultPlan(plan);
        EXPECT_EQ(Format(image, &error), 0) << "write " << k << " of " << writes;
        // Resetting the plan drops failWrite; otherwise the k-th write would fail outright and the
        // short one would not be tested.
        plan = {};
        plan.shortWrite = k;
        // Less than one sector, so the write stops inside its first sector.
        plan.partBytes = 100;
        plan.thisThreadOnly = true;
        platform::SetStorageFaultPlan(plan);
        EXPECT_EQ(Format(image, &error), 0) << "short write " << k << " of " << writes;
    }
    platform::StorageFaultPlan plan;
    // Formatting also reads from the card, and a failure there counts just as much.
    plan.failRead = 1;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(Format(image, &error), 0);
    platform::ClearStorageFaults();
}

TEST(RestoreFat32Test, PlainVolumeForFsckAndMtools) {
    TempDir dir;
    const auto image = dir / "card.img";
    testsupport::MakeSparseImage(image, 0x400000ull * 512);  // 2 GiB is accepted here
    maint::ProgressLog log;
    {
        CardDrive drive(image);
        maint::TestDiskSystem disk;
        ASSERT_EQ(disk.RestoreFat32(kDriveText, &maint::ProgressLog::Record, &log), 1);
    }
    ASSERT_FALSE(log.values.empty());
    EXPECT_EQ(log.values.back(), 100);
    // Progress may repeat a value but not go back.
    EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
    if (testsupport::HaveProgram("fsck.fat")) {
        const auto fsck = testsupport::CheckWithFsck(image, {testsupport::kFsckFreeCountUnset});
        EXPECT_TRUE(fsck.ok) << fsck.output;
    }
    if (testsupport::HaveProgram("mdir")) {
        const auto listing = testsupport::Run({"mdir", "-i", image.string(), "::"});
        EXPECT_EQ(listing.exitCode, 0) << listing.output;
        EXPECT_NE(listing.output.find("No files"), std::string::npos) << listing.output;
    }
    const auto boot = maint::ReadBytes(image, 0, 512);
    // Offsets 82 and 71 are the type and label fields of a FAT32 boot sector; FAT16 keeps them at
    // 54 and 43.
    EXPECT_EQ(std::string(boot.begin() + 82, boot.begin() + 90), "FAT32   ");
    EXPECT_EQ(std::string(boot.begin() + 71, boot.begin() + 82), "NO NAME    ");
}

TEST(RestoreFat32Test, FailedWritesAndTooLargeCards) {
    TempDir dir;
    const auto image = dir / "card.img";
    testsupport::MakeSparseImage(image, 0x400000ull * 512);
    platform::ClearStorageFaults();
    ASSERT_EQ(Restore(image), 1);
    const int writes = static_cast<int>(platform::StorageTransfers().writes);
    for (int k : {1, 2, writes / 2, writes - 1, writes}) {
        platform::StorageFaultPlan plan;
        plan.failWrite = k;
        plan.thisThreadOnly = true;
        platform::SetStorageFaultPlan(plan);
        EXPECT_EQ(Restore(image), 0) << "write " << k << " of " << writes;
    }
    // Without this, a leftover fault could cause the 0 expected for the large card.
    platform::ClearStorageFaults();
    const auto large = dir / "large.img";
    // One sector past 32 GiB. Unlike the format's limit, this one has no extra 0x40000 sectors.
    testsupport::MakeSparseImage(large, (67108864ull + 1) * 512);
    EXPECT_EQ(Restore(large), 0);
    EXPECT_TRUE(testsupport::ChangedSectors(large, dir / "none").empty());
}

}  // namespace
