#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include "platform/storage/CardMounts.h"
#include "support/TestSupport.h"

namespace {

using platform::CardWriteRefusal;

const char* const kMountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "30 22 8:17 / /media/me/CARD\\040ONE rw,nosuid - vfat /dev/sdb1 rw,uid=1000\n"
    "31 22 8:18 / /media/me/OTHER rw - vfat /dev/sdb2 rw\n"
    "32 22 179:0 / /media/me/MMC rw shared:5 master:1 - exfat /dev/mmcblk0 rw\n"
    "garbage line\n";

TEST(CardMountsTest, ParsesMountInfo) {
    const auto mounts = platform::ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[1].device, makedev(8, 17));
    EXPECT_EQ(mounts[1].mountPoint, "/media/me/CARD ONE");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    EXPECT_EQ(mounts[3].device, makedev(179, 0));
    EXPECT_EQ(mounts[3].source, "/dev/mmcblk0");
    const auto swaps = platform::ParseSwaps(
        "Filename\tType\tSize\tUsed\tPriority\n/dev/sdc3 partition 1000 0 -2\n");
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0], "/dev/sdc3");
}

TEST(CardMountsTest, JudgesTheDisksMounts) {
    const auto mounts = platform::ParseMountInfo(kMountInfo);
    struct Case {
        platform::DiskDevices disk;
        std::vector<std::string> swaps;
        CardWriteRefusal expected;
    };
    const std::vector<Case> cases = {
        // Card volume mounted on its own: it may be unmounted and written.
        {{{makedev(179, 0)}, {"/dev/mmcblk0"}, makedev(179, 0)}, {}, CardWriteRefusal::None},
        // A second partition of the same disk is mounted.
        {{{makedev(8, 16), makedev(8, 17), makedev(8, 18)}, {"/dev/sdb", "/dev/sdb1", "/dev/sdb2"},
          makedev(8, 17)}, {}, CardWriteRefusal::OtherMounted},
        // The root file system lives on it.
        {{{makedev(8, 0), makedev(8, 2)}, {"/dev/sda", "/dev/sda2"}, makedev(8, 0)}, {},
         CardWriteRefusal::SystemDisk},
        // Swap on it.
        {{{makedev(8, 32), makedev(8, 35)}, {"/dev/sdc", "/dev/sdc3"}, makedev(8, 32)}, {"/dev/sdc3"},
         CardWriteRefusal::SystemDisk},
        // Nothing of it mounted.
        {{{makedev(8, 48)}, {"/dev/sdd"}, makedev(8, 48)}, {}, CardWriteRefusal::None},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(platform::JudgeMounts(cases[i].disk, mounts, cases[i].swaps), cases[i].expected) << i;
}

TEST(CardMountsTest, ImagesNeedNoDismount) {
    testsupport::TempDir dir;
    const auto image = dir / "card.img";
    testsupport::WriteFile(image, std::vector<uint8_t>(4096, 0));
    platform::DriveEntry drive;
    drive.letter = 'E';
    drive.number = 7;
    drive.cardPath = drive.volumePath = image.string();
    drive.image = true;
    EXPECT_EQ(platform::CheckCardMayBeRewritten(drive), CardWriteRefusal::None);
    EXPECT_EQ(platform::DismountCard(drive), CardWriteRefusal::None);
    EXPECT_TRUE(platform::EjectCard(drive));
    // A character device is no card.
    drive.image = false;
    drive.removable = false;
    drive.cardPath = drive.volumePath = "/dev/null";
    EXPECT_EQ(platform::CheckCardMayBeRewritten(drive), CardWriteRefusal::NotRemovable);
    drive.system = true;
    EXPECT_EQ(platform::CheckCardMayBeRewritten(drive), CardWriteRefusal::SystemDisk);
}

}  // namespace
