/*
 * Exercises raw reading and writing on an 8192-byte image file that stands for a card. Each test
 * gets a fresh image with known content, opens it by path or through a drive list, and compares
 * transfers with that content. A failed call returns false and the device's last error gives the
 * reason, so most checks come in such pairs. Planned faults make chosen transfers fail, stop short
 * or arrive in pieces. The fault plan and the drive list outlive a test, so the fixture resets
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/DriveQuery.h"
#include "platform/storage/DriveTable.h"
#include "platform/storage/RawDevice.h"
#include "platform/storage/StorageFaults.h"
#include "support/TestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Holds the image and a copy of its content. m_dir is declared before m_image because the path is
// built from it.
class RawDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> bytes(8192);
        // i * 7 alone repeats every 256 bytes; adding i / 256 makes each block differ. Byte 0 is
        // 0, byte 256 is 1 and byte 512 is 2, so a read from the wrong sector is noticed.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
        testsupport::WriteFile(m_image, bytes);
        m_bytes = bytes;
        ClearStorageFaults();
    }
    void TearDown() override {
        // Also runs after a failed assertion, so a plan or drive list left behind cannot reach the
        // next test.
        ClearStorageFaults();
        UseSystemDrives();
    }
    testsupport::TempDir m_dir;
    fs::path m_image = m_dir / "card.img";
    std::vector<uint8_t> m_bytes;
};

}  // namespace

TEST_F(RawDeviceTest, ReadsExactBytesAndSize) {
    RawDevice dev;
    ASSERT_TRUE(dev.Open(m_image, false));
    EXPECT_EQ(dev.Size(), 8192u);
    std::vector<uint8_t> buf(1000);
    // Neither the offset nor the length is a multiple of 512: an image can be read at any byte.
    ASSERT_TRUE(dev.ReadAt(4000, buf.data(), buf.size()));
    EXPECT_EQ(0, std::memcmp(buf.data(), m_bytes.data() + 4000, buf.size()));
    // Past the end is a short transfer, not a partial success.
    EXPECT_FALSE(dev.ReadAt(8000, buf.data(), 512));
    EXPECT_EQ(dev.LastError(), StorageError::ShortTransfer);
}

TEST_F(RawDeviceTest, OpenFailuresSayWhy) {
    RawDevice dev;
    // The same object is used for all three attempts, so each failure must replace the error of
    // the one before.
    EXPECT_FALSE(dev.Open(m_dir / "missing.img", false));
    EXPECT_EQ(dev.LastError(), StorageError::NotFound);
    EXPECT_FALSE(dev.Open(m_dir.path(), false));
    EXPECT_EQ(dev.LastError(), StorageError::NotADevice);
    EXPECT_FALSE(dev.OpenDrive(99, false));
    EXPECT_EQ(dev.LastError(), StorageError::NotFound);
}

TEST_F(RawDeviceTest, WritesNeverGrowTheImage) {
    RawDevice dev;
    ASSERT_TRUE(dev.Open(m_image, true));
    std::vector<uint8_t> sector(512, 0xAB);
    EXPECT_TRUE(dev.WriteAt(8192 - 512, sector.data(), sector.size()));
    // The write would end at 7936 + 512 = 8448, past 8192. It is refused with PastEnd, and the
    // size check below shows that the file did not grow.
    EXPECT_FALSE(dev.WriteAt(8192 - 256, sector.data(), sector.size()));
    EXPECT_EQ(dev.LastError(), StorageError::PastEnd);
    EXPECT_FALSE(dev.WriteAt(1ull << 40, sector.data(), sector.size()));
    dev.Close();
    EXPECT_EQ(fs::file_size(m_image), 8192u);
    std::vector<uint8_t> back = testsupport::ReadFile(m_image);
    EXPECT_EQ(back[8192 - 512], 0xAB);
}

TEST_F(RawDeviceTest, ReadOnlyOpenRefusesWrites) {
    RawDevice dev;
    ASSERT_TRUE(dev.Open(m_image, false));
    std::vector<uint8_t> sector(512, 1);
    EXPECT_FALSE(dev.WriteAt(0, sector.data(), sector.size()));
    // A device opened for reading only reports a write as NotOpen. Compare AccessDenied below,
    // where writing was asked for but the file forbids it.
    EXPECT_EQ(dev.LastError(), StorageError::NotOpen);
    EXPECT_EQ(testsupport::ReadFile(m_image), m_bytes);
}

TEST_F(RawDeviceTest, WriteProtectedImageStillReadsAndRefusesWritingAsOrdinaryUser) {
    // Root ignores the file mode, so the write would not be denied.
    if (testsupport::PermissionsBypassed()) GTEST_SKIP() << testsupport::kNeedsOrdinaryUser;
    ASSERT_EQ(chmod(m_image.c_str(), 0444), 0);
    RawDevice dev;
    // Opening for writing succeeds on a file with mode 0444, so a protected card can still be
    // read. The refusal comes only with the first write.
    ASSERT_TRUE(dev.Open(m_image, true));
    std::vector<uint8_t> buf(512);
    EXPECT_TRUE(dev.ReadAt(0, buf.data(), buf.size()));
    EXPECT_FALSE(dev.WriteAt(0, buf.data(), buf.size()));
    EXPECT_EQ(dev.LastError(), StorageError::AccessDenied);
}

TEST_F(RawDeviceTest, PlannedFaults) {
    RawDevice dev;
    ASSERT_TRUE(dev.Open(m_image, true));
    std::vector<uint8_t> buf(1024);

    StorageFaultPlan plan;
    // Transfers are counted from the moment the plan is set: the first read passes, the second
    // fails, the third passes again. The failed one counts too, hence 3 reads.
    plan.failRead = 2;
    SetStorageFaultPlan(plan);
    EXPECT_TRUE(dev.ReadAt(0, buf.data(), 512));
    EXPECT_FALSE(dev.ReadAt(0, buf.data(), 512));
    EXPECT_EQ(dev.LastError(), StorageError::InjectedFault);
    EXPECT_TRUE(dev.ReadAt(0, buf.data(), 512));
    EXPECT_EQ(StorageTransfers().reads, 3u);

    plan = {};
    plan.shortRead = 1;
    // Only 256 of the 512 bytes arrive and no more follow, so the whole read fails.
    plan.partBytes = 256;
    SetStorageFaultPlan(plan);
    EXPECT_FALSE(dev.ReadAt(0, buf.data(), 512));
    EXPECT_EQ(dev.LastError(), StorageError::ShortTransfer);

    // A split transfer is joined by the loop.
    plan = {};
    plan.splitRead = 1;
    plan.partBytes = 100;
    SetStorageFaultPlan(plan);
    // Clears what earlier reads left, so that the comparison can pass only on newly read bytes.
    std::fill(buf.begin(), buf.end(), 0);
    ASSERT_TRUE(dev.ReadAt(512, buf.data(), 1024));
    EXPECT_EQ(0, std::memcmp(buf.data(), m_bytes.data() + 512, 1024));
    // Setting a plan starts the counters again: the earlier reads are not in this total. The
    // pieces of 100 and 924 bytes add up to 1024.
    EXPECT_EQ(StorageTransfers().bytesRead, 1024u);

    plan = {};
    plan.failWrite = 1;
    SetStorageFaultPlan(plan);
    EXPECT_FALSE(dev.WriteAt(0, buf.data(), 512));
    plan = {};
    plan.shortWrite = 1;
    plan.partBytes = 100;
    SetStorageFaultPlan(plan);
    EXPECT_FALSE(dev.WriteAt(0, buf.data(), 512));
    EXPECT_EQ(dev.LastError(), StorageError::ShortTransfer);
    plan = {};
    plan.splitWrite = 1;
    // The first piece is 3 bytes, so the remaining 509 must continue at the right place in both
    // buffer and file. The pattern read back from 1024 to 1536 proves it.
    plan.partBytes = 3;
    SetStorageFaultPlan(plan);
    std::vector<uint8_t> pattern(512, 0x5A);
    EXPECT_TRUE(dev.WriteAt(1024, pattern.data(), pattern.size()));
    dev.Close();
    std::vector<uint8_t> back = testsupport::ReadFile(m_image);
    EXPECT_TRUE(std::all_of(back.begin() + 1024, back.begin() + 1536, [](uint8_t b) { return b == 0x5A; }));
}

TEST_F(RawDeviceTest, ThreadScopedPlanLeavesOtherThreadsAlone) {
    StorageFaultPlan plan;
    plan.failRead = 1;
    // Binds the plan to the thread that sets it. The read in the other thread neither fails nor
    // uses up the fault, which still hits the first read here.
    plan.thisThreadOnly = true;
    SetStorageFaultPlan(plan);
    bool otherOk = false;
    std::thread([&] {
        RawDevice other;
        uint8_t b[512];
        otherOk = other.Open(m_image, false) && other.ReadAt(0, b, sizeof b);
    }).join();
    EXPECT_TRUE(otherOk);
    RawDevice dev;
    uint8_t b[512];
    ASSERT_TRUE(dev.Open(m_image, false));
    EXPECT_FALSE(dev.ReadAt(0, b, sizeof b));
}

TEST_F(RawDeviceTest, QueryDriveGivesNumberAndSize) {
    DriveEntry e;
    e.letter = 'K';
    e.number = 23;
    e.cardPath = e.volumePath = m_image;
    e.image = true;
    UseDrives({e});
    DriveQueryResult q;
    ASSERT_TRUE(QueryDrive('k', q));
    // The drive was listed as K and is asked for as k. Partition 0 stands for the whole image, and
    // 8192 bytes make 16 sectors of 512.
    EXPECT_EQ(q.deviceNumber, 23);
    EXPECT_EQ(q.partitionNumber, 0);
    EXPECT_EQ(q.sizeBytes, 8192u);
    EXPECT_EQ(q.sectorCount, 16u);
    EXPECT_FALSE(QueryDrive('J', q));
    EXPECT_EQ(q.error, StorageError::NotFound);
    // The entry stays in the list, but its file is gone. That gives the same NotFound as a letter
    // that was never listed, and opening by number fails as well.
    fs::remove(m_image);
    EXPECT_FALSE(QueryDrive('K', q));
    EXPECT_EQ(q.error, StorageError::NotFound);
    RawDevice dev;
    EXPECT_FALSE(dev.OpenDrive(23, false));
}
