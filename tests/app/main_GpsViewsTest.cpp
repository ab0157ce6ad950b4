// The main window's GPS panel, view sizes, display modes, snapshot and
// G-sensor window, headless, on a recording of a drive that the simulator
// made, played by the real engine on the real clock.
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/ViewSizeTable.h"
#include "controls/ColorCStatic.h"
#include "controls/MainDlgLink.h"
#include "main_DriveFixture.h"
#include "main_Fixture.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/dialogs/Choosers.h"

using namespace maintest;
namespace fs = std::filesystem;

namespace {

// The two bytes are the degree sign in UTF-8. It needs a literal of its own, because a hex escape
// swallows the hex digits after it: written in front of 30.5000, the second escape would take in
// the 30.
constexpr const char* kDegree = "\xC2\xB0";

// A band around the panel's RGB(255, 128, 0) rather than an exact match, so slightly blended glyph
// pixels count too. The grey RGB(64, 64, 64) of an invalid value already fails on red.
bool IsOrange(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 80 && GetGValue(c) < 170 && GetBValue(c) < 60; }

// SetUp only stores settings and leaves the window unbuilt, so a test can still change a setting
// before it calls Open. The helpers below work on the window and need Open first.
class GpsViewsTest : public MainWindowTest {
protected:
    void SetUp() override {
        UseDrives({});
        settings->WriteText("GoogleMap", "ShowInfo", "1");
        settings->WriteText("GSensor", "Enable", "0");
    }
    void TearDown() override {
        // The snapshot test's handler captures its locals by reference, and those are gone by now,
        // so the handler must not outlive the test. The screen size is put back for the same
        // reason: one test shrinks it to 800 by 600.
        platform::SetChooserHandler({});
        platform::SetScreenSize(1280, 1024);
    }
    // Hides the base's Open, which is not virtual, so only calls made through this class also show
    // the window.
    void Open() {
        MainWindowTest::Open();
        window->ShowWindow(SW_SHOW);
        Pump();
    }
    void OpenDriveRecording() {
        if (!DriveRecording()) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixture";
        window->OpenDroppedPaths({DriveRecording()->avi.string()});
        Pump();
        ASSERT_TRUE(PlayerIsOpen(window->Player()));
    }
    // Latitude, longitude and heading are in degrees. The speed is in km/h: 100 reads 62.1 once
    // the panel shows mph. The queue takes over the entry, and the Pump at the end lets the window
    // handle it before the caller checks anything.
    void PostGps(double latitude, double longitude, double speed, double heading, bool valid = true) {
        auto entry = std::make_unique<_GpsValEntry>();
        entry->valid = valid ? 1 : 0;
        entry->latitude = latitude;
        entry->longitude = longitude;
        entry->speed = speed;
        entry->heading = heading;
        platform::PostMessageOwned(window->m_hWnd, WM_GPS_SAMPLE, 0, std::move(entry));
        Pump();
    }
    bool Shown(HWND hwnd) { return hwnd && platform::IsWindowVisible(hwnd); }
    bool ShownId(int id) { return Shown(platform::GetDlgItem(window->m_hWnd, id)); }
    // Reads the painted pixels inside the text's rectangle, right and bottom edges excluded, so it
    // tells what is on screen and not just which colour the text object holds.
    int OrangePixels(const COverlayText& text) {
        int count = 0;
        const RECT& r = text.GetRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += IsOrange(platform::headless::Pixel(window->m_hWnd, x, y));
        return count;
    }
    // A child's place in the main window.
    CRect ChildPlace(HWND child) {
        RECT r;
        platform::GetWindowRect(child, &r);
        // A null source window means screen coordinates. The RECT is passed as its two corner
        // points, hence the count of 2.
        platform::MapWindowPoints(nullptr, window->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return CRect(r);
    }
    CRect ChildPlace(int id) { return ChildPlace(platform::GetDlgItem(window->m_hWnd, id)); }
    CRect ViewPlace() { return ChildPlace(window->View().m_hWnd); }
    // The grid's client height below its last row (rows of a vertical grid).
    int UnfilledGridHeight() {
        CGridCtrl& grid = window->Grid();
        // With two rows or fewer the answer is 0, which meets the caller's limit without
        // measuring. Rows taller than the client area give a negative number, which meets it as
        // well.
        if (grid.GetRowCount() <= 2) return 0;
        int rows = 0;
        for (int r = 0; r < grid.GetRowCount(); ++r) rows += grid.GetRowHeight(r);
        RECT client;
        platform::GetClientRect(grid.m_hWnd, &client);
        return static_cast<int>(client.bottom) - rows;
    }
    int WindowHeight() {
        RECT r;
        platform::GetWindowRect(window->m_hWnd, &r);
        return static_cast<int>(r.bottom - r.top);
    }
    static bool Framed(HWND hwnd) { return (platform::GetWindowLong(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0; }
    // Docked takes both: the main window as parent and no sizing frame. A null window counts as
    // not docked.
    bool Docked(CGSensor* gs) {
        return gs && platform::GetAncestorParent(gs->m_hWnd) == window->m_hWnd && !Framed(gs->m_hWnd);
    }
    // The info block goes first, since the samples message carries only a pointer and no length.
    // The size in the block is in bytes, 8 for each sample, so 100 samples announce 800. Both
    // messages are sent, not posted, so the local buffers are still alive while they are handled.
    void SendSamples(int count) {
        GSensorBlockInfo info{static_cast<uint32_t>(count * 8), {1, 2, 3}};
        std::vector<GSensorSample> samples(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) samples[static_cast<size_t>(i)] = {static_cast<uint16_t>(i * 3), 64, 0, -64};
        platform::SendMessage(window->m_hWnd, WM_GSENSOR_INFO, 0, reinterpret_cast<LPARAM>(&info));
        platform::SendMessage(window->m_hWnd, WM_GSENSOR_SAMPLES, 0, reinterpret_cast<LPARAM>(samples.data()));
    }
};

}  // namespace

TEST_F(GpsViewsTest, PanelShowsFixNoFixAndTheSpeedUnit) {
    Open();
    ASSERT_TRUE(window->GpsPanelShown());
    EXPECT_TRUE(Shown(window->GpsNoFixIcon()));
    EXPECT_FALSE(Shown(window->GpsFixIcon()));
    EXPECT_TRUE(Shown(window->HeadingArrow()));
    EXPECT_TRUE(ShownId(layout_id::kMph));
    EXPECT_FALSE(ShownId(layout_id::kKmh));
    // 4 is the arrow's position before any value has arrived.
    EXPECT_EQ(window->HeadingIndex(), 4);
    // Both unit buttons sit right of the speed value.
    RECT mph;
    platform::GetWindowRect(platform::GetDlgItem(window->m_hWnd, layout_id::kMph), &mph);
    platform::MapWindowPoints(nullptr, window->m_hWnd, reinterpret_cast<POINT*>(&mph), 2);
    EXPECT_EQ(mph.left, 516);
    EXPECT_EQ(mph.top, 19);

    // The position is written as degrees plus minutes / 60, so the panel has to split it again:
    // 25.0541667 becomes 25 degrees and 0.0541667 * 60 = 3.25 minutes. Positive values give N and
    // E.
    PostGps(25.0 + 3.25 / 60, 121.0 + 30.5 / 60, 100, 45);
    EXPECT_EQ(window->LongitudeText().GetText(), std::string("E 121") + kDegree + "30.5000");
    EXPECT_EQ(window->LatitudeText().GetText(), std::string("N 25") + kDegree + "3.2500");
    // The trailing blanks belong to the text and are compared too.
    EXPECT_EQ(window->SpeedText().GetText(), "100.0                   ");
    EXPECT_EQ(window->LongitudeText().GetColor(), RGB(255, 128, 0));
    EXPECT_EQ(window->SpeedText().GetColor(), RGB(255, 128, 0));
    EXPECT_TRUE(window->GpsFixShown());
    EXPECT_TRUE(Shown(window->GpsFixIcon()));
    EXPECT_FALSE(Shown(window->GpsNoFixIcon()));
    EXPECT_EQ(window->HeadingIndex(), 1);
    // The window paints the texts in that colour.
    EXPECT_GT(OrangePixels(window->LongitudeText()), 10);
    EXPECT_GT(OrangePixels(window->SpeedText()), 5);

    // The visible button names the unit a click changes to, not the one in use: the mph button
    // shows while the speed is in km/h, and clicking it brings up the km/h button in its place.
    Command(layout_id::kMph);
    EXPECT_TRUE(window->SpeedInMph());
    EXPECT_FALSE(ShownId(layout_id::kMph));
    EXPECT_TRUE(ShownId(layout_id::kKmh));
    PostGps(25.0 + 3.25 / 60, 121.0 + 30.5 / 60, 100, 350);
    EXPECT_EQ(window->SpeedText().GetText(), "62.1                   ");
    // In steps of 45 degrees, 350 lies nearest to 360, so the index wraps round to 0 instead of
    // ending at 8. The 45 posted earlier gave 1.
    EXPECT_EQ(window->HeadingIndex(), 0);

    // An invalid value: dashes in grey and the no-fix icon.
    PostGps(25.1, 121.6, 80, 90, false);
    EXPECT_EQ(window->LongitudeText().GetText(), "-");
    EXPECT_EQ(window->LatitudeText().GetText(), "-");
    EXPECT_EQ(window->SpeedText().GetText(), "    -    ");
    EXPECT_EQ(window->LatitudeText().GetColor(), RGB(64, 64, 64));
    EXPECT_EQ(window->SpeedText().GetColor(), RGB(64, 64, 64));
    EXPECT_FALSE(window->GpsFixShown());
    EXPECT_TRUE(Shown(window->GpsNoFixIcon()));
    EXPECT_FALSE(Shown(window->GpsFixIcon()));
    // No orange may be left from the earlier fix, so the old glyphs must have been painted over
    // and not merely replaced in the text object.
    EXPECT_EQ(OrangePixels(window->LongitudeText()), 0);

    Command(layout_id::kKmh);
    EXPECT_FALSE(window->SpeedInMph());
    EXPECT_TRUE(ShownId(layout_id::kMph));
    EXPECT_FALSE(ShownId(layout_id::kKmh));
}

TEST_F(GpsViewsTest, HiddenPanelLeavesItsTextsAlone) {
    // Replaces the 1 from SetUp, and does so before Open so that the window starts with the panel
    // hidden.
    settings->WriteText("GoogleMap", "ShowInfo", "0");
    Open();
    EXPECT_FALSE(window->GpsPanelShown());
    EXPECT_FALSE(window->GpsInfoShown());
    for (HWND hidden : {window->GpsFixIcon(), window->GpsNoFixIcon(), window->HeadingArrow()}) EXPECT_FALSE(Shown(hidden));
    EXPECT_FALSE(ShownId(layout_id::kMph));
    EXPECT_FALSE(ShownId(layout_id::kKmh));
    PostGps(25.05, 121.5, 50, 180);
    // The posted fix was valid, so this dash is the starting text left untouched and not the mark
    // of an invalid value.
    EXPECT_EQ(window->LongitudeText().GetText(), "-");
    EXPECT_EQ(window->HeadingIndex(), 4);
    EXPECT_EQ(OrangePixels(window->LongitudeText()), 0);
}

// The queue owns a GPS value: it is freed once, whether handled or dropped
// with the window.
TEST_F(GpsViewsTest, GpsValueFreedOnceHandledOrDropped) {
    Open();
    int freed = 0;
    const auto post = [&] {
        // The shared_ptr carries its deleter with it, so the count goes up whoever lets go of the
        // last reference.
        std::shared_ptr<void> entry(new _GpsValEntry{0, 1, 25.05, 121.5, 10, 0},
                                    [&freed](void* p) { ++freed, delete static_cast<_GpsValEntry*>(p); });
        platform::PostMessageOwned(window->m_hWnd, WM_GPS_SAMPLE, 0, std::move(entry));
    };
    post();
    Pump();
    EXPECT_EQ(freed, 1);
    // 25.05 degrees is 25 degrees and 0.05 * 60 = 3 minutes.
    EXPECT_EQ(window->LatitudeText().GetText(), std::string("N 25") + kDegree + "3.0000");
    // No Pump follows these two, so Close meets them still unhandled. One freed earlier plus two
    // dropped makes 3; a leak would give less and a double release more.
    post();
    post();
    Close();
    EXPECT_EQ(freed, 3);
}

TEST_F(GpsViewsTest, PanelFollowsTheRecordingBeingPlayed) {
    Open();
    OpenDriveRecording();
    Command(layout_id::kPlay);
    // The checks below expect the first point to be still on show, and the longitude grows as the
    // car drives east, so nothing slow belongs between this wait and them.
    ASSERT_TRUE(WaitFor([&] { return window->GpsFixShown(); }));
    // The simulator's first point, read from its own record (ddmm.mmmm).
    const testsupport::Json& first = DriveRecording()->manifest["gps"][0];
    // Element 0 is the whole part as ddmm: 2503 splits into 2503 / 100 = 25 degrees and 2503 % 100
    // = 3 minutes. The fraction is not read, so the .0000 expected below fits only a drive that
    // starts on a whole minute.
    const long lat = static_cast<long>(first["lat"][0].integer());
    const long lon = static_cast<long>(first["lon"][0].integer());
    EXPECT_EQ(window->LatitudeText().GetText(),
              "N " + std::to_string(lat / 100) + kDegree + std::to_string(lat % 100) + ".0000");
    EXPECT_EQ(window->LongitudeText().GetText(),
              "E " + std::to_string(lon / 100) + kDegree + std::to_string(lon % 100) + ".0000");
    EXPECT_EQ(window->HeadingIndex(), 2);  // heading 90: east

    // The source gone: blank texts and no fix.
    window->OnSourceLost();
    // A lost source leaves a single blank, unlike the dashes of an invalid value.
    EXPECT_EQ(window->LongitudeText().GetText(), " ");
    EXPECT_EQ(window->SpeedText().GetText(), " ");
    EXPECT_FALSE(window->GpsFixShown());
    EXPECT_TRUE(Shown(window->GpsNoFixIcon()));
}

TEST_F(GpsViewsTest, ViewSizesWhilePlayingRelayoutAndResumeAtTheSameSpeed) {
    Open();
    OpenDriveRecording();
    Command(layout_id::kPlay);
    ASSERT_TRUE(WaitFor([&] { return Playing(); }));
    // Moves the speed off its normal step first, so that a size change which restarted playback at
    // normal speed would show in the SpeedIndex check of each round.
    Command(layout_id::kFast);
    ASSERT_EQ(window->SpeedIndex(), 5);
    // Each pair is a command and the mode it must lead to: 0 large, 1 medium, 2 small. The first
    // three are the buttons, the others reach the same modes by different commands. No mode
    // follows itself, because choosing the current size does nothing, and the last one is 2, which
    // the check of the previous mode at the end relies on.
    const std::pair<int, int> steps[] = {{layout_id::kMedium, 1}, {layout_id::kLarge, 0}, {layout_id::kSmall, 2},
                                         {ID_VIEW_CH1, 1}, {ID_FULL_CH2, 0}, {ID_VIEW_CH12, 2}};
    for (const auto& [command, mode] : steps) {
        Command(command);
        EXPECT_EQ(window->GetViewSizeMode(), mode) << command;
        const ViewSize size = ViewSizeForMode(mode);
        EXPECT_EQ(ViewPlace().Width(), size.width) << command;
        EXPECT_EQ(ViewPlace().Height(), size.height) << command;
        EXPECT_EQ(ViewPlace(), window->Layout().ViewRect()) << command;
        // The volume icon sits left of the volume slider in every size.
        EXPECT_EQ(ChildPlace(main_id::kVolumeIcon).TopLeft(), CPoint(540, WindowHeight() - 26)) << command;
        EXPECT_TRUE(Shown(platform::GetDlgItem(window->m_hWnd, main_id::kVolumeIcon))) << command;
        EXPECT_LT(UnfilledGridHeight(), 24) << command << ": the grid's rows fill its height";
        EXPECT_TRUE(Playing()) << command;
        EXPECT_FALSE(window->Paused()) << command;
        EXPECT_EQ(window->SpeedIndex(), 5) << command;
    }
    // The playing flag alone would not show that frames still advance, so the slider has to move
    // past the position read here.
    const int at = window->SeekSlider().GetPos();
    EXPECT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > at; })) << "playback goes on";

    // Paused, a change of size keeps it paused.
    Command(layout_id::kPlay);
    ASSERT_TRUE(window->Paused());
    Command(layout_id::kMedium);
    EXPECT_EQ(window->GetViewSizeMode(), 1);
    EXPECT_TRUE(window->Paused());
    EXPECT_FALSE(Playing());
    // Choosing the size already shown changes nothing.
    Command(layout_id::kMedium);
    // The real change went from 2 to 1. Had the repeated command counted as a change, the previous
    // mode would now be 1.
    EXPECT_EQ(window->GetPrevViewSizeMode(), 2);
}

TEST_F(GpsViewsTest, DoubleClicksAndTheDisplayModeCycle) {
    Open();
    // The cycle below is driven through this global link, so it has to lead to the window under
    // test.
    ASSERT_EQ(GetMainDlg(), window.get());
    // A double-click on the background toggles between the large and the small view.
    platform::headless::DoubleClick(window->m_hWnd, 700, 5);
    EXPECT_EQ(window->GetViewSizeMode(), 0);
    platform::headless::DoubleClick(window->m_hWnd, 700, 5);
    EXPECT_EQ(window->GetViewSizeMode(), 2);
    // The mode goes up by one and wraps after 2, so three steps end on 0.
    for (int expected : {1, 2, 0}) {
        GetMainDlg()->CycleDisplayMode();
        EXPECT_EQ(window->DisplayMode(), expected);
    }
}

TEST_F(GpsViewsTest, GSensorWindowOpensDocksFloatsAndCloses) {
    Open();
    // Sent while there is no G-sensor window yet: the main window has to keep the samples and pass
    // them on when the button opens one.
    SendSamples(100);
    Command(layout_id::kGSensorButton);
    CGSensor* gs = window->GSensorWindow();
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->GetDrawnCount(), 100) << "the kept samples are handed over";
    EXPECT_EQ(gs->GetBackgroundColour(), RGB(20, 20, 40));
    EXPECT_TRUE(Docked(gs));
    EXPECT_TRUE(platform::IsWindowVisible(gs->m_hWnd));
    RECT r;
    platform::GetWindowRect(gs->m_hWnd, &r);
    platform::MapWindowPoints(nullptr, window->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // In main window coordinates; the docked strip is 637 wide and 54 high.
    EXPECT_EQ(CRect(r), CRect(9, 398, 646, 452));
    EXPECT_TRUE(window->Layout().GSensorItem().Enabled());

    // The dock command is a toggle as well: it floats a docked window and docks a floating one.
    Command(layout_id::kGSensorDock);
    EXPECT_FALSE(Docked(gs));
    EXPECT_TRUE(Framed(gs->m_hWnd));
    EXPECT_EQ(platform::GetAncestorParent(gs->m_hWnd), nullptr);
    Command(layout_id::kGSensorDock);
    EXPECT_TRUE(Docked(gs));

    // The large view floats it, and docking is not offered there.
    Command(layout_id::kLarge);
    EXPECT_FALSE(Docked(gs));
    Command(layout_id::kGSensorDock);
    EXPECT_FALSE(Docked(gs));
    Command(layout_id::kSmall);
    EXPECT_TRUE(Docked(gs));
    // Floating and docking rearrange the same object; it is not closed and built anew.
    EXPECT_EQ(window->GSensorWindow(), gs);

    // Closing the window (its caption's close, here while floating) tells the main window.
    Command(layout_id::kGSensorDock);
    // From here on gs must not be used, since the main window lets go of the window it points to.
    platform::PostMessage(gs->m_hWnd, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(window->GSensorWindow(), nullptr);
    EXPECT_FALSE(window->Layout().GSensorItem().Enabled());

    // The menu item opens it again; on a small screen after the warning.
    platform::SetScreenSize(800, 600);
    Command(ID_VIEW_GSENSOR);
    ASSERT_NE(window->GSensorWindow(), nullptr);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().find("display resolution too low"), std::string::npos) << Boxes().back();
    // The same menu item closes the window when it is open.
    Command(ID_VIEW_GSENSOR);
    EXPECT_EQ(window->GSensorWindow(), nullptr);
}

// What is queued for a window that goes away is dropped unread, and what
// the G-sensor window got was a copy.
TEST_F(GpsViewsTest, GSensorDataSurvivesClosesAndQueuedMessages) {
    Open();
    Command(layout_id::kGSensorButton);
    ASSERT_NE(window->GSensorWindow(), nullptr);
    {
        std::vector<uint8_t> samples(40 * 8, 1);
        GSensorBlockInfo info{static_cast<uint32_t>(samples.size()), {1, 1, 1}};
        platform::SendMessage(window->m_hWnd, WM_GSENSOR_INFO, 0, reinterpret_cast<LPARAM>(&info));
        platform::SendMessage(window->m_hWnd, WM_GSENSOR_SAMPLES, 0, reinterpret_cast<LPARAM>(samples.data()));
        // A reset of playback must not throw away the samples, neither the kept ones nor those on
        // the graph.
        platform::SendMessage(window->m_hWnd, WM_PLAY_RESET, 0, 0);
    }  // the sender's buffers are gone
    EXPECT_EQ(window->GSensorWindow()->GetDrawnCount(), 40);
    // This count is in bytes, 40 samples * 8 = 320, whereas the drawn count above is in samples.
    EXPECT_EQ(window->KeptGSensorSampleCount(), 320u);
    // Closed while the close notice and more data wait in the queue.
    platform::PostMessage(window->GSensorWindow()->m_hWnd, WM_CLOSE, 0, 0);
    Command(layout_id::kGSensorButton);
    EXPECT_EQ(window->GSensorWindow(), nullptr);
    Pump();
    EXPECT_EQ(window->GSensorWindow(), nullptr) << "a late close notice finds no window";
    // With the G-sensor window closed, the samples are only kept and the position has no cursor to
    // move. The new block replaces the old one: 10 * 8 = 80 bytes, not 320 + 80.
    SendSamples(10);
    platform::SendMessage(window->m_hWnd, WM_PLAY_POSITION, 0, 5);
    EXPECT_EQ(window->KeptGSensorSampleCount(), 80u);
    // An empty block clears the graph of an open window.
    Command(layout_id::kGSensorButton);
    ASSERT_EQ(window->GSensorWindow()->GetDrawnCount(), 10);
    GSensorBlockInfo none{0, {0, 0, 0}};
    // A size of 0 is enough to clear the graph; no samples message follows it.
    platform::SendMessage(window->m_hWnd, WM_GSENSOR_INFO, 0, reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(window->GSensorWindow()->GetDrawnCount(), 0);
    EXPECT_EQ(window->KeptGSensorSampleCount(), 0u);
    // The main window goes with messages for both windows queued.
    int freed = 0;
    std::shared_ptr<void> entry(new _GpsValEntry{}, [&freed](void* p) { ++freed, delete static_cast<_GpsValEntry*>(p); });
    platform::PostMessageOwned(window->m_hWnd, WM_GPS_SAMPLE, 0, std::move(entry));
    platform::PostMessage(window->GSensorWindow()->m_hWnd, WM_CLOSE, 0, 0);
    platform::PostMessage(window->m_hWnd, WM_GSENSOR_CLOSED, 0, 0);
    Close();
    EXPECT_EQ(freed, 1);
    // Read from the file through a second settings object after Close. SetUp stored 0, so the 1
    // can only come from the window.
    CSettingsFile stored((dir / "Default_Folder.ini").string());
    EXPECT_EQ(stored.ReadText("GSensor", "Enable", ""), "1") << "open at the end";
}

TEST_F(GpsViewsTest, GSensorCursorFollowsThePlayingPosition) {
    Open();
    OpenDriveRecording();
    // The samples are there as soon as the file is open, before anything plays.
    ASSERT_GT(window->KeptGSensorSampleCount(), 0u);
    Command(layout_id::kMedium);
    Command(layout_id::kGSensorButton);
    CGSensor* gs = window->GSensorWindow();
    ASSERT_NE(gs, nullptr);
    EXPECT_GT(gs->GetDrawnCount(), 10);
    Command(layout_id::kPlay);
    ASSERT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > 45; }));
    // Pausing makes the position stand still, and the short pump after it lets late position
    // messages arrive, so that slider and cursor can be compared.
    Command(layout_id::kPlay);
    ASSERT_TRUE(window->Paused());
    PumpFor(100);
    const int pos = window->SeekSlider().GetPos();
    const int x = gs->GetCursorX();
    // The graph's cursor lines up with the slider's thumb, shifted by a fixed 10 pixels.
    EXPECT_EQ(x, window->SeekSlider().PosToPixel(pos) + 10);
    EXPECT_GT(x, 20);
    platform::UpdateWindow(gs->m_hWnd);
    Pump();
    // The yellow line stands at that column, from the header strip down to y 50.
    for (int y : {20, 35, 49}) EXPECT_EQ(platform::headless::Pixel(gs->m_hWnd, x, y), RGB(255, 255, 0)) << y;
    // Two columns further on there is no yellow, so it is a thin line and not a filled area.
    EXPECT_NE(platform::headless::Pixel(gs->m_hWnd, x + 2, 35), RGB(255, 255, 0));
    // Back to the start: the cursor moves left with the position.
    platform::SendMessage(window->m_hWnd, WM_PLAY_POSITION, 0, 0);
    EXPECT_LT(gs->GetCursorX(), x);
}

TEST_F(GpsViewsTest, SnapshotWithGpsAndTheOverwriteQuestion) {
    if (!testsupport::HaveProgram("djpeg") || !testsupport::HaveProgram("exiftool")) GTEST_SKIP() << "djpeg, exiftool";
    Open();
    OpenDriveRecording();
    // The chooser returns a name without an extension, and the program has to add .jpg itself.
    const fs::path chosen = dir / "shot";
    const fs::path written = dir / "shot.jpg";
    int asked = 0;
    platform::SetChooserHandler([&](const platform::ChooserRequest& r, std::vector<std::string>* paths) {
        ++asked;
        EXPECT_EQ(r.kind, platform::ChooserRequest::SaveFile);
        EXPECT_EQ(r.filters.size(), 1u);
        paths->push_back(chosen.string());
        return true;
    });
    Command(layout_id::kPlay);
    ASSERT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > 5; }));
    Command(layout_id::kSnapshot);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Playing()) << "it plays on after the snapshot";
    // The file can exist before its contents are complete, so the wait is also for its size, and
    // the pump after it leaves time for the rest.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(written) && fs::file_size(written) > 1000; }));
    PumpFor(100);
    const auto decoded = testsupport::Run({"djpeg", "-pnm", "-outfile", (dir / "shot.ppm").string(), written.string()});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.output;
    std::ifstream ppm(dir / "shot.ppm");
    std::string magic;
    int w = 0, h = 0;
    // A binary PPM starts with P6, width and height, so these three reads give the size of the
    // decoded picture.
    ppm >> magic >> w >> h;
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // -n prints plain decimal degrees and -s3 only the values, so the output is two numbers that
    // can be read straight into lat and lon.
    const auto exif = testsupport::Run({"exiftool", "-n", "-s3", "-GPSLatitude", "-GPSLongitude", written.string()});
    ASSERT_EQ(exif.exitCode, 0) << exif.output;
    double lat = 0, lon = 0;
    std::istringstream(exif.output) >> lat >> lon;
    // Whole seconds; the car moves a few metres a second eastwards.
    EXPECT_NEAR(lat, 25.05, 2.0 / 3600) << exif.output;
    EXPECT_NEAR(lon, 121.5, 5.0 / 3600) << exif.output;

    // shot.jpg exists now: the question comes, Cancel saves nothing.
    Command(layout_id::kPlay);
    ASSERT_TRUE(window->Paused());
    { std::ofstream(written, std::ios::trunc) << "kept"; }
    boxAnswer = IDCANCEL;
    Command(layout_id::kSnapshot);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "KTPlayer|Sure to overwrite?");
    // Gives a wrongly started save time to reach the file before it is looked at.
    PumpFor(200);
    // Still the four bytes of "kept", so Cancel left the file alone.
    EXPECT_EQ(testsupport::ReadFile(written).size(), 4u);
    EXPECT_TRUE(window->Paused()) << "it stays paused";
    boxAnswer = IDOK;
    Command(layout_id::kSnapshot);
    EXPECT_TRUE(WaitFor([&] { return fs::file_size(written) > 1000; }));
    // The main window must accept input again once the chooser and the question are gone.
    EXPECT_TRUE(platform::IsWindowEnabled(window->m_hWnd));
}
