/*
 * Checks how drives get their letters, numbers and paths. Lines of a table file are parsed into
 * DriveEntry records, a scan of a block-device tree yields further records, and merging gives the
 * scanned disks the letters and numbers that follow. Lookups by number or letter then work on the
 * table file named in the environment or on a list set by the program. That variable and that list
 * belong to the whole process, so the tests that set them put them back at their end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/storage/DriveTable.h"
#include "platform/storage/DriveTableFile.h"
#include "platform/storage/RemovableDisks.h"
#include "support/TestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(DriveTableFile, ReadsEntriesAndReportsBadLines) {
    const std::string text =
        "# comment\n"
        "\n"
        "e 3 /cards/a.img\n"
        "F 12 \"/cards/with blank.img\" /dev/fake1\r\n"
        "G x /cards/b.img\n"
        "E 4 /cards/dup-letter.img\n"
        "H 3 /cards/dup-number.img\n"
        "IJ 5 /cards/c.img\n"
        "K 6\n"
        "L 7 \"/cards/unclosed\n"
        "M 8 /cards/m.img\n";
    std::vector<std::string> problems;
    std::vector<DriveEntry> drives = ParseDriveTable(text, &problems);
    ASSERT_EQ(drives.size(), 3u);
    // Letters are stored in upper case, which is also why the later line with E counts as a
    // duplicate of e.
    EXPECT_EQ(drives[0].letter, 'E');
    EXPECT_EQ(drives[0].number, 3);
    EXPECT_EQ(drives[0].cardPath, "/cards/a.img");
    // With no second path on the line, the volume is the card itself.
    EXPECT_EQ(drives[0].volumePath, "/cards/a.img");
    EXPECT_TRUE(drives[0].image);
    // This line ends in a carriage return, which must not become part of the volume path.
    EXPECT_EQ(drives[1].number, 12);
    EXPECT_EQ(drives[1].cardPath, "/cards/with blank.img");
    EXPECT_EQ(drives[1].volumePath, "/dev/fake1");
    EXPECT_EQ(drives[2].letter, 'M');
    ASSERT_EQ(problems.size(), 6u);
    // rfind with position 0 tests for a prefix. Lines are counted from 1, with comments and blank
    // lines included.
    EXPECT_EQ(problems[0].rfind("line 5:", 0), 0u);
}

TEST(DriveTableFile, LinesRoundTrip) {
    DriveEntry e;
    e.letter = 'Q';
    e.number = 42;
    e.cardPath = "/a b/card.img";
    e.volumePath = "/dev/vol";
    // The card path holds a blank, so the formatted line must quote it to be read back whole. The
    // formatted line is given its line end here.
    std::vector<DriveEntry> back = ParseDriveTable(FormatDriveTableLine(e) + "\n");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].letter, 'Q');
    EXPECT_EQ(back[0].number, 42);
    EXPECT_EQ(back[0].cardPath, e.cardPath);
    EXPECT_EQ(back[0].volumePath, e.volumePath);
}

TEST(DriveTable, FileNamedByEnvironmentGivesDrivesBeyondNine) {
    testsupport::TempDir dir;
    fs::path table = dir / "drives.txt";
    // card.img is never created: an entry is found by its line in the table, whether or not the
    // image exists.
    std::ofstream(table) << "R 17 " << (dir / "card.img").string() << "\n";
    setenv("XH_DRIVE_TABLE", table.c_str(), 1);
    EXPECT_EQ(DriveTableFilePath(), table);
    DriveEntry e;
    ASSERT_TRUE(FindDriveByNumber(17, e));
    EXPECT_EQ(e.letter, 'R');
    ASSERT_TRUE(FindDriveByLetter('r', e));
    EXPECT_EQ(e.number, 17);
    EXPECT_FALSE(FindDriveByNumber(1, e));
    // Left set, the variable would send later tests to a file that is deleted along with the
    // temporary directory.
    unsetenv("XH_DRIVE_TABLE");
}

TEST(DriveTable, OverrideReplacesTableForThisProcess) {
    DriveEntry e;
    e.letter = 'Z';
    e.number = 0;
    e.cardPath = e.volumePath = "/nowhere.img";
    UseDrives({e});
    ASSERT_EQ(ListDrives().size(), 1u);
    DriveEntry found;
    EXPECT_TRUE(FindDriveByNumber(0, found));
    // Without this the override would hide the system's drives from the tests that run later in
    // the same process.
    UseSystemDrives();
}

TEST(DriveTable, MergeNumbersScannedDisksAfterFileEntries) {
    DriveEntry fileEntry;
    fileEntry.letter = 'D';
    fileEntry.number = 0;
    fileEntry.cardPath = fileEntry.volumePath = "/dev/sdb";
    DriveEntry sdb = fileEntry;  // named by the file too: listed once
    sdb.letter = 0;
    sdb.number = -1;
    DriveEntry sdc;
    sdc.cardPath = sdc.volumePath = "/dev/sdc";
    // Copied from sdc, so that the system flag, and below it the removable flag, is what rules the
    // disk out.
    DriveEntry system = sdc;
    system.cardPath = "/dev/sda";
    system.system = true;
    DriveEntry fixed = sdc;
    fixed.cardPath = "/dev/nvme0n1";
    fixed.removable = false;
    // Of the four scanned disks only sdc is added: sdb has the card path of the file's entry, and
    // the other two are barred by their flags. The file's entry holds D and 0, so sdc gets E and
    // 1.
    std::vector<DriveEntry> drives = MergeDrives({fileEntry}, {sdb, sdc, system, fixed});
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].cardPath, "/dev/sdc");
    EXPECT_EQ(drives[1].number, 1);
    EXPECT_EQ(drives[1].letter, 'E');
}

namespace {
// Writes one attribute file in the manner of sysfs, a value with a line end, and makes the
// directories above it.
void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}
}  // namespace

TEST(RemovableDisks, ScanKeepsOnlyRemovableWholeDisks) {
    testsupport::TempDir dir;
    fs::path sys = dir / "block";
    Put(sys / "sda" / "removable", "0");  // the system disk
    Put(sys / "sda" / "size", "1000000");
    Put(sys / "sdb" / "removable", "1");  // a card reader with a card
    Put(sys / "sdb" / "size", "62333952");
    Put(sys / "sdb" / "sdb1" / "partition", "1");
    Put(sys / "sdc" / "removable", "1");  // a reader without a card
    Put(sys / "sdc" / "size", "0");
    Put(sys / "mmcblk0" / "removable", "0");  // SD slot: removable 0, type SD
    Put(sys / "mmcblk0" / "size", "62333952");
    Put(sys / "mmcblk0" / "device" / "type", "SD");
    Put(sys / "mmcblk1" / "removable", "0");  // soldered eMMC
    Put(sys / "mmcblk1" / "size", "62333952");
    Put(sys / "mmcblk1" / "device" / "type", "MMC");
    // This one and loop0 claim to be removable and have a size, yet must be left out: the
    // removable flag alone does not decide.
    Put(sys / "mmcblk1boot0" / "removable", "1");
    Put(sys / "mmcblk1boot0" / "size", "8192");
    Put(sys / "loop0" / "removable", "1");
    Put(sys / "loop0" / "size", "8192");
    std::vector<DriveEntry> disks = ScanRemovableDisks(sys, "/dev");
    ASSERT_EQ(disks.size(), 2u);
    // mmcblk0 comes before sdb although it was created later. It has no partition, so its volume
    // is the whole disk, while sdb's volume is its first partition.
    EXPECT_EQ(disks[0].cardPath, "/dev/mmcblk0");
    EXPECT_EQ(disks[0].volumePath, "/dev/mmcblk0");
    EXPECT_EQ(disks[1].cardPath, "/dev/sdb");
    EXPECT_EQ(disks[1].volumePath, "/dev/sdb1");
}

// A fixed disk named in the drive table is never offered as a card.
TEST(DriveTable, FixedDiskInTableIsNotListed) {
    std::string fixed;
    for (const auto& d : fs::directory_iterator("/sys/block")) {
        std::ifstream removable(d.path() / "removable");
        // A disk whose flag cannot be read is passed over, since the extraction itself is part of
        // the condition. A node under /dev must exist too, so that the entry names a real device.
        int flag = 1;
        if (removable >> flag && flag == 0 && fs::exists("/dev/" + d.path().filename().string()) &&
            d.path().filename().string().rfind("loop", 0) != 0) {
            fixed = "/dev/" + d.path().filename().string();
            break;
        }
    }
    if (fixed.empty()) GTEST_SKIP() << "no fixed disk on this machine";
    testsupport::TempDir dir;
    fs::path table = dir / "drives.txt";
    // The second entry is the control: finding drive 4 proves that the table was read, so drive 3
    // is absent because its disk is fixed.
    std::ofstream(table) << "F 3 " << fixed << "\nG 4 " << (dir / "card.img").string() << "\n";
    setenv("XH_DRIVE_TABLE", table.c_str(), 1);
    DriveEntry e;
    EXPECT_FALSE(FindDriveByNumber(3, e)) << fixed;
    EXPECT_TRUE(FindDriveByNumber(4, e));
    unsetenv("XH_DRIVE_TABLE");
}
