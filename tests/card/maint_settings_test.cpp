/*
 * Runs the settings, time zone and password operations on a formatted 8 GiB card and checks which
 * sectors they touch. All three share one 512-byte sector at 0x2400 behind the table, with the
 * password field in bytes 0 to 31 and the device settings from byte 39, so each test also looks
 * for damage to the neighbours' bytes. Changed compares the card with the last copy and then
 * renews that copy, which makes its calls part of the order of steps. Further tests cover failing
 * transfers, cards without the layout and the drive query with its size rule.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "FormattedCardTest.h"
#include "MaintCard.h"
#include "card/Md5Text.h"
#include "platform/storage/StorageFaults.h"
#include "support/FsckCheck.h"
#include "support/ImageDiff.h"

namespace {

using maint::CardDrive;
using maint::kDriveText;
using testsupport::TempDir;

constexpr uint64_t kSettings = maint::kTable8G + 0x2400;
constexpr uint64_t kSettingsSector = kSettings / 512;

// Changed() takes a new copy too, so each step sees only its own writes.
class SettingsTest : public maint::FormattedCardTest {
protected:
    // Calling this without using the result accepts the card's present state as the new base.
    std::vector<uint64_t> Changed() {
        auto changed = testsupport::ChangedSectors(m_before, m_image);
        testsupport::CopyRegionSparse(m_image, 0, maint::kCard8G, m_before);
        return changed;
    }
    std::vector<uint8_t> Settings() { return maint::ReadBytes(m_image, kSettings, 512); }
    // Puts raw bytes in place of a stored password, then renews the copy so that this write is not
    // counted as one by the code under test.
    void SetPasswordField(const std::vector<uint8_t>& field) {
        maint::WriteBytes(m_image, kSettings, field);
        Changed();
    }
};

const std::vector<uint64_t> kOnlySettings = {kSettingsSector};

TEST_F(SettingsTest, DeviceSettingsBytes) {
    auto before = Settings();
    ASSERT_EQ(m_disk.WriteDeviceSettings(kDriveText, {0, 1, 1, 0, 5, 10, 20}), 0);
    EXPECT_EQ(Changed(), kOnlySettings);
    auto after = Settings();
    const std::vector<uint8_t> expected = {1, 'U', static_cast<uint8_t>(maint::kTestTimeZone), 1, 0, 0, 5, 10, 20, 0x55};
    // Bytes 39 to 48 are the whole written range: the settings, the unchanged 'U' and time zone
    // between them, and the closing 0x55.
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 39, after.begin() + 49), expected);
    for (int i = 32; i < 39; ++i) EXPECT_EQ(after[i], 0) << i;
    // Samples from both ends of the password field and from the first and last byte after the
    // written range.
    for (int i : {0, 31, 49, 511}) EXPECT_EQ(after[i], before[i]) << i;
    // Same values again: nothing is written.
    platform::ClearStorageFaults();
    ASSERT_EQ(m_disk.WriteDeviceSettings(kDriveText, {0, 1, 1, 0, 5, 10, 20}), 0);
    EXPECT_EQ(platform::StorageTransfers().writes, 0u);
    // All four leading flags are the opposite of the first set, so bytes 39, 42, 43 and 44 must
    // all flip; a constant in one of them would show.
    ASSERT_EQ(m_disk.WriteDeviceSettings(kDriveText, {1, 0, 0, 1, 1, 1, 1}), 0);
    after = Settings();
    EXPECT_EQ(after[39], 0);
    EXPECT_EQ(after[42], 0);
    EXPECT_EQ(after[43], 1);
    EXPECT_EQ(after[44], 1);
}

TEST_F(SettingsTest, TimeZone) {
    platform::ClearStorageFaults();
    EXPECT_EQ(m_disk.SetTimeZone(kDriveText, maint::kTestTimeZone), maint::kTestTimeZone);
    EXPECT_EQ(platform::StorageTransfers().writes, 0u);  // already stored
    EXPECT_TRUE(Changed().empty());
    // The zone is stored and returned as an unsigned byte: -5 becomes 256 - 5 = 251. Negative
    // results are thus left for errors.
    EXPECT_EQ(m_disk.SetTimeZone(kDriveText, -5), 251);
    EXPECT_EQ(Changed(), kOnlySettings);
    EXPECT_EQ(Settings()[41], 251);
    EXPECT_EQ(Settings()[40], 'U');
}

TEST_F(SettingsTest, PasswordLifeCycle) {
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, ""), 0);
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "9999"), 0);  // no password: anything opens
    // With no password stored, a non-empty old password is refused as wrong.
    EXPECT_EQ(m_disk.SetPassword(kDriveText, "1111", "1234"), -3);
    EXPECT_TRUE(Changed().empty());
    ASSERT_EQ(m_disk.SetPassword(kDriveText, "", "1234"), 0);
    EXPECT_EQ(Changed(), kOnlySettings);
    const auto s = Settings();
    EXPECT_EQ(std::string(s.begin(), s.begin() + 32), "81dc9bdb52d04dc20036dbd8313ed055");
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "1234"), 0);
    // Once a password is set, empty text no longer opens the card.
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, ""), -4);
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "1235"), -4);
    // An empty old password on a protected card gives -2, a wrong one -3, so a caller can tell a
    // missing entry from a false one.
    EXPECT_EQ(m_disk.SetPassword(kDriveText, "", "5555"), -2);
    EXPECT_EQ(m_disk.SetPassword(kDriveText, "4321", "5555"), -3);
    EXPECT_TRUE(Changed().empty());
    // An empty new password clears the field to 32 zero bytes; the digest of the empty text is not
    // stored.
    ASSERT_EQ(m_disk.SetPassword(kDriveText, "1234", ""), 0);
    EXPECT_EQ(Changed(), kOnlySettings);
    const auto cleared = Settings();
    EXPECT_EQ(std::vector<uint8_t>(cleared.begin(), cleared.begin() + 32), std::vector<uint8_t>(32, 0));
    EXPECT_EQ(cleared[40], 'U');  // the rest of the sector is kept
}

TEST_F(SettingsTest, LegacyAndEmptyForms) {
    PasswordField legacy{};
    ASSERT_TRUE(PasswordLegacyForm("2580", legacy));
    SetPasswordField({legacy.begin(), legacy.end()});
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "2580"), 0);
    // The hashed bytes are "2\0" "5\0", so a change in the second character is noticed.
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "2680"), -4);
    // The old form hashed only the first half of the text's UTF-16 bytes.
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "2581"), 0);
    // The legacy form is accepted as the old password, and the new one is stored in the standard
    // form.
    ASSERT_EQ(m_disk.SetPassword(kDriveText, "2580", "1234"), 0);
    const auto s = Settings();
    EXPECT_EQ(std::string(s.begin(), s.begin() + 32), "81dc9bdb52d04dc20036dbd8313ed055");
    // The stored digest of the empty text counts as no password for SetPassword.
    PasswordField empty{};
    ASSERT_TRUE(PasswordStandardForm("", empty));
    SetPasswordField({empty.begin(), empty.end()});
    EXPECT_EQ(m_disk.SetPassword(kDriveText, "", "7777"), 0);
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "7777"), 0);
    // Non-ASCII text is hashed as UTF-8.
    ASSERT_EQ(m_disk.SetPassword(kDriveText, "7777", "p\xC3\xA4ss"), 0);
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "p\xC3\xA4ss"), 0);
    Cmd5Capi md5;
    const auto stored = Settings();
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 32), md5.Digest("p\xC3\xA4ss"));
}

TEST_F(SettingsTest, FailedTransfersChangeNothing) {
    ASSERT_EQ(m_disk.SetPassword(kDriveText, "", "1234"), 0);
    Changed();
    platform::StorageFaultPlan plan;
    plan.failWrite = 1;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(m_disk.SetPassword(kDriveText, "1234", "9999"), -1);
    // Each call needs the plan set again, so that its own first write is the one that fails.
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(m_disk.WriteDeviceSettings(kDriveText, {0, 0, 0, 0, 1, 2, 3}), -1);
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(m_disk.SetTimeZone(kDriveText, 9), -1);
    EXPECT_TRUE(Changed().empty());
    // A failed read (volume 1, volume 2, the settings sector) writes nothing.
    plan = {};
    plan.thisThreadOnly = true;
    // The 16 rounds pair four read positions with four operations: op / 4 + 1 is the read that
    // fails and op % 4 picks the call. Round 6, for example, fails the second read of SetTimeZone.
    for (int op = 0; op < 16; ++op) {
        plan.failRead = op / 4 + 1;
        platform::SetStorageFaultPlan(plan);
        const int r = op % 4 == 0   ? m_disk.SetPassword(kDriveText, "1234", "")
                      : op % 4 == 1 ? m_disk.WriteDeviceSettings(kDriveText, {0, 0, 0, 0, 1, 2, 3})
                      : op % 4 == 2 ? m_disk.SetTimeZone(kDriveText, 9)
                                    : m_disk.CheckPassword(kDriveText, "1234");
        EXPECT_EQ(r, -1) << op;
        EXPECT_EQ(platform::StorageTransfers().writes, 0u) << op;
    }
    EXPECT_TRUE(Changed().empty());
    // Opening refused for lack of permission (the drive query opens twice first).
    plan = {};
    plan.failOpen = 3;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    // The refusal keeps a code of its own, -13, and is not folded into the -1 of a failed
    // transfer.
    EXPECT_EQ(m_disk.CheckPassword(kDriveText, "1234"), -13);
}

TEST(SettingsCardsTest, CardsWithoutTheLayout) {
    TempDir dir;
    const auto plain = dir / "plain.img";
    testsupport::MakeSparseImage(plain, maint::kSmallCard);
    {
        // The block ends this drive before the next one is made. A drive that ended later would
        // empty the table under its successor.
        CardDrive drive(plain);
        maint::TestDiskSystem disk;
        EXPECT_EQ(disk.CheckPassword(kDriveText, "1234"), CDiskSystem::kNotRecorderFormat);
        EXPECT_EQ(disk.SetPassword(kDriveText, "", "1234"), -1);
        EXPECT_EQ(disk.SetTimeZone(kDriveText, 1), -1);
        EXPECT_EQ(disk.WriteDeviceSettings(kDriveText, {}), -1);
    }
    // No image named "none" is made here; an empty result stands for a card that is still all
    // zero.
    EXPECT_TRUE(testsupport::ChangedSectors(plain, dir / "none").empty());
    // Restored to FAT32: the old volume 2 boot sector lies in the new
    // volume's data, but the card is no recorder card and is not written.
    const auto restored = dir / "restored.img";
    maint::CopyFormattedCard(restored);
    {
        CardDrive drive(restored);
        maint::TestDiskSystem disk;
        ASSERT_EQ(disk.RestoreFat32(kDriveText, nullptr, nullptr), 1);
        // The copy is taken after the restore, so the comparison below shows only what the refused
        // calls might have written.
        testsupport::CopyRegionSparse(restored, 0, maint::kCard8G, plain);
        EXPECT_EQ(disk.SetTimeZone(kDriveText, 1), -1);
        EXPECT_EQ(disk.WriteDeviceSettings(kDriveText, {}), -1);
        EXPECT_EQ(disk.CheckPassword(kDriveText, ""), CDiskSystem::kNotRecorderFormat);
    }
    EXPECT_TRUE(testsupport::ChangedSectors(plain, restored).empty());
    const auto small = dir / "small.img";
    // Exactly 0x400000 sectors is one too few for a recorder card. CheckPassword reports that as
    // -8, SetTimeZone only as -1.
    testsupport::MakeSparseImage(small, 0x400000ull * 512);
    CardDrive drive(small);
    maint::TestDiskSystem disk;
    EXPECT_EQ(disk.CheckPassword(kDriveText, ""), -8);
    EXPECT_EQ(disk.SetTimeZone(kDriveText, 1), -1);
    EXPECT_EQ(disk.CheckPassword("Q:\\", ""), -1);
}

}  // namespace

namespace {

TEST(GetPhysicalDriveTest, SizeRuleAndUnknownDrives) {
    testsupport::TempDir dir;
    struct Case {
        uint64_t sectors;
        bool requireLarge;
        int result, error;
    };
    // The size rule is strict and applies only on request: 0x400000 sectors fail with it and pass
    // without it.
    const std::vector<Case> cases = {
        {0x400000, true, 0, -8}, {0x400000, false, 1, 0}, {0x400001, true, 1, 0},
    };
    for (const auto& c : cases) {
        const auto image = dir / "card.img";
        testsupport::MakeSparseImage(image, c.sectors * 512);
        maint::CardDrive drive(image);
        maint::TestDiskSystem disk;
        int number = -9, partition = -9, error = 99;
        uint64_t sectors = 0;
        // The lower-case letter has to find drive 'E'. Number, partition and sector count are
        // filled in even when the size is refused.
        EXPECT_EQ(disk.GetPhysicalDrive('e', &number, &partition, &sectors, c.requireLarge, &error), c.result);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(sectors, c.sectors);
        EXPECT_EQ(number, 5);
        EXPECT_EQ(partition, 0);
    }
    maint::TestDiskSystem disk;
    int error = 99;
    // The loop's drives are gone, and the three unused outputs may be null.
    EXPECT_EQ(disk.GetPhysicalDrive('Q', nullptr, nullptr, nullptr, false, &error), 0);
    EXPECT_EQ(error, -1);
}

}  // namespace
