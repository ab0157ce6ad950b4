// The GPS panel, the view sizes and the G-sensor window of the main window
// on the GTK front end under a private X server: a recording of a drive
// played through clicks sent by XTEST, checked on screenshots that are kept
// under the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "gtk_Fixture.h"
#include "main_DriveFixture.h"
#include "media/engine/PlayerInterface.h"
#include "platform/storage/DriveTable.h"

namespace fs = std::filesystem;
using gtktest::Centre;
using gtktest::GtkMainWindowTest;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);

bool IsOrange(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 80 && GetGValue(c) < 170 && GetBValue(c) < 60; }

POINT ToScreen(HWND hwnd, int x, int y) {
    POINT p = {x, y};
    platform::ClientToScreen(hwnd, &p);
    return p;
}

}  // namespace

TEST_F(GtkMainWindowTest, GpsPanelViewSizesAndTheGSensorWindowOnScreen) {
    const maintest::DriveFixture* drive = maintest::DriveRecording();
    if (!drive) GTEST_SKIP() << "the recorder simulator and ffmpeg make the fixture";
    platform::UseDrives({});
    {
        CSettingsFile ini((dir / "Default_Folder.ini").string());
        ini.WriteText("GoogleMap", "ShowInfo", "1");
        ini.WriteText("GSensor", "Enable", "1");
    }
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_TRUE(window->GpsPanelShown());
    CGSensor* gs = window->GSensorWindow();
    ASSERT_NE(gs, nullptr) << "opened at start";
    EXPECT_EQ(platform::GetAncestorParent(gs->m_hWnd), window->m_hWnd) << "docked";

    window->OpenDroppedPaths({drive->avi.string()});
    Pump(300);
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()) && window->GpsFixShown(); }));
    ASSERT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > 40; }));

    const fs::path shots = testsupport::BinaryRoot() / "tests/app";
    const auto checkOnScreen = [&](const std::string& name) {
        ClickAt(Centre(Item(layout_id::kPlay)));  // paused: the picture holds still for the shot
        ASSERT_TRUE(window->Paused());
        Pump(400);
        const std::vector<uint8_t> shot = Shot((shots / name).string());
        // The longitude is painted in orange over the window's top band.
        const RECT& r = window->LongitudeText().GetRect();
        int orange = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const POINT p = ToScreen(window->m_hWnd, x, y);
                orange += IsOrange(testsupport::ScreenPixel(server, shot, p.x, p.y));
            }
        EXPECT_GT(orange, 10) << name;
        // The G-sensor cursor stands at its column on screen.
        const POINT cursor = ToScreen(gs->m_hWnd, gs->GetCursorX(), 35);
        EXPECT_EQ(testsupport::ScreenPixel(server, shot, cursor.x, cursor.y), kYellow) << name;
        // Playing again, sped up (the pause went back to normal speed).
        ClickAt(Centre(Item(layout_id::kPlay)));
        ASSERT_FALSE(window->Paused());
        ClickAt(Centre(Item(layout_id::kFast)));
        ASSERT_EQ(window->SpeedIndex(), 5);
    };
    checkOnScreen("gps-gsensor-small.png");

    // The medium view through its button: the layout grows, playback goes on at the same speed.
    ClickAt(Centre(Item(layout_id::kMedium)));
    EXPECT_EQ(window->GetViewSizeMode(), 1);
    EXPECT_TRUE(PlayerIsPlaying(window->Player()));
    EXPECT_EQ(window->SpeedIndex(), 5);
    EXPECT_EQ(window->Layout().ViewRect().Width(), 848);
    EXPECT_EQ(window->GSensorWindow(), gs);
    checkOnScreen("gps-gsensor-medium.png");

    // The speed unit through its button.
    ClickAt(Centre(Item(layout_id::kMph)));
    EXPECT_TRUE(window->SpeedInMph());

    // Floating on its own, then docked again.
    platform::SendMessage(window->m_hWnd, WM_COMMAND, layout_id::kGSensorDock, 0);
    Pump(500);
    EXPECT_EQ(platform::GetAncestorParent(gs->m_hWnd), nullptr);
    Shot((shots / "gps-gsensor-floating.png").string());
    platform::SendMessage(window->m_hWnd, WM_COMMAND, layout_id::kGSensorDock, 0);
    Pump(300);
    EXPECT_EQ(platform::GetAncestorParent(gs->m_hWnd), window->m_hWnd);

    // The G-sensor button closes it.
    ClickAt(Centre(Item(layout_id::kGSensorButton)));
    EXPECT_EQ(window->GSensorWindow(), nullptr);
    window->DestroyWindow();
    Pump(200);
    window.reset();
    CSettingsFile stored((dir / "Default_Folder.ini").string());
    EXPECT_EQ(stored.ReadText("GSensor", "Enable", ""), "0");
}
