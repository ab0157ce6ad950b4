#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <filesystem>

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
        {{{makedev(179, 0)}, {"/dev/mmcblk0"}, makedev(179, 0), {}}, {}, CardWriteRefusal::None},
        // A second partition of the same disk is mounted.
        {{{makedev(8, 16), makedev(8, 17), makedev(8, 18)}, {"/dev/sdb", "/dev/sdb1", "/dev/sdb2"},
          makedev(8, 17), {}}, {}, CardWriteRefusal::OtherMounted},
        // The root file system lives on it.
        {{{makedev(8, 0), makedev(8, 2)}, {"/dev/sda", "/dev/sda2"}, makedev(8, 0), {}}, {},
         CardWriteRefusal::SystemDisk},
        // Swap on it.
        {{{makedev(8, 32), makedev(8, 35)}, {"/dev/sdc", "/dev/sdc3"}, makedev(8, 32), {}}, {"/dev/sdc3"},
         CardWriteRefusal::SystemDisk},
        // Nothing of it mounted.
        {{{makedev(8, 48)}, {"/dev/sdd"}, makedev(8, 48), {}}, {}, CardWriteRefusal::None},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(platform::JudgeMounts(cases[i].disk, mounts, cases[i].swaps), cases[i].expected) << i;
}

// A disk the system uses without a mount of its own device number.
TEST(CardMountsTest, JudgesWhatTheSystemBuiltOnTheDisk) {
    auto mount = [](uint64_t device, const char* point, const char* source, uint64_t sourceDevice) {
        platform::MountRecord m;
        m.device = device;
        m.mountPoint = point;
        m.source = source;
        m.sourceDevice = sourceDevice;
        return m;
    };
    const platform::DiskDevices card{{makedev(8, 16), makedev(8, 17), makedev(8, 18)},
                                     {"/dev/sdb", "/dev/sdb1", "/dev/sdb2"}, makedev(8, 17), {}};
    platform::DiskDevices held = card;
    held.holders = {makedev(253, 0), makedev(253, 1)};
    platform::DiskDevices elsewhere = card;
    elsewhere.volume = makedev(8, 33);
    struct Case {
        const char* what;
        platform::DiskDevices disk;
        std::vector<platform::MountRecord> mounts;
        std::vector<std::string> swaps;
        CardWriteRefusal expected;
    };
    const std::vector<Case> cases = {
        // btrfs mounts carry an anonymous device number: the source names the disk.
        {"btrfs root", card, {mount(makedev(0, 35), "/", "/dev/sdb2", makedev(8, 18))}, {},
         CardWriteRefusal::SystemDisk},
        {"btrfs elsewhere", card, {mount(makedev(0, 36), "/media/x", "/dev/sdb2", makedev(8, 18))}, {},
         CardWriteRefusal::OtherMounted},
        {"btrfs card volume", card, {mount(makedev(0, 37), "/media/card", "/dev/sdb1", makedev(8, 17))}, {},
         CardWriteRefusal::None},
        // An LVM physical volume or an open LUKS container, and swap on it.
        {"device-mapper holder", held, {}, {}, CardWriteRefusal::InUse},
        {"swap on device-mapper", held, {}, {"/dev/dm-1"}, CardWriteRefusal::InUse},
        {"volume not on the card", elsewhere, {}, {}, CardWriteRefusal::VolumeElsewhere},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::JudgeMounts(c.disk, c.mounts, c.swaps), c.expected) << c.what;
}

// The decision follows the opened descriptor: a path re-pointed after the
// open neither leads it to another device nor changes it.
TEST(CardMountsTest, DismountJudgesTheOpenedDeviceNotThePath) {
    testsupport::TempDir dir;
    const auto image = dir / "card.img";
    testsupport::WriteFile(image, std::vector<uint8_t>(4096, 0));
    const auto link = dir / "card";
    std::filesystem::create_symlink(image, link);
    platform::RawDevice device;
    ASSERT_TRUE(device.Open(link.string(), true));
    platform::DriveEntry drive;
    drive.cardPath = drive.volumePath = link.string();
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/dev/null", link);
    EXPECT_EQ(platform::CheckCardMayBeRewritten(drive), CardWriteRefusal::NotRemovable);
    EXPECT_EQ(platform::DismountCard(drive, device.Identity()), CardWriteRefusal::None);
    // Nor can the write descriptor be opened on what the path names now.
    EXPECT_FALSE(device.EnableWrite());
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
    EXPECT_EQ(platform::DismountCard(drive, platform::DeviceIdentity{}), CardWriteRefusal::None);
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
