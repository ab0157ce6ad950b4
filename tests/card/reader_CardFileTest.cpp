// Card files: opening by name, byte reads against the image, the
// one-sector cache, the file's bounds, and the reader closing under readers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "card/QDiskSystem.h"
#include "platform/storage/StorageFaults.h"
#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

// 3 MiB, more than the furthest byte the thread test reads: just under 2 MiB plus a 64 KiB buffer.
constexpr size_t kPatternBytes = 3 << 20;

// The members' order matters: m_files has to exist before m_card, whose arguments write the
// pattern files into it. Records count from 0 and names from 1, so record 1 is PICT0002.
class CardFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_card.ok());
        cardtest::UseAsDrive(m_card.path());
        // Init looks the letter up among the drives, so the image has to be registered first.
        ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
        m_slot0 = uint64_t(m_card.manifest()["records"][0]["slot_address"].integer());
    }
    void TearDown() override {
        platform::ClearStorageFaults();
        disk_inst.Close();
    }
    // Counts only this thread's transfers: the monitor probes meanwhile.
    static void CountHere() {
        // Setting a plan also starts the transfer counts again from zero, which the cache test
        // relies on between its steps.
        platform::StorageFaultPlan plan;
        plan.thisThreadOnly = true;
        platform::SetStorageFaultPlan(plan);
    }

    testsupport::TempDir m_files;
    CardImage m_card{{"--sectors", "0x100000", "--files", "4", "--slot-file",
                      "0=" + cardtest::WritePattern(m_files / "p0", kPatternBytes, 1).string(), "--slot-file",
                      "1=" + cardtest::WritePattern(m_files / "p1", 1000, 2).string(), "--record", "1=size:1000",
                      "--record", "2=cluster:1", "--record", "3=cluster:0x00F00000"}};
    uint64_t m_slot0 = 0;
};

}  // namespace

TEST_F(CardFile, ReadsTheSlotsBytes) {
    QDiskFileIO f;
    ASSERT_TRUE(f.Open("PICT0001.AVI", "r+b"));  // only the first 8 characters count
    EXPECT_EQ(disk_inst.OpenFileCount(), 1u);
    // The size is the full 128 MiB of the file, not the 3 MiB that the pattern fills.
    EXPECT_EQ(f.Tell(SEEK_END), 0x8000000);
    // The pairs are offset and length. They cover a sector's start, a read ending exactly at a
    // boundary (12 + 500 = 512), one crossing it (510 to 514), a full sector's length off the
    // boundary, whole sectors, a long unaligned run and the pattern's last bytes.
    const std::pair<uint64_t, size_t> reads[] = {{0, 12}, {12, 500}, {510, 4}, {100, 512}, {1024, 4096},
                                                 {777, 100000}, {kPatternBytes - 3, 3}};
    for (auto [at, n] : reads) {
        std::vector<uint8_t> got(n);
        EXPECT_EQ(f.Seek(static_cast<int64_t>(at), SEEK_SET), int64_t(at));
        ASSERT_EQ(f.Read(got.data(), n), int64_t(n)) << at;
        // The expected bytes come straight from the image file, past the reader under test.
        EXPECT_EQ(got, m_card.Bytes(m_slot0 + at, n)) << at;
        EXPECT_EQ(f.Tell(SEEK_SET), int64_t(at + n));
    }
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(disk_inst.OpenFileCount(), 0u);
}

TEST_F(CardFile, OpenByNameAndMode) {
    QDiskFileIO f;
    EXPECT_FALSE(f.Open("PICT9999", "r"));
    EXPECT_FALSE(f.Open("PICT0001", "a"));
    EXPECT_FALSE(f.Open("PICT0001", ""));
    // A mode that asks for writing still opens the file; it is the write itself that is refused.
    EXPECT_TRUE(f.Open("PICT0001", "w+b"));
    uint8_t b[4] = {};
    EXPECT_EQ(f.Write(b, 4), -1);  // card files are never written
    EXPECT_TRUE(f.Open("PICT0002AVI ", "r"));  // reopening closes the first
    EXPECT_EQ(disk_inst.OpenFileCount(), 1u);
}

TEST_F(CardFile, RecordsThatCannotBeAddressedDoNotOpen) {
    QDiskFileIO f;
    EXPECT_FALSE(f.Open("PICT0003", "r"));  // first cluster 1
    EXPECT_FALSE(f.Open("PICT0004", "r"));  // slot beyond the card
    EXPECT_EQ(disk_inst.GetFileEntries().size(), 4u);  // still listed: the lock map keeps its order
}

TEST_F(CardFile, ReadsStopAtTheFilesSize) {
    QDiskFileIO f;
    ASSERT_TRUE(f.Open("PICT0002", "r"));
    // Seeking to the end only reports the size; the position stays where it was.
    EXPECT_EQ(f.Seek(0, SEEK_END), 1000);
    EXPECT_EQ(f.Tell(SEEK_SET), 0);  // whence 2 does not move
    uint8_t buf[64];
    f.Seek(990, SEEK_SET);
    // 990 + 20 passes the end at 1000, so nothing is read and the position stays. The next read
    // ends exactly at 1000 and succeeds.
    EXPECT_EQ(f.Read(buf, 20), 0);
    EXPECT_EQ(f.Tell(SEEK_SET), 990);
    EXPECT_EQ(f.Read(buf, 10), 10);
    EXPECT_EQ(f.Read(buf, 1), 0);
    // In unsigned 64-bit arithmetic this position plus one byte wraps to 0, so a bound written as
    // a plain sum would let the read through.
    f.Seek(-1, SEEK_SET);  // a huge position
    EXPECT_EQ(f.Read(buf, 1), 0);
    EXPECT_EQ(f.Seek(100, SEEK_CUR), 100);  // absolute, whatever the whence
    EXPECT_EQ(f.Tell(SEEK_SET), 100);
}

TEST_F(CardFile, OneSectorCache) {
    QDiskFileIO f;
    ASSERT_TRUE(f.Open("PICT0001", "r"));
    uint8_t buf[1024];
    CountHere();
    // Both reads lie in sector 0, so the second is served from the cache and the device sees one
    // read.
    ASSERT_EQ(f.Read(buf, 8), 8);
    ASSERT_EQ(f.Read(buf, 8), 8);
    EXPECT_EQ(platform::StorageTransfers().reads, 1u);

    struct Case {
        uint64_t at;
        size_t n;
        uint64_t bytes;
    };
    // The device is read in whole sectors. 4096 is aligned and needs 512 bytes; 8292 to 8804
    // touches two sectors, as does 510 to 514, so both need 1024. The last case has to stay last,
    // because the check after the loop needs sector 0 in the cache.
    const Case cases[] = {{4096, 512, 512}, {8192 + 100, 512, 1024}, {510, 4, 1024}};
    for (const Case& c : cases) {
        CountHere();
        f.Seek(int64_t(c.at), SEEK_SET);
        ASSERT_EQ(f.Read(buf, c.n), int64_t(c.n));
        EXPECT_EQ(platform::StorageTransfers().reads, 1u) << c.at;
        EXPECT_EQ(platform::StorageTransfers().bytesRead, c.bytes) << c.at;
    }
    // The two-sector read left sector 0 in the cache.
    CountHere();
    f.Seek(16, SEEK_SET);
    ASSERT_EQ(f.Read(buf, 8), 8);
    EXPECT_EQ(platform::StorageTransfers().reads, 0u);
    EXPECT_EQ(0, std::memcmp(buf, m_card.Bytes(m_slot0 + 16, 8).data(), 8));
}

TEST_F(CardFile, FailedReadIsTriedAgainOnTheDevice) {
    QDiskFileIO f;
    ASSERT_TRUE(f.Open("PICT0001", "r"));
    platform::StorageFaultPlan plan;
    // The first device read fails. The repeat has to go to the device again, hence two counted
    // reads; a cache that took the failed sector as filled would return wrong bytes with only one.
    plan.failRead = 1;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    uint8_t buf[8];
    f.Seek(40, SEEK_SET);
    EXPECT_EQ(f.Read(buf, 8), 0);
    EXPECT_EQ(f.Tell(SEEK_SET), 40);
    EXPECT_EQ(f.Read(buf, 8), 8);
    EXPECT_EQ(platform::StorageTransfers().reads, 2u);
    EXPECT_EQ(0, std::memcmp(buf, m_card.Bytes(m_slot0 + 40, 8).data(), 8));
}

TEST_F(CardFile, InitOfAnotherCardClosesTheOldOnesFiles) {
    QDiskFileIO f;
    ASSERT_TRUE(f.Open("PICT0001", "r"));
    CardImage other({"--sectors", "0x100000", "--files", "2"}, "other.img");
    cardtest::UseAsDrive(other.path(), 'F', 3);
    ASSERT_EQ(disk_inst.Init('F'), 0);
    // Init closes the old card's files from its side. The handle may still be used afterwards:
    // reads give 0 and Close reports success.
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(disk_inst.OpenFileCount(), 0u);
    EXPECT_EQ(disk_inst.DriveNumber(), 3);
    uint8_t buf[8];
    EXPECT_EQ(f.Read(buf, 8), 0);
    EXPECT_EQ(f.Close(), 0);
}

TEST_F(CardFile, CloseWaitsForReadsOnOtherThreads) {
    constexpr int kReaders = 4;
    std::atomic<int> started{0};
    std::atomic<bool> sawFailure[kReaders] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kReaders; ++t) {
        // The thread's number is captured by value because the loop changes it. The rest is
        // captured by reference and outlives the threads, which are joined before the test
        // returns.
        threads.emplace_back([&, t] {
            QDiskFileIO f;
            if (!f.Open("PICT0001", "r")) return;
            ++started;
            std::vector<uint8_t> buf(65536);
            // Reads succeed with the slot's bytes until the card is closed, then fail.
            for (int i = 0; i < 100000; ++i) {
                // Offsets repeat every 2 MiB, so a read never comes near the file's end and a
                // result of 0 is not a bounds refusal.
                f.Seek((i * 4096) % (2 << 20), SEEK_SET);
                if (f.Read(buf.data(), buf.size()) == 0) {
                    sawFailure[t] = true;
                    break;
                }
            }
            f.Close();
        });
    }
    while (started < kReaders) std::this_thread::yield();
    disk_inst.Close();
    for (auto& th : threads) th.join();
    for (int t = 0; t < kReaders; ++t) EXPECT_TRUE(sawFailure[t]);
    EXPECT_EQ(disk_inst.OpenFileCount(), 0u);
}
