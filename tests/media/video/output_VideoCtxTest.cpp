// The video output presenting recorded frames into a window, probed by pixel.

#include <gtest/gtest.h>

#include <thread>

#include "fixture_MjpegFrames.h"
#include "fixture_VideoOwner.h"
#include "media/video/CVideoCtx.h"
#include "media/video/Snapshot.h"
#include "platform/draw/PresentWindow.h"
#include "support/TestSupport.h"

using videotest::Bytes;

namespace {

using videotest::FakeOwner;

// The latitude depends on the frame number, so a test can tell which frame a point came from:
// frame 5 gives 27.5. With the other GPS states the position fields stay as VideoFrame made them.
_frame_t Frame(Bytes& bytes, uint32_t number, uint32_t gpsState = kGpsNoChange) {
    _frame_t f = videotest::VideoFrame(bytes, number, gpsState);
    if (gpsState == kGpsValid) {
        f.latitude = 22.5 + number;
        f.longitude = 114.0;
        f.speed = 40;
        f.heading = 90;
    }
    return f;
}

// Fields of the packed records, read by value.
template <typename T>
T Value(T field) {
    // The EXPECT macros take their arguments by reference, which cannot bind to a field of a
    // packed record; the returned copy can be bound.
    return field;
}

using videotest::Black;
using videotest::Blue;
using videotest::Colour;
using videotest::Red;

Colour ColourAt(platform::MemoryWindow& w, int x, int y) { return videotest::ColourOf(w.Pixel(x, y)); }

// GoogleTest builds a new fixture for each test, so the owner's records start empty and counts can
// be checked exactly.
class VideoCtxTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame720 = videotest::MakeRedBlueFrame(dir.path(), 1280, 720);
        twoView = videotest::MakeRedBlueFrame(dir.path(), 1280, 480);
    }
    testsupport::TempDir dir;
    Bytes frame720, twoView;
    FakeOwner owner;
};

// One way of showing a picture and the colours expected at chosen view pixels. Red is the left
// half of the frame and blue the right, so one probe tells which side or view landed there.
struct ProbeCase {
    const char* name;
    int windowWidth, windowHeight, screenWidth, screenHeight;
    bool fullScreen;
    int picture;  // 720 or 480 (two views)
    int mode;
    uint8_t rotate, stretch;
    struct Probe {
        int x, y;
        Colour colour;
    };
    std::vector<Probe> probes;
};

// In the 8:3 full-screen row the picture is 1024 * 3 / 8 = 384 rows high and centred in rows 192
// to 576, which makes rows 100 and 700 black. Turning by 180 degrees swaps the colours at the same
// two probes.
TEST_F(VideoCtxTest, PresentedPixelsFollowSizeModeRotationAndFullScreen) {
    const ProbeCase cases[] = {
        {"1280x720 letterboxed in 640x480", 640, 480, 1920, 1080, false, 720, 0, 0, 1,
         {{10, 30, Black}, {100, 240, Red}, {540, 240, Blue}, {10, 450, Black}}},
        {"turned by 180 degrees", 640, 480, 1920, 1080, false, 720, 0, 1, 1, {{100, 240, Blue}, {540, 240, Red}}},
        {"left view of two", 640, 480, 1920, 1080, false, 480, 1, 0, 1, {{10, 10, Red}, {600, 470, Red}}},
        {"right view of two", 640, 480, 1920, 1080, false, 480, 2, 0, 1, {{10, 10, Blue}, {600, 470, Blue}}},
        {"large window shows the whole scaled picture", 1600, 900, 1920, 1080, false, 720, 0, 0, 1,
         {{100, 450, Red}, {1500, 450, Blue}, {1590, 890, Blue}}},
        {"full screen left view", 1024, 768, 1024, 768, true, 480, 1, 0, 1, {{5, 5, Red}, {1018, 762, Red}}},
        {"full screen right view", 1024, 768, 1024, 768, true, 480, 2, 0, 1, {{5, 5, Blue}, {1018, 762, Blue}}},
        {"full screen two views kept 8:3", 1024, 768, 1024, 768, true, 480, 0, 0, 0,
         {{5, 100, Black}, {100, 384, Red}, {900, 384, Blue}, {5, 700, Black}}},
        {"window larger than the screen's surface", 1280, 720, 800, 600, false, 720, 0, 0, 1,
         {{100, 300, Red}, {700, 300, Blue}}},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Window and video output are new for each row, but the owner is shared, so mode, rotation
        // and stretch are all set again.
        platform::MemoryWindow window(c.windowWidth, c.windowHeight, c.screenWidth, c.screenHeight);
        window.SetFullScreen(c.fullScreen);
        owner.mode = c.mode;
        owner.rotate = c.rotate;
        owner.stretch = c.stretch;
        CVideoCtx video(owner, 0);
        ASSERT_TRUE(video.Init(&window));
        Bytes& bytes = c.picture == 720 ? frame720 : twoView;
        ASSERT_EQ(video.DisplayFrame(Frame(bytes, 7)), 0);
        for (const auto& p : c.probes) EXPECT_EQ(ColourAt(window, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST_F(VideoCtxTest, ReportsSizesPositionAndAspect) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    ASSERT_EQ(video.DisplayFrame(Frame(frame720, 42)), 0);
    EXPECT_EQ(owner.positions, std::vector<uint32_t>{42});
    // The surface size is that of the decoded picture, the picture size that of its scaled form:
    // 1280x720 fitted into 640x480 gives 640x360.
    EXPECT_EQ(owner.surfaceWidth, 1280u);
    EXPECT_EQ(owner.surfaceHeight, 720u);
    EXPECT_EQ(owner.pictureWidth, 640u);
    EXPECT_EQ(owner.pictureHeight, 360u);
    EXPECT_EQ(video.AspectType(), 2);
}

// The four states lead to different reports: no change sends nothing, a valid point sends a
// sample, a lost position sends a sample marked invalid with zeros, and clear sends the clear
// notice without a sample.
TEST_F(VideoCtxTest, GpsReportsByFrameState) {
    platform::MemoryWindow window(320, 240, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    video.DisplayFrame(Frame(twoView, 1, kGpsNoChange));
    EXPECT_TRUE(owner.gps.empty());
    video.DisplayFrame(Frame(twoView, 2, kGpsValid));
    ASSERT_EQ(owner.gps.size(), 1u);
    EXPECT_EQ(Value(owner.gps[0].frameIndex), 2u);
    EXPECT_EQ(Value(owner.gps[0].valid), 1);
    // 22.5 + 2, the latitude Frame gives to frame 2.
    EXPECT_DOUBLE_EQ(Value(owner.gps[0].latitude), 24.5);
    EXPECT_DOUBLE_EQ(Value(owner.gps[0].heading), 90);
    video.DisplayFrame(Frame(twoView, 3, kGpsNoPosition));
    ASSERT_EQ(owner.gps.size(), 2u);
    EXPECT_EQ(Value(owner.gps[1].valid), 0);
    EXPECT_EQ(Value(owner.gps[1].latitude), 0);
    video.DisplayFrame(Frame(twoView, 4, kGpsClear));
    EXPECT_EQ(owner.clears, 1);
    EXPECT_EQ(owner.gps.size(), 2u);
}

// The descriptor handed to the overlay is not simply the incoming one: a frame without GPS news
// carries the last point shown, under its own frame number. Before the first point, or after a
// lost position, it says there is none.
TEST_F(VideoCtxTest, OverlaySeesTheShownPointOfTheCurrentFileOnly) {
    platform::MemoryWindow window(320, 240, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    video.DisplayFrame(Frame(twoView, 1, kGpsNoChange));
    EXPECT_EQ(Value(owner.overlayFrames.back().gpsState), kGpsNoPosition) << "no point shown yet";
    video.DisplayFrame(Frame(twoView, 5, kGpsValid));
    video.DisplayFrame(Frame(twoView, 6, kGpsNoChange));
    EXPECT_EQ(Value(owner.overlayFrames.back().gpsState), kGpsValid);
    // 22.5 + 5; the point keeps its value while the frame number moves on to 6.
    EXPECT_DOUBLE_EQ(Value(owner.overlayFrames.back().latitude), 27.5) << "the point of frame 5";
    EXPECT_EQ(Value(owner.overlayFrames.back().frameNumber), 6u);
    video.DisplayFrame(Frame(twoView, 7, kGpsNoPosition));
    EXPECT_EQ(Value(owner.overlayFrames.back().gpsState), kGpsNoPosition);
    video.DisplayFrame(Frame(twoView, 8, kGpsValid));
    // Also drops the remembered point. Without that, frame 0 of the next file would show the
    // latitude 30.5 of frame 8.
    video.ForgetFrame();  // the file closed
    video.DisplayFrame(Frame(twoView, 0, kGpsNoChange));
    EXPECT_EQ(Value(owner.overlayFrames.back().gpsState), kGpsNoPosition);
}

TEST_F(VideoCtxTest, RepaintShowsItsOwnCopyOfTheKeptFrame) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    // The descriptor refers to this buffer, so overwriting it shows whether the output kept a copy
    // of the bytes or just the reference.
    Bytes staging = frame720;
    ASSERT_EQ(video.DisplayFrame(Frame(staging, 9, kGpsValid)), 0);
    // The staging area is overwritten by the next frames read.
    std::fill(staging.begin(), staging.end(), 0x5A);
    // Blanks the window, so the colours found afterwards can only come from the repaint.
    window.Resize(640, 480);  // blank
    ASSERT_EQ(ColourAt(window, 100, 240), Black);
    video.RepaintFrame();
    EXPECT_EQ(ColourAt(window, 100, 240), Red);
    EXPECT_EQ(ColourAt(window, 540, 240), Blue);
    // A repaint goes through the same reports as a new frame, so the owner hears position 9 twice.
    EXPECT_EQ(owner.positions, (std::vector<uint32_t>{9, 9}));
    EXPECT_EQ(owner.gps.size(), 2u) << "the GPS value is posted again";
}

TEST_F(VideoCtxTest, RepaintDuringAFrameDoesNothing) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    ASSERT_EQ(video.DisplayFrame(Frame(frame720, 1)), 0);
    int repaintsReturned = 0;
    // The hook runs inside DisplayFrame and waits for a second thread that asks for a repaint.
    // RepaintFrame must therefore give up at once when a frame is being shown; if it waited for
    // that frame, the join would never return and the test would hang.
    owner.duringOverlay = [&] {
        std::thread ui([&] {
            video.RepaintFrame();
            ++repaintsReturned;
        });
        // The join also orders the threads, so the plain counter can be read afterwards without a
        // lock.
        ui.join();
    };
    ASSERT_EQ(video.DisplayFrame(Frame(frame720, 2)), 0);
    EXPECT_EQ(repaintsReturned, 1);
    // The first frame is kept by then, so the repaint had something to show and still left no
    // position.
    EXPECT_EQ(owner.positions, (std::vector<uint32_t>{1, 2})) << "the repaint showed nothing";
}

TEST_F(VideoCtxTest, RepaintWithoutAFramePaintsBlack) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    ASSERT_EQ(video.DisplayFrame(Frame(frame720, 1)), 0);
    video.ForgetFrame();
    // Just the left half is handed over for painting, so column 100 turns black while column 540
    // keeps the blue of the earlier frame. No position is reported, as no frame is shown.
    PresentRect part{0, 0, 320, 480};
    video.RepaintFrame(&part);
    EXPECT_EQ(ColourAt(window, 100, 240), Black);
    EXPECT_EQ(ColourAt(window, 540, 240), Blue);
    EXPECT_EQ(owner.positions.size(), 1u);
}

TEST_F(VideoCtxTest, BadFrameIsNotShownAndTheNextIs) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    // The first 200 bytes hold the start of the JPEG but not the whole picture. This and the empty
    // frame must both return 1, leave the window black and not disturb the good frame that
    // follows.
    Bytes broken(frame720.begin(), frame720.begin() + 200);
    EXPECT_EQ(video.DisplayFrame(Frame(broken, 1)), 1);
    Bytes empty;
    EXPECT_EQ(video.DisplayFrame(Frame(empty, 2)), 1);
    EXPECT_EQ(ColourAt(window, 100, 240), Black);
    EXPECT_EQ(video.DisplayFrame(Frame(frame720, 3)), 0);
    EXPECT_EQ(ColourAt(window, 100, 240), Red);
}

TEST_F(VideoCtxTest, PicturesBeyondTheSizeLimitAreNotShown) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    ASSERT_EQ(video.DisplayFrame(Frame(frame720, 1)), 0);
    // One picture too high and one too wide, so the limit is checked in both directions. Each is
    // refused before the owner hears of a new surface size, and the picture shown earlier stays in
    // the window.
    for (auto [w, h] : {std::pair{64, 16384}, std::pair{16384, 64}}) {
        Bytes odd = videotest::MakeRedBlueFrame(dir.path(), w, h);
        EXPECT_EQ(video.DisplayFrame(Frame(odd, 2)), 1) << w << "x" << h;
        EXPECT_EQ(owner.surfaceWidth, 1280u);
        EXPECT_EQ(owner.surfaceHeight, 720u);
    }
    EXPECT_EQ(ColourAt(window, 100, 240), Red);
}

// Showing into a hidden window counts as success, and the frame is kept: once the window is
// visible, a repaint alone brings it up.
TEST_F(VideoCtxTest, HiddenViewShowsNothingAndDoesNotFail) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    window.SetVisible(false);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    EXPECT_EQ(video.DisplayFrame(Frame(frame720, 1)), 0);
    window.SetVisible(true);
    video.RepaintFrame();
    EXPECT_EQ(ColourAt(window, 100, 240), Red);
}

TEST_F(VideoCtxTest, SnapshotOfTheShownViewWithItsPoint) {
    platform::MemoryWindow window(640, 480, 1920, 1080);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    ASSERT_EQ(video.DisplayFrame(Frame(twoView, 3, kGpsValid)), 0);
    // Changed after the frame was shown, so the snapshot must follow the mode in force when it is
    // taken: the right view, 640x480, out of the 1280x480 frame.
    owner.mode = 2;
    owner.snapshot[0] = true;
    owner.snapshotPath = (dir / "shot").string();
    // No new frame arrives: the repaint runs the overlay step, where the owner finds its pending
    // flag and takes the snapshot.
    video.RepaintFrame();  // a repaint of the kept frame takes it at once
    EXPECT_EQ(owner.countdown, 1) << "set to 2 for the frame, then counted down";
    EXPECT_FALSE(owner.snapshot[0]);
    auto probe = testsupport::Run({"exiftool", "-n", "-s3", "-ImageWidth", "-ImageHeight", "-GPSLatitude",
                                   (dir / "shot.jpg").string()});
    // With -s3 exiftool prints bare values, one per line in the order asked for. The latitude is
    // 22.5 + 3, the point of frame 3, and the file has .jpg added to the path given.
    EXPECT_EQ(probe.output, "640\n480\n25.5\n");
}

}  // namespace

namespace {

// Runs frames as the recorder simulator writes them, not ones made from a test pattern, through
// one output in order. Two views of 640x480 make a 1280x480 frame, hence aspect type 3.
TEST(VideoCtxRecording, EveryFrameOfASimulatorRecordingIsShown) {
    testsupport::TempDir dir;
    videotest::SimulatorRecording rec = videotest::MakeSimulatorRecording(dir.path(), 2, "640x480", 1);
    ASSERT_GT(rec.frames.size(), 10u);
    FakeOwner owner;
    owner.mode = 1;
    platform::MemoryWindow window(640, 480, 1280, 1024);
    CVideoCtx video(owner, 0);
    ASSERT_TRUE(video.Init(&window));
    for (size_t i = 0; i < rec.frames.size(); ++i)
        ASSERT_EQ(video.DisplayFrame(Frame(rec.frames[i], static_cast<uint32_t>(i))), 0) << i;
    // One position for each frame means none was skipped or reported twice.
    EXPECT_EQ(owner.positions.size(), rec.frames.size());
    EXPECT_EQ(video.AspectType(), 3);
    // The scaled size of the whole two-view frame, not of the one view shown: in this window each
    // view takes 320 of the 640 columns.
    EXPECT_EQ(owner.pictureWidth, 640u);
    EXPECT_EQ(owner.pictureHeight, 480u);
    EXPECT_NE(ColourAt(window, 320, 240), Black) << "a picture is shown";
}

}  // namespace
