/*
 * Checks the raw device reader against an image file that is offered to it as a drive: seeking,
 * exact transfers, access modes and drive numbers. The fixture registers the image before each
 * test, and the tests then open it by number and seek before they transfer. Only the first 4096
 * bytes hold a pattern, which is kept in a second file for comparison. Fault plans and the drive
 * table outlive a reader, so the teardown resets both.
 */
#include <gtest/gtest.h>

#include "card/CStoReader.h"
#include "platform/storage/DriveTable.h"
#include "platform/storage/StorageFaults.h"
#include "reader_CardImage.h"

namespace {

// 128 MiB and 64 KiB, which is 262272 whole sectors, so the card's end is itself a sector
// boundary.
constexpr uint64_t kCardBytes = 0x8000000 + 0x10000;

class StoReader : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::path image = m_dir / "card.img";
        cardtest::WritePattern(m_dir / "head", 4096, 7);
        std::filesystem::copy_file(m_dir / "head", image);
        // Growing the copy fills the rest with zeros and leaves the pattern at its start.
        std::filesystem::resize_file(image, kCardBytes);
        cardtest::UseAsDrive(image);
        m_image = image;
    }
    void TearDown() override {
        platform::ClearStorageFaults();
        platform::UseSystemDrives();
    }
    testsupport::TempDir m_dir;
    std::filesystem::path m_image;
};

}  // namespace

TEST_F(StoReader, SeeksStayOnTheCardAndOnSectors) {
    CStoReader r;
    EXPECT_FALSE(r.SetDevicePointer64(0));  // no device
    ASSERT_TRUE(r.OpenDevice(cardtest::kDriveNumber));
    uint64_t at = 0;
    // An offset inside a sector is rounded down to the sector's start, and the result is reported
    // through the third argument.
    EXPECT_TRUE(r.SetDevicePointer64(0x8000001, 0, &at));
    EXPECT_EQ(at, 0x8000000u);
    EXPECT_TRUE(r.SetDevicePointer64(kCardBytes, 0, &at));
    // Rounding down would bring this back to the card's end, yet it is refused: the offset as
    // given has to be on the card.
    EXPECT_FALSE(r.SetDevicePointer64(kCardBytes + 1));
    // Unlike the seek above, this one keeps the exact byte: 24 bytes from 1000 end at 1024, a
    // sector boundary.
    EXPECT_TRUE(r.SeekFile(1000));
    uint8_t buf[24];
    ASSERT_TRUE(r.ReadDevice(buf, sizeof buf));
    std::vector<uint8_t> head = testsupport::ReadFile(m_dir / "head");
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 24), std::vector<uint8_t>(head.begin() + 1000, head.begin() + 1024));
}

TEST_F(StoReader, TransfersAreExact) {
    CStoReader r;
    uint8_t buf[512] = {};
    EXPECT_FALSE(r.ReadDevice(buf, 512));
    EXPECT_FALSE(r.WriteDevice(buf, 512));
    ASSERT_TRUE(r.OpenDevice(cardtest::kDriveNumber));
    platform::StorageFaultPlan plan;
    plan.shortRead = 1;
    plan.partBytes = 256;
    platform::SetStorageFaultPlan(plan);
    ASSERT_TRUE(r.SetDevicePointer64(0));
    EXPECT_FALSE(r.ReadDevice(buf, 512));  // 256 of 512 is a failure
    platform::ClearStorageFaults();
    ASSERT_TRUE(r.SetDevicePointer64(kCardBytes - 512));
    std::fill(buf, buf + 512, 0xC3);
    EXPECT_TRUE(r.WriteDevice(buf, 512));
    EXPECT_FALSE(r.WriteDevice(buf, 512));  // at the end: the image never grows
    EXPECT_EQ(r.LastDeviceError(), platform::StorageError::PastEnd);
    EXPECT_TRUE(r.FlushDevice());
    r.CloseDevice();
    EXPECT_EQ(std::filesystem::file_size(m_image), kCardBytes);
}

TEST_F(StoReader, ReadOnlyAccessRefusesWrites) {
    CStoReader r;
    ASSERT_TRUE(r.OpenDevice(cardtest::kDriveNumber, kDeviceRead));
    EXPECT_FALSE(r.EnableDeviceWrite());
    uint8_t buf[512] = {};
    EXPECT_FALSE(r.WriteDevice(buf, sizeof buf));
    // Opening again needs no close in between, and the new access mode replaces the old one.
    ASSERT_TRUE(r.OpenDevice(cardtest::kDriveNumber, kDeviceReadWrite));
    EXPECT_TRUE(r.EnableDeviceWrite());
}

TEST_F(StoReader, DriveNumbersAboveNineOpen) {
    cardtest::UseAsDrive(m_image, 'G', 10);
    CStoReader r;
    EXPECT_TRUE(r.OpenDevice(10));
    // A failed open also gives up the device that was open before, as the next check shows.
    EXPECT_FALSE(r.OpenDevice(1));
    EXPECT_FALSE(r.IsDeviceOpen());
}
