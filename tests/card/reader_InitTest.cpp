// QDiskSystem::Init's result codes on the matching card images.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "card/QDiskSystem.h"
#include "platform/storage/StorageFaults.h"
#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

const std::string kSmallCard = "0x100000";  // sectors: 512 MiB

// The name becomes part of the test's name, so it has to be unique and may hold only letters,
// digits and underscores. The knobs are extra simulator arguments that shape the card.
struct InitCase {
    const char* name;
    std::vector<std::string> knobs;
    int expected;
};

// GoogleTest finds this through the type's namespace and prints the name instead of the struct's
// raw bytes.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class InitCodes : public ::testing::TestWithParam<InitCase> {
protected:
    void TearDown() override { disk_inst.Close(); }
};

}  // namespace

TEST_P(InitCodes, GivesTheCodeOfTheCard) {
    std::vector<std::string> args = {"--sectors", kSmallCard};
    args.insert(args.end(), GetParam().knobs.begin(), GetParam().knobs.end());
    CardImage card(args);
    ASSERT_TRUE(card.ok());
    cardtest::UseAsDrive(card.path());
    // The card is registered first, because Init finds it by its letter.
    EXPECT_EQ(disk_inst.Init(cardtest::kLetter), GetParam().expected);
    if (GetParam().expected == 0) {
        EXPECT_EQ(disk_inst.DriveNumber(), cardtest::kDriveNumber);
        EXPECT_EQ(disk_inst.TableAddress(), uint64_t(card.manifest()["volume2"]["table_address"].integer()));
        EXPECT_TRUE(disk_inst.IsAlive());  // the monitor
    } else {
        // A failed Init leaves nothing behind: no drive number, no open device and no running
        // monitor.
        EXPECT_EQ(disk_inst.DriveNumber(), -1);
        EXPECT_FALSE(disk_inst.IsOpen());
        EXPECT_FALSE(disk_inst.IsAlive());
    }
}

// The codes show which part was refused: -3 is sector 0, -4 a missing or unknown volume, -5 the
// label and -6 the layout of volume 2. Type names are padded with spaces to eight characters.
INSTANTIATE_TEST_SUITE_P(
    Cards, InitCodes,
    ::testing::Values(InitCase{"formatted", {}, 0},
                      InitCase{"totsec32_zero_judged_by_sector_at_512", {"--totsec32-zero"}, 0},
                      InitCase{"volume1_fat32_label_at_71", {"--volume1-fat32"}, 0},
                      InitCase{"volume2_typed_FAT32", {"--vol2-type", "FAT32   "}, 0},
                      InitCase{"volume2_typed_XHFAT", {"--vol2-type", "XHFAT   "}, 0},
                      InitCase{"no_signature_in_sector_0", {"--no-signature"}, -3},
                      InitCase{"partition_table_in_sector_0", {"--mbr"}, -4},
                      InitCase{"no_volume_2", {"--no-volume2"}, -4},
                      InitCase{"volume2_unknown_type", {"--vol2-type", "NTFS    "}, -4},
                      InitCase{"label_not_the_recorders", {"--label", "NO NAME"}, -5},
                      InitCase{"volume2_1024_byte_sectors", {"--vol2-bytes-per-sector", "1024"}, -6},
                      InitCase{"volume2_fatsz32_above_limit", {"--vol2-fatsz32", "0x100000"}, -6},
                      InitCase{"volume2_16k_clusters", {"--vol2-sectors-per-cluster", "32"}, -6}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return info.param.name; });

class InitFailures : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_card.ok()); }
    void TearDown() override {
        platform::ClearStorageFaults();
        disk_inst.Close();
    }
    CardImage m_card{{"--sectors", kSmallCard}};
};

TEST_F(InitFailures, UnknownLetterOrMissingImageIsTheDriveQuery) {
    cardtest::UseAsDrive(m_card.path());
    // The only registered letter is E, so Q finds no drive. Below, the letter is known but its
    // image does not exist, and the code is the same.
    EXPECT_EQ(disk_inst.Init('Q'), -1);
    cardtest::UseAsDrive(m_card.dir() / "gone.img");
    EXPECT_EQ(disk_inst.Init(cardtest::kLetter), -1);
}

TEST_F(InitFailures, OpenRefusedIsAccessDeniedOtherwiseOpenFailed) {
    cardtest::UseAsDrive(m_card.path());
    // Opens: the query's volume and card, then the reader's own handle.
    platform::StorageFaultPlan plan;
    // The first two opens succeed, so the drive query passes and only the reader's own open is
    // refused.
    plan.failOpen = 3;
    plan.openError = platform::StorageError::AccessDenied;
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(disk_inst.Init(cardtest::kLetter), -8);
    plan.openError = platform::StorageError::IoError;
    // Setting the plan again restarts the count of opens. Without that, the second Init would make
    // opens 4 to 6 and none of them would fail.
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(disk_inst.Init(cardtest::kLetter), -2);
    platform::ClearStorageFaults();
    EXPECT_EQ(disk_inst.Init(cardtest::kLetter), 0);
}

TEST_F(InitFailures, CardWithoutPermissionIsAccessDeniedAsOrdinaryUser) {
    // A user who bypasses permissions, such as root, could open the file despite mode 0, and Init
    // would not fail.
    if (testsupport::PermissionsBypassed()) GTEST_SKIP() << testsupport::kNeedsOrdinaryUser;
    ASSERT_EQ(chmod(m_card.path().c_str(), 0), 0);
    cardtest::UseAsDrive(m_card.path());
    // A real refusal gives the same code as the injected one, not the -1 of a missing image.
    EXPECT_EQ(disk_inst.Init(cardtest::kLetter), -8);
}

TEST_F(InitFailures, ReadFailuresGiveTheStepsCode) {
    cardtest::UseAsDrive(m_card.path());
    // Reads: sector 0 (MBR), sector 0 (volume 1), volume 2, the table, the lock map.
    const std::pair<int, int> cases[] = {{1, -3}, {2, -4}, {3, -4}, {4, -6}};
    for (auto [read, code] : cases) {
        platform::StorageFaultPlan plan;
        plan.failRead = read;
        // Counting only this thread's reads keeps the numbers tied to Init's own steps.
        plan.thisThreadOnly = true;
        platform::SetStorageFaultPlan(plan);
        EXPECT_EQ(disk_inst.Init(cardtest::kLetter), code) << "read " << read;
        EXPECT_EQ(disk_inst.DriveNumber(), -1);
    }
}

TEST_F(InitFailures, UnreadableLockMapLeavesEveryFileUnlocked) {
    CardImage locked({"--sectors", kSmallCard, "--files", "3", "--lock", "0=0x0A", "--lock", "2=0x02"});
    cardtest::UseAsDrive(locked.path());
    ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
    // This first, undisturbed Init proves that the card does hold a lock, so the zeros below come
    // from the failed read and not from an empty map.
    EXPECT_TRUE(disk_inst.GetFileEntries()[0].IsLocked());
    platform::StorageFaultPlan plan;
    // The fifth read is the lock map, the one step whose failure Init tolerates: it still returns
    // 0 and lists all three files.
    plan.failRead = 5;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    ASSERT_EQ(disk_inst.Init(cardtest::kLetter), 0);
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    ASSERT_EQ(entries.size(), 3u);
    for (const DirFileEntry& e : entries) EXPECT_EQ(e.LockByte(), 0);
}
