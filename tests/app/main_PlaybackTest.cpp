// Playback controls of the main window on a card the simulator made, with
// the real engine on the real clock (SDL's dummy sound): play and pause,
// the speed steps, stop, the seek slider, grid and list clicks, the next
// clip, the engine's data messages and the card pulled out while playing.
#include <chrono>
#include <thread>

#include "controls/GridTypes.h"
#include "main_Fixture.h"
#include "media/avi/SideDataRecords.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/PlayerInterface.h"

using namespace maintest;
namespace fs = std::filesystem;

namespace {

// Commands, grid notifications and slider messages are sent to the main window as its controls
// would send them, and the results are read from the window and the running player. As the engine
// runs in real time, tests wait for a condition such as a slider range or position before they go
// on. Grid rows and clip numbers count from 1, with row 0 the fixed heading, while list items
// count from 0: clip 3 belongs to list item 2. Each test works on its own copy of the card.
class PlaybackTest : public MainWindowTest {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    void SetUp() override {
        if (!SharedFixtures().made) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixtures";
        card = CopyCard(dir, SharedFixtures().threeGroups, "card.img");
        UseDrives({ImageDrive('E', 0, card)});
        Open();
        ASSERT_EQ(window->Records().ClipCount(), 3);
    }
    // Builds the notification that the grid control itself would send. The struct may live on the
    // stack because SendMessage returns only after the window has handled it.
    void Notify(int id, UINT code, int row) {
        GridNotifyInfo info;
        info.hdr.hwndFrom = window->Grid().m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(id);
        info.hdr.code = code;
        info.iRow = row;
        info.iColumn = 1;
        platform::SendMessage(window->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
        Pump();
    }
    // A real click changes the selection before it reports the click, so both notifications are
    // sent in that order.
    void GridClick(int row, UINT code = NM_CLICK) {
        Notify(layout_id::kGrid, GVN_SELCHANGING, row);
        Notify(layout_id::kGrid, code, row);
    }
    fs::path card;
};

}  // namespace

TEST_F(PlaybackTest, PlayPauseAndTheSpeedSteps) {
    EXPECT_TRUE(window->Paused());
    EXPECT_FALSE(Playing());
    // Index 4 is the normal speed; the scale runs from 0 to 8.
    Command(layout_id::kFast);
    EXPECT_EQ(window->SpeedIndex(), 4) << "FAST while paused does nothing";

    Command(layout_id::kPlay);
    EXPECT_FALSE(window->Paused());
    EXPECT_TRUE(Playing());
    // Starting from 4, five FAST presses give 5, 6, 7, 8, 8 and nine SLOW presses lead down to 0,
    // 0, so both ends hold. A snapshot is possible only at index 4.
    const struct { int button; int speed; bool snapshot; } steps[] = {
        {layout_id::kFast, 5, false}, {layout_id::kFast, 6, false}, {layout_id::kFast, 7, false},
        {layout_id::kFast, 8, false}, {layout_id::kFast, 8, false}, {layout_id::kSlow, 7, false},
        {layout_id::kSlow, 6, false}, {layout_id::kSlow, 5, false}, {layout_id::kSlow, 4, true},
        {layout_id::kSlow, 3, false}, {layout_id::kSlow, 2, false}, {layout_id::kSlow, 1, false},
        {layout_id::kSlow, 0, false}, {layout_id::kSlow, 0, false},
    };
    for (const auto& s : steps) {
        Command(s.button);
        EXPECT_EQ(window->SpeedIndex(), s.speed);
        EXPECT_EQ(Enabled(layout_id::kSnapshot), s.snapshot) << "speed " << s.speed;
    }
    // A pause brings the normal speed back.
    Command(layout_id::kPlay);
    EXPECT_TRUE(window->Paused());
    EXPECT_FALSE(Playing());
    EXPECT_EQ(window->SpeedIndex(), 4);
    EXPECT_TRUE(Enabled(layout_id::kSnapshot));

    Command(layout_id::kPlay);
    // Leaves the speed at 5, so that the check after STOP proves a reset and not an unchanged
    // value.
    Command(layout_id::kFast);
    Command(layout_id::kStop);
    EXPECT_TRUE(window->Paused());
    EXPECT_EQ(window->SpeedIndex(), 4);
    EXPECT_FALSE(Playing());
}

TEST_F(PlaybackTest, TheNextClipStartsAtTheEndOfOneAndMovesTheSelection) {
    GridClick(1);
    ASSERT_EQ(window->CurrentClip(), 1);
    Command(layout_id::kPlay);
    // Nothing is pressed here: the engine reaches the end of clip 1 and the window moves on by
    // itself.
    EXPECT_TRUE(WaitFor([&] { return window->CurrentClip() == 2; })) << "a 2 s clip ended";
    // Clip 2 belongs to the second group, list item 1, and the earlier selection has to be gone.
    EXPECT_NE(window->List().GetItemState(1, LVIS_SELECTED), 0u);
    EXPECT_EQ(window->List().GetItemState(0, LVIS_SELECTED), 0u);
}

TEST_F(PlaybackTest, GridClickCuesDoubleClickPlaysFixedRowOnlyStopsRepeat) {
    // Playing first makes the pause after the click a real change of state.
    Command(layout_id::kPlay);
    GridClick(3);
    EXPECT_EQ(window->CurrentClip(), 3);
    EXPECT_TRUE(window->Paused()) << "a click cues the clip";
    EXPECT_FALSE(Playing());
    EXPECT_NE(window->List().GetItemState(2, LVIS_SELECTED), 0u) << "the clip's group is selected";

    Command(layout_id::kStop);
    // A double click arrives as a click followed by NM_DBLCLK, so the clip is first cued and then
    // started.
    GridClick(2);
    GridClick(2, NM_DBLCLK);
    EXPECT_EQ(window->CurrentClip(), 2);
    EXPECT_FALSE(window->Paused());
    EXPECT_TRUE(Playing());

    Command(layout_id::kRepeat);
    EXPECT_TRUE(window->RepeatOn());
    EXPECT_TRUE(Playing()) << "repeat keeps the playing state";
    // The click on the heading ends repeat but must leave clip 2 as the current one.
    GridClick(0);
    EXPECT_FALSE(window->RepeatOn());
    EXPECT_EQ(window->CurrentClip(), 2) << "the fixed row chooses no clip";
}

TEST_F(PlaybackTest, DraggingTheSeekSliderPausesAndResumesAsBefore) {
    Command(layout_id::kPlay);
    // The range stays empty until the engine has reported the clip's length, and a drag needs a
    // range.
    ASSERT_TRUE(WaitFor([&] { return window->SeekSlider().GetRangeMax() > 0; }));
    for (bool playing : {true, false}) {
        // The first pass left the clip playing, so this press pauses it and the second drag starts
        // from a pause.
        if (!playing) Command(layout_id::kPlay);
        ASSERT_EQ(Playing(), playing);
        window->SeekSlider().SetPos(5);
        // MOVING pauses for the length of the drag, and MOVED restores the state from before it: a
        // clip that was paused must not start.
        platform::SendMessage(window->m_hWnd, WM_BITMAPSLIDER_MOVING, layout_id::kSlider, 5);
        EXPECT_FALSE(Playing()) << "paused during the drag";
        platform::SendMessage(window->m_hWnd, WM_BITMAPSLIDER_MOVED, layout_id::kSlider, 5);
        EXPECT_EQ(Playing(), playing);
        EXPECT_EQ(window->Paused(), !playing);
    }
}

TEST_F(PlaybackTest, DataMessagesAreCopiedAndAGridWithoutClipRowsIsSafe) {
    // Six times eight gives 48 bytes. The samples message carries only a pointer, so the window
    // takes the size from this block, which has to be sent first.
    GSensorBlockInfo info{6 * 8, {1, 2, 3}};
    std::vector<uint8_t> samples(info.byteCount, 7);
    platform::SendMessage(window->m_hWnd, WM_GSENSOR_INFO, 0, reinterpret_cast<LPARAM>(&info));
    platform::SendMessage(window->m_hWnd, WM_GSENSOR_SAMPLES, 0, reinterpret_cast<LPARAM>(samples.data()));
    samples.assign(samples.size(), 0);
    EXPECT_EQ(window->KeptGSensorSampleCount(), 48u);
    EXPECT_EQ(window->KeptGSensorInfo().gain[2], 3);

    GridClick(1);
    // Clip 1 is still cued while its rows are gone, so the handlers below cannot count on finding
    // a row for it; 4 is also beyond the card's three clips.
    window->Grid().DeleteAllItems();
    platform::SendMessage(window->m_hWnd, WM_PLAY_NEXT, 0, 4);
    platform::SendMessage(window->m_hWnd, WM_PLAY_LENGTH, 0, 0);
    EXPECT_EQ(window->SeekSlider().GetRangeMax(), 0);
}

TEST_F(PlaybackTest, TheCardPulledOutWhilePlayingLeavesNoSource) {
    Command(layout_id::kPlay);
    // A moving slider shows that playback is truly under way before the card goes.
    ASSERT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > 0; }));
    // On POSIX systems a rename does not disturb a file that is already open, so the removal is
    // also reported to the player.
    fs::rename(card, card.string() + ".gone");
    PlayerCardRemoved(0);
    // The window gets there through messages, hence the wait; the checks below rely on that state
    // being reached.
    EXPECT_TRUE(WaitFor([&] { return window->UiStateValue() == kUiNoSource; }));
    EXPECT_FALSE(Playing());
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    EXPECT_FALSE(Enabled(layout_id::kPlay));
    EXPECT_FALSE(window->SeekSlider().IsWindowEnabled());
}

TEST_F(PlaybackTest, ClosingWhilePlayingStopsEverythingAndWritesTheSettings) {
    Command(layout_id::kPlay);
    ASSERT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > 0; }));
    Close();
    EXPECT_EQ(PlayerCurrentCtrl(), nullptr);
    // A separate settings object reads what reached the file, not what the window's own object
    // holds.
    CSettingsFile stored((dir / "Default_Folder.ini").string());
    EXPECT_EQ(stored.ReadText("System", "LanguageID", ""), "1033");
}
