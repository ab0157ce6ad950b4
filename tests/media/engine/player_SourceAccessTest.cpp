// The source dialog's card operations on the player interface.

#include "app/PlayerSourceCardAccess.h"
#include "media/engine/XHCtrl.h"
#include "player_Fixture.h"

using namespace playertest;

// The access object works on the test's own slot list, so controllers it creates appear in slots.
// Since m_ctrl stays null, the fixture does not destroy them and the test must.
TEST_F(PlayerInterface, SourceDialogSlotsAreControllersOfTheInterface) {
    jobstest::JobCard card({}, {"--files", "1"});
    std::vector<XHCtrl*> slots(2, nullptr);
    PlayerSourceCardAccess access(slots, m_clock);
    EXPECT_EQ(access.CheckPassword("E:\\", ""), -1) << "no controller to ask";
    EXPECT_FALSE(access.HasController(0));
    EXPECT_FALSE(access.OpenSource(0, "car2://7"));
    // With two slots the valid numbers are 0 and 1, so 2 is just past the end.
    EXPECT_FALSE(access.CreateController(2));
    EXPECT_FALSE(access.CreateController(-1));
    ASSERT_TRUE(access.CreateController(0));
    XHCtrl* made = slots[0];
    ASSERT_TRUE(access.CreateController(0));
    EXPECT_EQ(slots[0], made) << "an existing slot is kept";
    EXPECT_TRUE(access.HasController(0));
    EXPECT_FALSE(access.HasController(1));

    EXPECT_TRUE(access.OpenSource(0, "car2://" + std::to_string(jobstest::kDriveNumber)));
    EXPECT_EQ(made->CardDriveNumber(), jobstest::kDriveNumber);
    EXPECT_FALSE(access.OpenSource(0, "file://7"));
    access.StopJob(0);
    // Slot 1 is still empty; stopping a job there must do no harm.
    access.StopJob(1);

    // Without a password on the card there is nothing to ask for. Once "pw" is set, the same
    // question is answered with true.
    EXPECT_FALSE(SourceAsksPassword(access, {"E:\\"}, true));
    ASSERT_EQ(PlayerSetCardPassword(made, "E:\\", "", "pw"), 0);
    EXPECT_EQ(access.CheckPassword("E:\\", "pw"), 0);
    EXPECT_EQ(access.CheckPassword("E:\\", "px"), -4);
    EXPECT_TRUE(SourceAsksPassword(access, {"E:\\"}, false));
    // Slot 1 was never filled, so this also destroys a null controller.
    for (XHCtrl*& ctrl : slots) {
        PlayerDestroyCtrl(ctrl);
        ctrl = nullptr;
    }
}
