// Pictures scaled straight into the view against the same pictures scaled
// into the video surface and copied into the view: byte for byte the same,
// with texts drawn over them by the overlay step.

#include <gtest/gtest.h>

#include "fixture_MjpegFrames.h"
#include "fixture_VideoOwner.h"
#include "media/video/CVideoCtx.h"
#include "platform/draw/PresentWindow.h"
#include "platform/draw/SurfaceDC.h"
#include "platform/gui/core/Gdi.h"
#include "support/TestSupport.h"

using videotest::Bytes;

namespace {

// One way of showing a picture, run through both paths by Shown. The picture height also selects
// the frame set: 720 takes the first, 480 the second.
struct Case {
    const char* name;
    int windowWidth, windowHeight, screenWidth, screenHeight;
    bool fullScreen;
    int picture;  // 720 (1280x720) or 480 (two views of 640x480)
    int mode;
    uint8_t rotate, stretch;
};

// Green box from 30 pixels inside the picture's right edge to 30 past it, as
// a label running off the picture would.
void DrawLabel(CDDS7Ctx& surface, int pictureWidth) {
    platform::SurfaceDC dc(*surface.Surface());
    ASSERT_NE(dc.Get(), nullptr);
    platform::HBRUSH green = platform::CreateSolidBrush(platform::RGB(0, 255, 0));
    // For a picture 640 wide the box spans columns 610 to 670, so half of it lies beyond the
    // picture. Both paths must treat that half alike, or the views differ.
    platform::RECT box{pictureWidth - 30, 10, pictureWidth + 30, 30};
    platform::FillRect(dc.Get(), &box, green);
    platform::DeleteObject(green);
}

// Every pixel of the view after showing the frames, and how many frames showed.
std::vector<uint32_t> Shown(const Case& c, std::vector<Bytes>& frames, bool direct, bool label, int* shown) {
    videotest::FakeOwner owner;
    owner.mode = c.mode;
    owner.rotate = c.rotate;
    owner.stretch = c.stretch;
    // The width is read when the overlay step runs, not when the lambda is made, because the
    // output reports it to the owner while showing a frame.
    if (label) owner.drawOn = [&owner](CDDS7Ctx& surface) { DrawLabel(surface, int(owner.pictureWidth)); };
    platform::MemoryWindow view(c.windowWidth, c.windowHeight, c.screenWidth, c.screenHeight);
    view.SetFullScreen(c.fullScreen);
    CVideoCtx video(owner, 0);
    // Chooses the path under test: true scales straight into the view, false goes through the
    // video surface. The rest of the setup is the same for both.
    video.SetDirectScale(direct);
    EXPECT_TRUE(video.Init(&view));
    *shown = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (video.DisplayFrame(videotest::VideoFrame(frames[i], uint32_t(i))) == 0) ++*shown;
    std::vector<uint32_t> pixels;
    // Pixels are collected row by row, so index i is column i % width of row i / width; the
    // failure message below relies on this order.
    for (int y = 0; y < c.windowHeight; ++y)
        for (int x = 0; x < c.windowWidth; ++x) pixels.push_back(view.Pixel(x, y));
    return pixels;
}

// Returns SIZE_MAX for equal vectors. If one is merely the start of the other, the result is the
// shorter length, so a difference in size is not missed.
size_t FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? SIZE_MAX : std::min(a.size(), b.size());
}

TEST(DirectScale, ShowsWhatTheCopyThroughTheVideoSurfaceShows) {
    testsupport::TempDir dir;
    std::vector<Bytes> frames[2];
    for (int p = 0; p < 2; ++p) {
        // Each picture size gets its own directory, so the files of the second set cannot replace
        // those of the first.
        const std::filesystem::path sub = dir.path() / std::to_string(p);
        std::filesystem::create_directories(sub);
        const videotest::FrameSet set = videotest::MakeMjpegFrames(sub, 1280, p ? 480 : 720, 2, "yuvj420p");
        ASSERT_EQ(set.frames.size(), 2u);
        for (const Bytes& f : set.frames) frames[p].push_back(videotest::StripTablesAndComments(f));
    }
    const Case cases[] = {
        {"same size as the picture", 1280, 720, 1920, 1080, false, 720, 0, 0, 1},
        {"letterboxed at an odd offset", 801, 601, 1920, 1080, false, 720, 0, 0, 1},
        {"reduced decode, pillarboxed", 700, 300, 1920, 1080, false, 720, 0, 0, 1},
        {"quarter size", 320, 180, 1920, 1080, false, 720, 0, 0, 1},
        {"larger than the picture", 1600, 900, 1920, 1080, false, 720, 0, 0, 1},
        {"two views whole", 800, 300, 1920, 1080, false, 480, 0, 0, 1},
        {"left view of two", 640, 480, 1920, 1080, false, 480, 1, 0, 1},
        {"right view of two", 640, 480, 1920, 1080, false, 480, 2, 0, 1},
        {"turned by 180 degrees", 1280, 720, 1920, 1080, false, 720, 0, 1, 1},
        {"full screen stretched", 1920, 1080, 1920, 1080, true, 720, 0, 0, 1},
        {"full screen of the picture's size", 1280, 720, 1280, 720, true, 720, 0, 0, 0},
        {"full screen smaller than the picture", 1024, 576, 1024, 576, true, 720, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The label run matters because the overlay draws on a surface of the output, so with
        // direct scaling its drawing must still reach the view over the picture.
        for (bool label : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (label ? ", with a label" : ""));
            int directShown = 0, copiedShown = 0;
            // The comparison with 480 serves as the index: false is 0, the 1280x720 set, and true
            // is 1, the 1280x480 set.
            const std::vector<uint32_t> direct = Shown(c, frames[c.picture == 480], true, label, &directShown);
            const std::vector<uint32_t> copied = Shown(c, frames[c.picture == 480], false, label, &copiedShown);
            // Both frames must show on both paths; two failed runs would otherwise compare equal.
            EXPECT_EQ(directShown, 2);
            EXPECT_EQ(copiedShown, 2);
            const size_t at = FirstDifference(direct, copied);
            // In the view 801 wide, index 1612 is reported as x 10, y 2, since 1612 = 2 * 801 +
            // 10.
            EXPECT_EQ(at, SIZE_MAX) << "first difference at x " << at % size_t(c.windowWidth) << ", y "
                                    << at / size_t(c.windowWidth);
            // Equal views prove little if both are blank or both lack the label, so black and pure
            // green pixels are counted in the direct one.
            size_t green = 0, black = 0;
            for (uint32_t p : direct) {
                green += p == 0x00FF00;
                black += p == 0;
            }
            EXPECT_LT(black, direct.size()) << "a picture was shown";
            if (label) {
                EXPECT_GT(green, 0u) << "the label was shown";
            }
        }
    }
}

// A hidden view cannot take the picture directly, yet the frame must still count as shown, and the
// first frame after the view reappears must arrive as usual. Columns 100 and 1200 lie on either
// side of the colour border at 640.
TEST(DirectScale, HiddenViewStillTakesTheFrame) {
    testsupport::TempDir dir;
    Bytes frame = videotest::MakeRedBlueFrame(dir.path(), 1280, 720);
    videotest::FakeOwner owner;
    platform::MemoryWindow view(1280, 720, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&view));
    view.SetVisible(false);
    EXPECT_EQ(video.DisplayFrame(videotest::VideoFrame(frame, 1)), 0) << "scaled into the video surface instead";
    view.SetVisible(true);
    EXPECT_EQ(video.DisplayFrame(videotest::VideoFrame(frame, 2)), 0);
    EXPECT_EQ(videotest::ColourOf(view.Pixel(100, 360)), videotest::Red);
    EXPECT_EQ(videotest::ColourOf(view.Pixel(1200, 360)), videotest::Blue);
}

}  // namespace
