// The video output presenting into a window of the windowing layer, headless.

#include <gtest/gtest.h>

#include <thread>

#include "fixture_MjpegFrames.h"
#include "media/video/CVideoCtx.h"
#include "platform/draw/GuiPresentWindow.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Image.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"
#include "support/TestSupport.h"

using namespace platform;
using videotest::Bytes;

namespace {

// An owner that drops every report, since these tests judge the output by the window's pixels.
// Mode and stretch are the settings a test may change, also between two frames.
class Owner : public CVideoOwner {
public:
    void NotifyPosition(uint32_t) override {}
    void NotifyGpsSample(const _GpsValEntry&) override {}
    void NotifyGpsClear() override {}
    int DisplayMode() const override { return mode; }
    uint8_t RotateFlag() const override { return 0; }
    uint8_t StretchFlag() const override { return stretch; }
    int SpeedLabelIndex() const override { return 1; }
    bool SnapshotPending(int) const override { return false; }
    int SnapshotRedrawCountdown() const override { return 0; }
    void SetSnapshotRedrawCountdown(int) override {}
    void SetSurfaceSize(uint32_t, uint32_t) override {}
    void SetPictureSize(uint32_t, uint32_t) override {}
    void DrawOverlay(int, CDDS7Ctx&, const _frame_t&, int, int, int) override {}
    int mode = 0;
    uint8_t stretch = 1;
};

using videotest::Black;
using videotest::Blue;
using videotest::Colour;
using videotest::Red;

Colour At(HWND hwnd, int x, int y) {
    // A COLORREF holds red in its lowest byte, while ColourOf expects it in the third. Without the
    // conversion red and blue would change places.
    COLORREF c = headless::Pixel(hwnd, x, y);
    return videotest::ColourOf(PixelFromColorref(c));
}

_frame_t Frame(Bytes& bytes) { return videotest::VideoFrame(bytes); }

// The view repaints through the video output, as the video view does.
CVideoCtx* g_video = nullptr;

LRESULT ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming. The frame is painted after the pair, through the output's own window
        // access.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        // Null outside the repaint test, so painting then just validates.
        if (g_video) g_video->RepaintFrame();
        return 0;
    }
    // Reports the background as erased, so that no default fill covers the picture.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The headless session is a member, so it exists before SetUp creates the windows and outlives
// their destruction in TearDown.
class HeadlessPresent : public ::testing::Test {
protected:
    void SetUp() override {
        frame = videotest::MakeRedBlueFrame(dir.path(), 1280, 720);
        twoView = videotest::MakeRedBlueFrame(dir.path(), 1280, 480);
        WNDCLASS wc;
        wc.lpfnWndProc = &ViewProc;
        wc.lpszClassName = "XhTestVideoView";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "XhTestVideoView", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 520, nullptr, nullptr,
                             nullptr, nullptr);
        // The child lies 20 pixels inside its parent, which leaves a border where drawing outside
        // the view would show.
        view = CreateWindowEx(0, "XhTestVideoView", "", WS_CHILD | WS_VISIBLE, 20, 20, 640, 480, top, nullptr,
                              nullptr, nullptr);
        ASSERT_TRUE(top && view);
        // Handles the messages left from creating the windows before a test shows its first frame.
        headless::Pump();
    }
    void TearDown() override {
        // The test's video output is a local that is already gone here, so the pointer is dropped
        // before destroying the windows can call ViewProc again. Destroying the parent takes the
        // child view with it, and the class is unregistered once no window uses it.
        g_video = nullptr;
        DestroyWindow(top);
        UnregisterClass("XhTestVideoView", nullptr);
    }
    testsupport::TempDir dir;
    headless::Session session;
    Bytes frame, twoView;
    HWND top = nullptr, view = nullptr;
    Owner owner;
};

TEST_F(HeadlessPresent, FrameFromThePlaybackThreadLandsInTheView) {
    GuiPresentWindow target(view);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&target));
    // Shows the frame from a second thread, as playback does, while the window belongs to the
    // test's thread. After the join the messages are pumped and the pixels read. The picture takes
    // rows 60 to 420, so rows 30 and 450 must be black.
    std::thread playback([&] { EXPECT_EQ(video.DisplayFrame(Frame(frame)), 0); });
    playback.join();
    headless::Pump();
    EXPECT_EQ(At(view, 10, 30), Black) << "letterbox";
    EXPECT_EQ(At(view, 100, 240), Red);
    EXPECT_EQ(At(view, 540, 240), Blue);
    EXPECT_EQ(At(view, 10, 450), Black);
    EXPECT_NE(At(top, 10, 10), Red) << "nothing outside the view";
}

TEST_F(HeadlessPresent, PaintRepaintsTheKeptFrame) {
    GuiPresentWindow target(view);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&target));
    ASSERT_EQ(video.DisplayFrame(Frame(frame)), 0);
    g_video = &video;
    // Something drew over the view; its paint shows the frame again.
    HDC dc = GetDC(view);
    RECT all{0, 0, 640, 480};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(view, dc);
    // Proves that the white really covered the picture; otherwise the red found later could be the
    // first showing.
    ASSERT_EQ(headless::Pixel(view, 100, 240), RGB(255, 255, 255));
    // The pump delivers WM_PAINT to ViewProc, which calls RepaintFrame; no new frame is handed in.
    InvalidateRect(view, nullptr, TRUE);
    headless::Pump();
    EXPECT_EQ(At(view, 100, 240), Red);
    EXPECT_EQ(At(view, 540, 240), Blue);
}

TEST_F(HeadlessPresent, ViewThatBecameFullScreenIsPresentedAsFullScreen) {
    SetScreenSize(1024, 768);
    HWND screen = CreateWindowEx(0, "XhTestVideoView", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                 nullptr, nullptr);
    headless::Pump();
    GuiPresentWindow target(screen);
    owner.stretch = 0;
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&target));
    // As a large window: the scaled picture stretched over it all.
    ASSERT_EQ(video.DisplayFrame(Frame(twoView)), 0);
    EXPECT_EQ(At(screen, 5, 100), Red);
    EXPECT_EQ(At(screen, 5, 700), Red);
    // Full screen keeping the aspect: 8:3 centred.
    SetWindowFullScreen(screen, true);
    ASSERT_EQ(video.DisplayFrame(Frame(twoView)), 0);
    EXPECT_EQ(At(screen, 5, 100), Black);
    EXPECT_EQ(At(screen, 5, 400), Red);
    EXPECT_EQ(At(screen, 1000, 400), Blue);
    EXPECT_EQ(At(screen, 5, 700), Black);
    // One view of the two over the whole screen.
    owner.stretch = 1;
    owner.mode = 2;
    ASSERT_EQ(video.DisplayFrame(Frame(twoView)), 0);
    // Mode 2 shows the right half of the frame, which is all blue, so two opposite corners are
    // enough.
    EXPECT_EQ(At(screen, 5, 5), Blue);
    EXPECT_EQ(At(screen, 1018, 762), Blue);
    DestroyWindow(screen);
    // Set here because TearDown does not touch the screen size.
    SetScreenSize(1280, 1024);
}

}  // namespace
