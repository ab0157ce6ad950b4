// The video windows set again while the controller's outputs exist, as the
// view-size and pop-out code does: the outputs present into the new views
// and never touch the ones they replaced.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "card/QDiskSystem.h"
#include "media/engine/XHCtrl.h"
#include "media/playback/MediaPlayCtrl.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"
#include "platform/sound/SoundDevice.h"
#include "sinks_GlobalRenderer.h"
#include "support/SimFixtures.h"

using namespace platform;

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Places three child windows side by side in one visible top window. Tests open a recording on
// views 0 and 1 and keep view 2 as the replacement. White paint marks a view, so a frame drawn
// over it can be told from a view left alone.
class ReboundViews : public ::testing::Test {
protected:
    void SetUp() override {
        UseNullSound(&SystemClock());
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "XhReboundView";
        RegisterClass(&wc);
        // The width of 1000 holds three views of 320 with gaps of 10: they start at 10, 340 and
        // 670, and the last one ends at 990.
        top = CreateWindowEx(0, "XhReboundView", "", WS_POPUP | WS_VISIBLE, 0, 0, 3 * kWidth + 40, kHeight + 20,
                             nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i)
            views[i] = CreateWindowEx(0, "XhReboundView", "", WS_CHILD | WS_VISIBLE, 10 + i * (kWidth + 10), 10,
                                      kWidth, kHeight, top, nullptr, nullptr, nullptr);
        ASSERT_TRUE(top && views[0] && views[1] && views[2]);
        headless::Pump();
    }
    void TearDown() override {
        // Teardown goes from user to used: the player, the controller that owns its output, the
        // windows, then the renderer and the sound. The pointer is tested because this also runs
        // when SetUp or OpenRecording stopped early.
        if (player) player->CloseAll();
        player.reset();
        ctrl.reset();
        DestroyWindow(top);
        UnregisterClass("XhReboundView", nullptr);
        CloseGlobalRenderer();
        UseNullSound(nullptr);
    }
    void PaintWhite(HWND view) {
        HDC dc = GetDC(view);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(view, dc);
    }
    // Samples every eighth pixel in both directions, 40 by 30 points. A view wholly white gives
    // 1200, and a result of 0 means that no sampled point is white.
    int WhitePixels(HWND view) {
        int white = 0;
        for (int y = 0; y < kHeight; y += 8)
            for (int x = 0; x < kWidth; x += 8) white += headless::Pixel(view, x, y) == RGB(255, 255, 255);
        return white;
    }
    // The controller on views 0 and 1 with a recording of that many seconds opened.
    void OpenRecording(const char* seconds) {
        const testsupport::SimRecording rec = testsupport::MakeSimRecording(
            dir, "rec.avi", {"--form", "pc", "--size", "320x240", "--seconds", seconds});
        ctrl = std::make_unique<XHCtrl>();
        // The views are set before the engines are created, and the player comes last because it
        // needs the controller as its owner.
        ctrl->SetVideoWindows(views[0], views[1]);
        ASSERT_TRUE(ctrl->CreateEngines());
        player = std::make_unique<MediaPlayCtrl>(ctrl.get(), disk_inst);
        ASSERT_EQ(player->LoadFile(rec.file.string()), 1);
    }
    testsupport::TempDir dir;
    headless::Session session;
    HWND top = nullptr;
    HWND views[3] = {};
    std::unique_ptr<XHCtrl> ctrl;
    std::unique_ptr<MediaPlayCtrl> player;
};

TEST_F(ReboundViews, TheNextFrameGoesToTheNewViewOnly) {
    OpenRecording("1");
    headless::Pump();
    // Shows that the recording's own picture has no white at the sampled points. Only then does a
    // count of 0 later mean that the picture was drawn.
    EXPECT_EQ(WhitePixels(views[0]), 0);
    PaintWhite(views[0]);
    PaintWhite(views[2]);
    // Only channel 0's view changes. Both the old and the new one are white at this point, so the
    // redraw shows which of them it reached.
    ctrl->SetVideoWindows(views[2], views[1]);
    ctrl->Redraw();
    EXPECT_EQ(WhitePixels(views[2]), 0) << "the kept frame is shown in the new view";
    EXPECT_EQ(WhitePixels(views[0]), (kWidth / 8) * (kHeight / 8)) << "the replaced view is left alone";
}

TEST_F(ReboundViews, SettingThemWhilePlayingIsSafe) {
    OpenRecording("3");
    ASSERT_EQ(player->Play(), 0);
    // Thirty rounds of 15 ms take about half a second, well within the 3 second recording, so the
    // views change while frames are being shown. Even rounds choose view 2 and odd rounds view 0.
    for (int i = 0; i < 30 && player->GetState() == kPlayPlaying; ++i) {
        ctrl->SetVideoWindows(views[i % 2 == 0 ? 2 : 0], views[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Playback is stopped and the queue emptied before painting, so the redraw below is what must
    // cover the white.
    player->Stop();
    headless::Pump();
    PaintWhite(views[0]);
    PaintWhite(views[2]);
    ctrl->SetVideoWindows(views[0], views[1]);
    ctrl->Redraw();
    EXPECT_EQ(WhitePixels(views[0]), 0);
}

}  // namespace
