// The media player with the controller as its owner: an opened recording's
// first frame reaches channel 0's view with the speed label over it, and
// the player's events reach the notify window.

#include <gtest/gtest.h>

#include <vector>

#include "card/QDiskSystem.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/SpeedLabel.h"
#include "media/engine/XHCtrl.h"
#include "media/playback/MediaPlayCtrl.h"
#include "platform/draw/PresentWindow.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"
#include "platform/sound/SoundDevice.h"
#include "sinks_GlobalRenderer.h"
#include "support/SimFixtures.h"

using namespace platform;

namespace {

// Keeps the message and its sender; the LPARAM is not needed here. The test clears the list before
// it creates the window.
std::vector<std::pair<UINT, WPARAM>> g_messages;

LRESULT PlayerNotifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_PLAY_END && msg <= WM_BACKUP_START) {
        g_messages.emplace_back(msg, wParam);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Both the message and the sender must match, so an event reported under another WPARAM does not
// count.
bool Received(UINT msg, const XHCtrl& ctrl) {
    for (const auto& [m, w] : g_messages)
        if (m == msg && w == reinterpret_cast<WPARAM>(&ctrl)) return true;
    return false;
}

constexpr int kWidth = 640, kHeight = 480;

// Reads the view row by row, so pixel i lies at column i % kWidth and row i / kWidth. The
// comparison below depends on that order.
std::vector<uint32_t> Pixels(MemoryWindow& view) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(view.Pixel(x, y));
    return pixels;
}

}  // namespace

TEST(WiringPlayer, OpenedRecordingShowsOnChannelZeroAndReportsToTheNotifyWindow) {
    testsupport::TempDir dir;
    const testsupport::SimRecording rec =
        testsupport::MakeSimRecording(dir, "a.avi", {"--form", "pc", "--size", "640x480", "--seconds", "1"});
    headless::Session session;
    UseNullSound(&SystemClock());
    g_messages.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = PlayerNotifyProc;
    wc.lpszClassName = "XhWiringPlayerNotify";
    RegisterClass(&wc);
    HWND notify = CreateWindowEx(0, "XhWiringPlayerNotify", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(notify, nullptr);

    // Declared before the controller, so the views outlive the controller that presents into them.
    MemoryWindow view0(640, 480, 1280, 720), view1(640, 480, 1280, 720);
    XHCtrl ctrl;
    ctrl.SetNotifyWindow(notify);
    ctrl.SetVideoViews(&view0, &view1);
    ASSERT_TRUE(ctrl.CreateEngines());
    // Set before the file is opened, because the first frame is drawn during the load and must
    // already carry the label.
    ctrl.SetSpeedLabelIndex(SpeedLabelIndexOf(0));
    {
        // The inner scope destroys the player while the controller, its owner, still exists and
        // before the global renderer is closed.
        MediaPlayCtrl player(&ctrl, disk_inst);
        ASSERT_EQ(player.LoadFile(rec.file.string()), 1);
        // The events wait in the notify window's queue; without this pump none of the checks below
        // would find them.
        headless::Pump();
        EXPECT_TRUE(Received(WM_PLAY_LENGTH, ctrl));
        EXPECT_TRUE(Received(WM_PLAY_POSITION, ctrl));
        EXPECT_TRUE(Received(WM_GSENSOR_INFO, ctrl));
        EXPECT_TRUE(Received(WM_GPS_SAMPLE, ctrl));  // the valid point at frame 0
        const std::vector<uint32_t> labelled = Pixels(view0);
        EXPECT_EQ(Pixels(view1), std::vector<uint32_t>(labelled.size(), 0));  // channel 1 shows nothing
        // The same frame drawn again at normal speed differs only where the
        // label was: the upper right corner.
        ctrl.SetSpeedLabelIndex(SpeedLabelIndexOf(4));
        // Draws the current frame again with the new label setting. The player is not asked for
        // another frame, so the picture beneath is identical.
        ctrl.Redraw();
        const std::vector<uint32_t> plain = Pixels(view0);
        int changed = 0, green = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            if (labelled[i] == plain[i]) continue;
            ++changed;
            // Counts the pixels of pure green. The label's other pixels only add to changed.
            green += labelled[i] == 0x00FF00;
            // The label must stay within columns 579 to 639 and, by the next check, rows 0 to 55.
            EXPECT_GE(i % kWidth, kWidth - 61) << i;
            EXPECT_LT(i / kWidth, 16 + 40) << i;
        }
        // Without these lower bounds the test would also pass if no label had been drawn at all.
        EXPECT_GT(changed, 20);
        EXPECT_GT(green, 10);
        player.CloseAll();
    }
    // The player is gone by now, so nothing uses the renderer when it closes; the null sound is
    // withdrawn after it.
    CloseGlobalRenderer();
    UseNullSound(nullptr);
}
