/*
 * Uploads made-up firmware images to a formatted card and runs the speed test on it, then compares
 * the card with a copy taken beforehand. Firmware lies below volume 2 in two slots: 0x7800000 with
 * 5 MiB and 0x7D00000 with 3 MiB. The slot argument is that address in MiB, 120 or 125, while 0
 * leaves the choice to the upload. Unlike a running comparison, Changed here keeps its copy, so
 * its results add up over a test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FormattedCardTest.h"
#include "MaintCard.h"
#include "card/Firmware.h"
#include "card/LittleEndian.h"
#include "platform/storage/StorageFaults.h"
#include "support/FsckCheck.h"
#include "support/ImageDiff.h"

namespace {

using maint::CardDrive;
using maint::kDriveText;
using testsupport::TempDir;

// The size must be at least 4096, since the check word fills bytes 0xFFC to 0xFFF. That word is
// zeroed before the value is computed, so the result does not depend on the filler bytes there.
// The word at 0xA81F8 is cleared if the image reaches that far.
std::vector<uint8_t> FirmwareImage(size_t size) {
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
    PutLe32(&image[0xFFC], 0);
    PutLe32(&image[0xFFC], FirmwareCheckValue(image.data(), image.size()));
    if (size >= 0xA81FC) PutLe32(&image[0xA81F8], 0);
    return image;
}

class UploadTest : public maint::FormattedCardTest {
protected:
    std::vector<uint64_t> Changed() { return testsupport::ChangedSectors(m_before, m_image); }
    // Tag and check value are computed from the image as passed, so a test may alter it after
    // FirmwareImage and still get a valid upload.
    int Upload(const std::vector<uint8_t>& image, uint32_t slot) {
        const uint32_t check = FirmwareCheckValue(image.data(), image.size());
        return m_disk.UploadFirmware(kDriveText, image.data(), image.size(),
                                     FirmwareTag(image.data(), image.size()), check, slot);
    }
};

TEST_F(UploadTest, WritesHeaderAndChunksIntoSlotB) {
    const auto image = FirmwareImage(204800);
    ASSERT_EQ(Upload(image, 0), 0);
    const uint64_t slot = 0x7D00000;
    const auto header = maint::ReadBytes(m_image, slot, 512);
    EXPECT_EQ(GetLe32(&header[0]), FirmwareTag(image.data(), image.size()));
    EXPECT_EQ(GetLe32(&header[4]), 204800u);
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 8, header.end()), std::vector<uint8_t>(504, 0));
    EXPECT_EQ(maint::ReadBytes(m_image, slot + 512, image.size()), image);
    // Header and two chunks change; the third chunk is zero as the card was.
    const auto changed = Changed();
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), slot / 512);
    EXPECT_EQ(changed.back(), slot / 512 + 400);
    // 204800 / 512 = 400 image sectors and one header sector.
    EXPECT_EQ(changed.size(), 401u);
}

TEST_F(UploadTest, ChosenSlotsAndTimeZone) {
    auto image = FirmwareImage(0xA8200);
    // With 7 in this word, slot argument 0 leads to the slot at 0x7800000; the smaller image in
    // the test above went to 0x7D00000.
    PutLe32(&image[0xA81F8], 7);
    ASSERT_EQ(Upload(image, 0), 0);
    EXPECT_EQ(GetLe32(&maint::ReadBytes(m_image, 0x7800000, 512)[4]), 0xA8200u);
    const auto small = FirmwareImage(8192);
    ASSERT_EQ(Upload(small, 120), 0);
    // The length drops from 0xA8200 to 8192, which shows that the second upload replaced the
    // first.
    EXPECT_EQ(GetLe32(&maint::ReadBytes(m_image, 0x7800000, 512)[4]), 8192u);
    ASSERT_EQ(Upload(small, 125), 0);
    EXPECT_EQ(GetLe32(&maint::ReadBytes(m_image, 0x7D00000, 512)[4]), 8192u);
    // The time zone written afterwards is the PC's: already stored, so
    // only the firmware slots changed.
    for (uint64_t s : Changed()) EXPECT_TRUE(s >= 0x7800000 / 512 && s < 0x8000000 / 512) << s;
}

TEST_F(UploadTest, RefusalsWriteNothing) {
    auto image = FirmwareImage(8192);
    const uint32_t tag = FirmwareTag(image.data(), image.size());
    EXPECT_EQ(m_disk.UploadFirmware(kDriveText, image.data(), image.size(), tag, 12345, 0), -5);
    // One byte too short to hold the whole check word at 0xFFC.
    EXPECT_EQ(m_disk.UploadFirmware(kDriveText, image.data(), 4095, tag, 0, 0), -5);
    EXPECT_EQ(m_disk.UploadFirmware(kDriveText, nullptr, 8192, tag, 0, 0), -5);
    EXPECT_EQ(Upload(image, 121), -1);
    // The image alone would fit: 3072000 of 3145728 bytes. The header and the extra zero chunk
    // bring it to 3174912. In the same way, 51 chunks in slot A grow to 5325312 bytes, above
    // 5242880.
    EXPECT_EQ(Upload(FirmwareImage(30 * 102400), 125), -1);  // slot B has 3 MiB
    EXPECT_EQ(Upload(FirmwareImage(51 * 102400), 120), -1);  // slot A has 5 MiB
    std::memcpy(image.data(), "XHBOOT", 6);
    EXPECT_TRUE(Changed().empty());
    // An image that starts with "XHBOOT" is accepted with a check value of 1; the refusals above
    // are compared before this write.
    EXPECT_EQ(m_disk.UploadFirmware(kDriveText, image.data(), image.size(), tag, 1, 125), 0);
    EXPECT_FALSE(Changed().empty());
}

TEST_F(UploadTest, FailedWritesAreReported) {
    const auto image = FirmwareImage(204800);
    // k numbers the write that fails. Earlier writes may already have reached the slot, so only
    // the result is checked and not the card's content.
    for (int k : {1, 2, 4}) {
        platform::StorageFaultPlan plan;
        plan.failWrite = k;
        plan.thisThreadOnly = true;
        platform::SetStorageFaultPlan(plan);
        EXPECT_EQ(Upload(image, 0), -1) << k;
    }
}

TEST(UploadCardsTest, NotARecorderCard) {
    TempDir dir;
    const auto image = dir / "plain.img";
    testsupport::MakeSparseImage(image, maint::kSmallCard);
    CardDrive drive(image);
    maint::TestDiskSystem disk;
    const auto fw = FirmwareImage(8192);
    EXPECT_EQ(disk.UploadFirmware(kDriveText, fw.data(), fw.size(), 0, FirmwareCheckValue(fw.data(), fw.size()), 0), -7);
    EXPECT_TRUE(testsupport::ChangedSectors(image, dir / "none").empty());
    const auto small = dir / "small.img";
    testsupport::MakeSparseImage(small, 0x400000ull * 512);
    // This replaces the table entry of the first drive, so the calls below reach the small card.
    CardDrive smallDrive(small);
    EXPECT_EQ(disk.UploadFirmware(kDriveText, fw.data(), fw.size(), 0, FirmwareCheckValue(fw.data(), fw.size()), 0), -1);
    SpeedTestResult r;
    EXPECT_EQ(disk.SpeedTest(kDriveText, nullptr, nullptr, &r), -1);
}

TEST_F(UploadTest, SpeedTestLeavesTheCardAsItWas) {
    // Data in the tested region, so a wrong write-back would show.
    std::vector<uint8_t> pattern(1 << 20);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 31 + 7);
    // The last 128 MiB of the card; the test writes 2000 x 65536 = 131072000 bytes, which fits in
    // it.
    const uint64_t region = maint::kCard8G - 0x8000000;
    maint::WriteBytes(m_image, region + 0x100000, pattern);
    // Renews the copy so that the pattern itself does not count as a change.
    testsupport::CopyRegionSparse(m_image, 0, maint::kCard8G, m_before);
    maint::ProgressLog log;
    SpeedTestResult r;
    ASSERT_EQ(m_disk.SpeedTest(kDriveText, &maint::ProgressLog::Record, &log, &r), 0);
    EXPECT_GT(r.readKBps, 0u);
    EXPECT_GT(r.writeKBps, 0u);
    EXPECT_EQ(r.bytesRead, 640u * 1024);
    EXPECT_EQ(r.bytesWritten, 2000u * 65536);
    // One value for each 64 KiB block, so 2000 calls spread over 1 to 100 and percentages repeat.
    ASSERT_EQ(log.values.size(), 2000u);
    EXPECT_EQ(log.values.front(), 1);
    EXPECT_EQ(log.values.back(), 100);
    EXPECT_TRUE(Changed().empty());
    platform::StorageFaultPlan plan;
    // Stops the test in the middle of its writes; the card must still match the copy afterwards.
    plan.failWrite = 10;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(m_disk.SpeedTest(kDriveText, nullptr, nullptr, &r), -1);
    platform::ClearStorageFaults();
    EXPECT_TRUE(Changed().empty());
}

}  // namespace
