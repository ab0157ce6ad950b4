// The interface's own rules: the current controller and the one media
// player, the refusals without them, the volume and speed mappings.

#include "card/QDiskSystem.h"
#include "media/audio/CAudioRender.h"
#include "media/engine/XHCtrl.h"
#include "media/playback/MediaPlayCtrl.h"
#include "player_Fixture.h"

using namespace playertest;
using namespace platform;

// A controller alone does not become the current one; that takes a media player. Until then the
// card and job calls refuse, even where this controller is passed in directly, and neither the
// card nor the notify window sees anything.
TEST_F(PlayerInterface, WithoutMediaPlayerTheCardAndJobCallsRefuse) {
    jobstest::JobCard card({}, {"--files", "3"});
    const auto before = card.Snapshot("before.img");
    m_ctrl = PlayerCreateCtrl(m_clock);
    ASSERT_NE(m_ctrl, nullptr);
    EXPECT_EQ(PlayerCurrentCtrl(), nullptr);
    EXPECT_EQ(PlayerOpenCard("E:\\", ""), kPlayerRefused);
    EXPECT_EQ(disk_inst.DriveNumber(), -1);
    PlayerOpenSource(m_ctrl, "car2://7");
    // The job has a name and a file count, so the refusal is not owed to an empty entry.
    GroupJobEntry job{};
    job.outputName[0] = u'x';
    job.fileCount = 1;
    EXPECT_FALSE(PlayerDeleteGroup(m_ctrl, &job, 1, 0));
    EXPECT_FALSE(PlayerKmlGpsLog(u"x", {}));
    EXPECT_EQ(PlayerRequestSnapshot(m_ctrl, 0, 0, 0, "shot"), 0);
    EXPECT_TRUE(card.ChangedSince(before).empty());
    headless::Pump();
    EXPECT_TRUE(m_notes.empty());
    PlayerDestroyCtrl(m_ctrl);
    // Tells TearDown that there is no controller left to shut down.
    m_ctrl = nullptr;
}

// There is one media player for all controllers. Asking for it through a second controller returns
// the existing one and leaves the first controller current; after its release, the next controller
// to ask becomes current.
TEST_F(PlayerInterface, FirstControllerStaysCurrentUntilRelease) {
    Start();
    XHCtrl* other = PlayerCreateCtrl(m_clock);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(PlayerGetMediaPlayCtrl(other), m_player);
    EXPECT_EQ(PlayerCurrentCtrl(), m_ctrl);
    PlayerReleaseMediaPlayCtrl(m_player);
    EXPECT_EQ(PlayerCurrentCtrl(), nullptr);
    EXPECT_EQ(PlayerOpenCard("E:\\", ""), kPlayerRefused);
    // A new player may be made once the old one is gone.
    m_player = PlayerGetMediaPlayCtrl(other);
    ASSERT_NE(m_player, nullptr);
    EXPECT_EQ(PlayerCurrentCtrl(), other);
    PlayerReleaseMediaPlayCtrl(m_player);
    PlayerDestroyCtrl(other);
    // ShutDown works on m_player, which would otherwise still point to the released player.
    m_player = PlayerGetMediaPlayCtrl(m_ctrl);
}

TEST_F(PlayerInterface, VolumeLevelsMapToHundredthsOfADecibel) {
    Start();
    // Levels follow 200 * level - 2000, so 5 gives -1000, or -10 dB. Level 0 is an exception at
    // -10000, and levels above 10 stay at 0. Level -1 is not caught and follows the formula to
    // -2200.
    const struct {
        int level, volume;
    } cases[] = {{0, -10000}, {1, -1800}, {5, -1000}, {9, -200}, {10, 0}, {11, 0}, {-1, -2200}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerVolumeOf(c.level), c.volume) << c.level;
        PlayerSetVolume(nullptr, c.level);
        EXPECT_EQ(TheAudioRender().Volume(), c.volume) << c.level;
    }
}

TEST_F(PlayerInterface, SpeedSetsTheLabelAndThePlayerSpeed) {
    Start();
    // Speeds 0 to 3 map to 9 - speed and speeds 4 to 8 to speed - 3, so the label numbers do not
    // rise with the speed.
    const int labels[] = {9, 8, 7, 6, 1, 2, 3, 4, 5};
    for (int speed = 0; speed <= 8; ++speed) {
        PlayerSetSpeed(m_player, speed);
        EXPECT_EQ(m_ctrl->SpeedLabelIndex(), labels[speed]) << speed;
        EXPECT_EQ(m_player->GetSpeed(), speed);
    }
    // A speed outside 0 to 8 is taken as 8 with label 5, and that includes negative ones.
    for (int bad : {-1, 9, 100}) {
        PlayerSetSpeed(m_player, bad);
        EXPECT_EQ(m_ctrl->SpeedLabelIndex(), 5) << bad;
        EXPECT_EQ(m_player->GetSpeed(), 8) << bad;
    }
}

// A null controller means the current one, so the three settings must turn up in m_ctrl.
TEST_F(PlayerInterface, PresentationReachesTheCurrentController) {
    Start();
    PlayerSetDisplayMode(nullptr, 2);
    PlayerSetRotate(nullptr, 1);
    PlayerSetStretch(nullptr, 0);
    EXPECT_EQ(m_ctrl->DisplayMode(), 2);
    EXPECT_EQ(m_ctrl->RotateFlag(), 1);
    EXPECT_EQ(m_ctrl->StretchFlag(), 0);
}

TEST_F(PlayerInterface, CardRemovalReachesTheNotifyWindowOnlyWhileCurrent) {
    Start();
    PlayerCardRemoved(1);
    headless::Pump();
    ASSERT_EQ(Notes(WM_SOURCE_LOST).size(), 1u);
    EXPECT_EQ(Notes(WM_SOURCE_LOST)[0].wParam, intptr_t(m_ctrl));
    // The note carries the controller in wParam and 0 in lParam, whatever number the call was
    // given; here that was 1.
    EXPECT_EQ(Notes(WM_SOURCE_LOST)[0].lParam, 0);
    PlayerReleaseMediaPlayCtrl(m_player);
    PlayerCardRemoved(1);
    headless::Pump();
    // The count stays at the one note from before the release, so the second removal reached
    // nobody.
    EXPECT_EQ(Notes(WM_SOURCE_LOST).size(), 1u);
    m_player = PlayerGetMediaPlayCtrl(m_ctrl);
}
