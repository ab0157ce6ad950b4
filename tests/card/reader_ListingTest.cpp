// The reader's list against the simulator's record of what it wrote.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "card/CardTableWalk.h"
#include "card/QDiskSystem.h"
#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

// Writes each byte as two hex digits. The cast to uint8_t stops a char above 0x7F from being
// sign-extended: byte 0xE5 must give "e5", not the first digits of "ffffffe5".
std::string Hex(const char* bytes, size_t n) {
    std::string hex;
    // Two digits and the terminating null.
    char digits[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<uint8_t>(bytes[i]));
        hex += digits;
    }
    return hex;
}

class Listing : public ::testing::Test {
protected:
    // disk_inst is shared by all the tests here, so the drive is closed after each one, also when
    // an ASSERT has ended the test early.
    void TearDown() override { disk_inst.Close(); }

    // The image must be set as the drive before Init looks for it. A failed ASSERT leaves this
    // helper but not the calling test. On success the drive stays open, so the caller can go on
    // reading the list.
    void ExpectListMatches(const CardImage& card) {
        cardtest::UseAsDrive(card.path());
        ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
        std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
        std::vector<const testsupport::Json*> listed = card.Listed();
        // Sizes come first because the loop uses one index for both lists.
        ASSERT_EQ(entries.size(), listed.size());
        ASSERT_EQ(int64_t(entries.size()), card.manifest()["listed_count"].integer());
        for (size_t i = 0; i < entries.size(); ++i) {
            const testsupport::Json& m = *listed[i];
            SCOPED_TRACE(m["name"].string());
            // The name is 8 raw bytes without a terminator. Hex keeps unprintable bytes readable
            // in a failure message.
            EXPECT_EQ(Hex(entries[i].name, 8), m["name_hex"].string());
            EXPECT_EQ(std::string(entries[i].ext, 3), m["ext"].string());
            EXPECT_EQ(entries[i].ListIndex(), m["list_index"].integer());
            EXPECT_EQ(entries[i].LockByte(), m["lock_flags"].integer());
            EXPECT_EQ(entries[i].IsLocked(), m["locked"].boolean());
            // The lock map's byte 0 is expected to come back in wrtDate.
            EXPECT_EQ(entries[i].wrtDate, m["lock_byte0"].integer());
            EXPECT_EQ(entries[i].FirstCluster(), m["first_cluster"].integer());
            EXPECT_EQ(entries[i].size, m["size"].integer());
        }
    }
};

}  // namespace

TEST_F(Listing, DirectoriesAndOtherRecordsAreSkippedAndLocksFollowTheListedOrder) {
    // 2400 MiB is 2516582400 bytes, more than a signed 32-bit number holds, so the shift is done
    // in unsigned long long. The --lock numbers are list indexes: the directory at position 4
    // takes no lock entry, so lock 4 belongs to position 5.
    CardImage card({"--size", std::to_string(2400ull << 20), "--record", "4=dir", "--record", "6=attr:0x80",
                    "--record", "7=deleted", "--record", "9=first:0x01", "--record", "11=attr:0x01",
                    "--record", "12=name:GPSLOG  ,ext:BIN", "--lock", "0=0x02", "--lock", "1=0x08", "--lock",
                    "2=0x01", "--lock", "3=0x04", "--lock", "4=0x0A", "--lock-byte0", "0=0x77"});
    ASSERT_TRUE(card.ok());
    ExpectListMatches(card);
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    // Table positions 0 to 3 are list indexes 0 to 3; position 5 is index 4.
    EXPECT_EQ(std::string(entries[4].name, 8), "PICT0006");
    // 0x0A has both bits 0x02 and 0x08 set. Bit 0x08 alone locks too, while 0x01 and 0x04 do not.
    EXPECT_TRUE(entries[4].IsLocked());
    EXPECT_FALSE(entries[2].IsLocked());  // 0x01
    EXPECT_FALSE(entries[3].IsLocked());  // 0x04
    EXPECT_TRUE(entries[1].IsLocked());   // 0x08
}

TEST_F(Listing, FullTableListsAll256) {
    CardImage card({"--sectors", "0x100000", "--files", "256"});
    ASSERT_TRUE(card.ok());
    ExpectListMatches(card);
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    // back() on an empty vector is undefined, so a wrong size has to end the test here.
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries.back().ListIndex(), 255);
}

TEST_F(Listing, RecordsAfterAZeroRecordAreStillWalked) {
    // Two files fill positions 0 and 1, and the third record stands at 5 with zero records
    // between. A walk that stopped at the first zero record would list 2 instead of 3.
    CardImage card({"--sectors", "0x100000", "--files", "2", "--record", "5=pict,name:PICT0006"});
    ASSERT_TRUE(card.ok());
    ExpectListMatches(card);
    EXPECT_EQ(disk_inst.GetFileEntries().size(), 3u);
}

TEST_F(Listing, TheListIsACopy) {
    CardImage card({"--sectors", "0x100000", "--files", "3"});
    cardtest::UseAsDrive(card.path());
    ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
    std::vector<DirFileEntry> copy = disk_inst.GetFileEntries();
    copy.clear();
    EXPECT_EQ(disk_inst.GetFileEntries().size(), 3u);
    // A reload while other threads take copies.
    std::atomic<bool> stop{false};
    // The remainder accepts an empty list as well as a full one, but a half-filled list of 1 or 2
    // entries fails.
    std::thread reader([&] {
        while (!stop) EXPECT_EQ(disk_inst.GetFileEntries().size() % 3, 0u);
    });
    // EXPECT, not ASSERT: returning before the join would destroy a joinable thread, and that ends
    // the whole program.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(disk_inst.LoadFileEntry(), 0);
    // The reader loops until it sees this flag, so it must be set before the join.
    stop = true;
    reader.join();
}

TEST(TableWalk, OneRuleForListAndLockMap) {
    // Zeroed, so the positions after the eight below have attribute 0x00, which is not listed.
    DirFileEntry table[kFileEntryCount] = {};
    // Listed are 0x20 at position 0, 0x21 at 4 and 0x20 at 7. Bit 0x01 makes no difference beside
    // 0x20 and is not enough alone; 0x10 or 0x80 beside 0x20 rules a record out.
    const uint8_t attributes[] = {0x20, 0x10, 0x30, 0xA0, 0x21, 0x00, 0x01, 0x20};
    for (size_t i = 0; i < sizeof attributes; ++i) table[i].attribute = attributes[i];
    std::vector<ListedRecord> listed = ListTableRecords(table);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].tablePosition, 0);
    EXPECT_EQ(listed[1].tablePosition, 4);
    // The lock map index counts listed records, so position 4 has index 1 because positions 1 to 3
    // were skipped.
    EXPECT_EQ(listed[1].lockMapIndex, 1);
    EXPECT_EQ(listed[2].tablePosition, 7);
    EXPECT_EQ(listed[2].lockMapIndex, 2);
}

TEST(TableWalk, RecordsThatCannotBeAddressed) {
    // A slot starts at t + (cluster - 2) * 0x8000. Cluster 3 gives 0x8050000, and with the size of
    // 0x8000000 it ends at 0x10050000, well below the card's end at 0x20000000. The last case
    // starts exactly at the card's end.
    const uint64_t t = 0x8000000 + 0x48000, card = 0x20000000;
    DirFileEntry e = {};
    e.size = 0x8000000;
    const std::pair<uint32_t, CardRecordProblem> cases[] = {
        {0, CardRecordProblem::ClusterBelow2},
        {1, CardRecordProblem::ClusterBelow2},
        {3, CardRecordProblem::None},
        {0xFFFFFFFF, CardRecordProblem::PastCard},
        {2 + (card - t) / 0x8000, CardRecordProblem::PastCard},
    };
    for (auto [cluster, problem] : cases) {
        // The record keeps the cluster number in two 16-bit halves.
        e.firstClusterHigh = static_cast<uint16_t>(cluster >> 16);
        e.firstClusterLow = static_cast<uint16_t>(cluster);
        EXPECT_EQ(CheckCardRecord(e, t, card), problem) << cluster;
    }
    // The offset is 0x7FFFFFFE8000, while 32-bit arithmetic would keep just 0xFFFE8000 of it.
    EXPECT_EQ(SlotAddress(t, 0xFFFFFFFF), t + (uint64_t{0xFFFFFFFF} - 2) * 0x8000);  // no 32-bit wrap
}
