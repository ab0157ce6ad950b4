// The card password test that decides whether the source dialog asks for a
// password, answered by the card images themselves.
#include <gtest/gtest.h>

#include "platform/storage/StorageFaults.h"
#include "source_SourceCards.h"

using sourcetest::kCardPassword;
using sourcetest::RecordingPlayer;
using sourcetest::SourceCards;

TEST(SourcePassword, CardAnswersRightAndWrongPasswords) {
    SourceCards cards;
    ASSERT_TRUE(cards.made);
    cards.Use({testsupport::ImageDrive('E', 3, cards.openCard), testsupport::ImageDrive('F', 4, cards.lockedCard)});
    SourceDiskAccess disk;
    const struct {
        const char* drive;
        const char* password;
        int result;
    } cases[] = {
        {"E:\\", "", 0},              // no password on the card: anything passes
        {"E:\\", "9999", 0},
        {"F:\\", kCardPassword, 0},
        {"F:\\", "", -4},
        {"F:\\", "12345", -4},
        {"F:\\", "4321", -4},
        {"G:\\", kCardPassword, -1},  // not a listed drive
    };
    for (const auto& c : cases) EXPECT_EQ(disk.CheckPassword(c.drive, c.password), c.result) << c.drive << " " << c.password;
}

TEST(SourcePassword, RefusedOpeningIsAccessDenied) {
    SourceCards cards;
    ASSERT_TRUE(cards.made);
    cards.Use({testsupport::ImageDrive('F', 4, cards.lockedCard)});
    SourceDiskAccess disk;
    // The drive query opens the card twice before the password test opens it.
    platform::StorageFaultPlan plan;
    plan.failOpen = 3;
    plan.thisThreadOnly = true;
    platform::SetStorageFaultPlan(plan);
    EXPECT_EQ(disk.CheckPassword("F:\\", kCardPassword), -13);
    platform::ClearStorageFaults();
    EXPECT_EQ(disk.CheckPassword("F:\\", kCardPassword), 0);
}

TEST(SourcePassword, AsksOnlyWhenNoDriveTakesTheEmptyPassword) {
    SourceCards cards;
    ASSERT_TRUE(cards.made);
    cards.Use({testsupport::ImageDrive('E', 3, cards.openCard), testsupport::ImageDrive('F', 4, cards.lockedCard)});
    RecordingPlayer player;
    const struct {
        std::vector<std::string> drives;
        bool before;
        bool ask;
        size_t tested;
    } cases[] = {
        {{"F:\\", "E:\\"}, true, false, 2},   // the second drive accepts: no password needed
        {{"E:\\", "F:\\"}, true, false, 1},   // the first accepting drive ends the test
        {{"F:\\"}, false, true, 1},
        {{"F:\\", "H:\\"}, false, true, 2},   // a drive that does not open refuses as well
        {{}, true, true, 0},                  // no drive: as it was
        {{}, false, false, 0},
    };
    for (const auto& c : cases) {
        player.checkedDrives.clear();
        EXPECT_EQ(SourceAsksPassword(player, c.drives, c.before), c.ask) << c.drives.size();
        EXPECT_EQ(player.checkedDrives.size(), c.tested);
    }
}
