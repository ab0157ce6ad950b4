// A picture shown at half or a quarter of its size is decoded at that size:
// what the view shows stays within a small mean difference of ffmpeg's own
// full-size decode scaled (bicubic) to the same size and presented alike.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "fixture_MjpegFrames.h"
#include "fixture_VideoOwner.h"
#include "media/video/CVideoCtx.h"
#include "media/video/PresentGeometry.h"
#include "platform/draw/PresentWindow.h"
#include "platform/draw/Surface.h"
#include "support/TestSupport.h"

namespace {

// Used for the window and again as screen and surface size in the reference geometry. They must
// agree, or the reference would be scaled by other bounds than the view.
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// The view size decides how far the picture is scaled down, and so at which size it is decoded;
// the display mode picks both views or one.
struct Case {
    const char* name;
    int pictureWidth, pictureHeight;
    int viewWidth, viewHeight;
    int displayMode;
};
// Lets GoogleTest print the case's name instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// ffmpeg's decode of the frame scaled to width x height, as a 32-bit surface.
std::unique_ptr<platform::MemorySurface> FfmpegScaled(const std::filesystem::path& jpeg, int width, int height) {
    // A fixed name next to the frame; the -y option lets ffmpeg replace an earlier file without
    // asking.
    const std::filesystem::path raw = jpeg.parent_path() / "reference.bgra";
    testsupport::CommandResult r = testsupport::Run(
        {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-threads", "1", "-i", jpeg.string(), "-vf",
         "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bicubic,format=bgra", "-f",
         "rawvideo", raw.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::vector<uint8_t> pixels = testsupport::ReadFile(raw);
    auto surface = platform::CreateMemorySurface(platform::SurfaceKind::Offscreen, width, height, 32);
    platform::SurfaceLock lock;
    // The size is checked before locking, so a short or missing decode returns null without
    // leaving the surface locked and without reading past the data.
    if (!surface || pixels.size() != size_t(width) * height * 4 || !surface->Lock(&lock)) return nullptr;
    // ffmpeg writes rows of exactly width * 4 bytes, while the surface has its own pitch, so rows
    // are copied one at a time.
    for (int y = 0; y < height; ++y)
        std::memcpy(lock.bits + y * lock.pitch, pixels.data() + size_t(y) * width * 4, size_t(width) * 4);
    surface->Unlock();
    return surface;
}

class ReducedDecode : public ::testing::TestWithParam<Case> {};

// The view's pixels come from the output under test; the expected ones come from ffmpeg's scaled
// picture, placed with the same FitScaling and PlanPresent. A wrong placement in those two
// functions would therefore not show here: this test judges the picture's content.
TEST_P(ReducedDecode, ShowsWhatAFullSizeDecodeShows) {
    const Case c = GetParam();
    testsupport::TempDir dir;
    videotest::FrameSet set = videotest::MakeMjpegFrames(dir.path(), c.pictureWidth, c.pictureHeight, 1);
    ASSERT_EQ(set.frames.size(), 1u);
    videotest::Bytes bytes = videotest::StripTablesAndComments(set.frames[0]);

    videotest::FakeOwner owner;
    owner.mode = c.displayMode;
    platform::MemoryWindow view(c.viewWidth, c.viewHeight, kScreenWidth, kScreenHeight);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&view));
    ASSERT_EQ(video.DisplayFrame(videotest::VideoFrame(bytes)), 0);
    ASSERT_EQ(video.DisplayFrame(videotest::VideoFrame(bytes, 1)), 0);  // the level in force from the start

    // The same presentation of ffmpeg's full-size picture.
    ScaleInput fit;
    fit.rect = {0, 0, c.viewWidth, c.viewHeight};
    fit.pictureWidth = c.pictureWidth;
    fit.pictureHeight = c.pictureHeight;
    fit.screenWidth = kScreenWidth;
    fit.screenHeight = kScreenHeight;
    fit.surfaceWidth = kScreenWidth;
    fit.surfaceHeight = kScreenHeight;
    const ScaleFit scaled = FitScaling(fit);
    // The owner was told the output's scaled size. If it differed from the size computed here, the
    // pixels would be compared at different scales.
    ASSERT_EQ(owner.pictureWidth, uint32_t(scaled.width));
    ASSERT_EQ(owner.pictureHeight, uint32_t(scaled.height));
    // Read from the file ffmpeg wrote, which still has its Huffman tables, while the output gets
    // the stripped copy of the same frame.
    auto reference = FfmpegScaled(set.pattern.parent_path() / "frame001.jpg", scaled.width, scaled.height);
    ASSERT_TRUE(reference);
    PresentInput present;
    present.window = {0, 0, c.viewWidth, c.viewHeight};
    present.screenWidth = kScreenWidth;
    present.screenHeight = kScreenHeight;
    present.stretch = owner.stretch;
    present.source = scaled.rect;
    present.scaledWidth = scaled.width;
    present.scaledHeight = scaled.height;
    present.aspectType = AspectTypeOf(c.pictureWidth, c.pictureHeight);
    present.displayMode = c.displayMode;
    PresentState last;
    const PresentPlan plan = PlanPresent(present, last);
    auto expected = platform::CreateMemorySurface(platform::SurfaceKind::Offscreen, c.viewWidth, c.viewHeight, 32);
    ASSERT_TRUE(expected);
    // Copies the planned source onto the planned destination, so with one view of two just that
    // half reaches the expected picture.
    ASSERT_TRUE(expected->Blt({plan.dest.left, plan.dest.top, plan.dest.right, plan.dest.bottom}, *reference,
                              {plan.source.left, plan.source.top, plan.source.right, plan.source.bottom}));

    platform::SurfaceLock lock;
    ASSERT_TRUE(expected->Lock(&lock));
    double total = 0;
    for (int y = 0; y < c.viewHeight; ++y)
        for (int x = 0; x < c.viewWidth; ++x) {
            uint32_t want = 0;
            std::memcpy(&want, lock.bits + y * lock.pitch + x * 4, 4);
            const uint32_t got = view.Pixel(x, y);
            // Shifts 0, 8 and 16 cover the three colour channels; the top byte is left out because
            // it carries no colour.
            for (int shift = 0; shift < 24; shift += 8)
                total += std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF));
        }
    expected->Unlock();
    // Averaged over three channels of each pixel: a 640x360 view has 691,200 samples, so the limit
    // of 2.0 allows a total difference below 1,382,400. A mean is used since two decoders and
    // scalers do not agree on every pixel.
    const double mean = total / (3.0 * c.viewWidth * c.viewHeight);
    EXPECT_LT(mean, 2.0) << "mean difference per channel";
}

// The sizes lie on and around the points where the level changes: 640x360 is exactly half of
// 1280x720, 600x338 just below it and 800x450 above. The lambda makes each case name part of the
// test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ViewSizesAndModes, ReducedDecode,
    ::testing::Values(Case{"HalfOf720p", 1280, 720, 640, 360, 0}, Case{"QuarterOf720p", 1280, 720, 320, 180, 0},
                      Case{"JustUnderHalfOf720p", 1280, 720, 600, 338, 0},
                      Case{"AboveHalfOf720p", 1280, 720, 800, 450, 0}, Case{"FullSize720p", 1280, 720, 1280, 720, 0},
                      Case{"TwoViewsHalf", 1280, 480, 640, 240, 0}, Case{"LeftViewOfHalf", 1280, 480, 640, 240, 1},
                      Case{"RightViewOfHalf", 1280, 480, 640, 240, 2},
                      Case{"LeftViewAboveHalf", 1280, 480, 800, 300, 1},
                      Case{"TwoViewsQuarter", 1280, 480, 320, 120, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 1 is half and level 2 a quarter of each side. A level is taken only if the reduced picture
// still covers the scaled size both ways: 641x360 and 640x361 each exceed 640x360 in one direction
// and stay at 0, so the picture is not enlarged after decoding. An empty size gives 0.
TEST(ReducedDecodeLevel, FollowsTheScaledSizeInBothDirections) {
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 1280, 720), 0);
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 641, 360), 0);
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 640, 361), 0);
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 640, 360), 1);
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 321, 180), 1);
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 320, 180), 2);
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 80, 45), 2) << "a quarter at most";
    EXPECT_EQ(ReducedDecodeLevel(1280, 720, 0, 0), 0);
}

}  // namespace
