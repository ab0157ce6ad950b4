// Taking a snapshot of the whole frame or of one view of a two-view frame.

#include <gtest/gtest.h>

#include <sstream>

#include "fixture_MjpegFrames.h"
#include "media/video/Snapshot.h"
#include "support/TestSupport.h"

using videotest::Bytes;

namespace {

// A recorded two-view frame: a red left view and a blue right view.
Bytes TwoViewFrame(const testsupport::TempDir& dir, int viewWidth, int height) {
    // The two views lie side by side, so the width doubles: viewWidth 640 and height 480 make a
    // 1280x480 picture.
    return videotest::MakeRedBlueFrame(dir.path(), 2 * viewWidth, height);
}

// The zero defaults double as the result of a failed decode, so a caller's check of the width then
// fails.
struct Picture {
    int width = 0, height = 0;
    double red = 0, blue = 0;  // mean of the channel
};

// Decodes a snapshot with djpeg (which must stay silent).
Picture Decode(const testsupport::TempDir& dir, const std::string& file) {
    // The name is the same for each call on one directory, so a later decode replaces the picture
    // of the one before.
    std::string ppm = (dir / "out.ppm").string();
    auto r = testsupport::Run({"djpeg", "-pnm", "-outfile", ppm, file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
    Bytes bytes = testsupport::ReadFile(ppm);
    std::string text(bytes.begin(), bytes.end());
    std::istringstream in(text);
    std::string magic;
    int maxval = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> maxval;
    // Exactly one whitespace byte parts the PPM header from the pixels. Skipping more could eat
    // pixel bytes that look like spaces. For "P6\n640 480\n255\n" the position is then 15, the
    // offset of the first pixel.
    in.get();
    size_t at = static_cast<size_t>(in.tellg());
    size_t pixels = static_cast<size_t>(p.width) * p.height;
    // Guards the loop against a short file: three bytes a pixel means 921600 bytes after the
    // header for 640x480.
    if (magic != "P6" || bytes.size() < at + pixels * 3) return {};
    for (size_t i = 0; i < pixels; ++i) {
        // Pixels are interleaved as red, green, blue, so red is at offset 0 and blue at offset 2.
        // Green is not needed to tell the views apart.
        p.red += bytes[at + i * 3];
        p.blue += bytes[at + i * 3 + 2];
    }
    p.red /= pixels;
    p.blue /= pixels;
    return p;
}

// The position is filled in whatever gpsState says, so the tests show that the state, not the
// coordinates, decides whether EXIF is written.
_frame_t Frame(Bytes& bytes, uint32_t gpsState) {
    _frame_t f = videotest::VideoFrame(bytes, 0, gpsState);
    f.latitude = 22.5;
    f.longitude = 114.25;
    f.speed = 50;
    return f;
}

// Looks for the latitude that Frame() sets, so it is meaningful only for snapshots of such frames.
// With -n exiftool prints a plain decimal number instead of degrees and minutes.
bool HasExif(const std::string& file) {
    auto r = testsupport::Run({"exiftool", "-n", "-GPSLatitude", file});
    return r.output.find("22.5") != std::string::npos;
}

TEST(TakeSnapshot, EachViewOfATwoViewFrameIsReencodedAtItsOwnSize) {
    testsupport::TempDir dir;
    Bytes frame = TwoViewFrame(dir, 640, 480);
    for (int mode : {1, 2}) {
        // The name is given without an extension, and the picture is then looked for at view1.jpg
        // and view2.jpg.
        std::string file = (dir / ("view" + std::to_string(mode))).string();
        ASSERT_TRUE(TakeSnapshot(Frame(frame, kGpsNoPosition), mode, file));
        Picture p = Decode(dir, file + ".jpg");
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 480);
        // Mode 1 is the left, red view and mode 2 the right, blue one. JPEG is lossy, so the
        // channel means are held to wide limits instead of exact values.
        if (mode == 1) {
            EXPECT_GT(p.red, 200);
            EXPECT_LT(p.blue, 50);
        } else {
            EXPECT_LT(p.red, 50);
            EXPECT_GT(p.blue, 200);
        }
        EXPECT_FALSE(HasExif(file + ".jpg"));
    }
}

TEST(TakeSnapshot, ViewOfALowerTwoViewFrameKeepsTheFrameHeight) {
    testsupport::TempDir dir;
    Bytes frame = TwoViewFrame(dir, 640, 360);
    std::string file = (dir / "view.jpg").string();
    // A re-encoded view must carry the position as well, not only a frame saved whole.
    ASSERT_TRUE(TakeSnapshot(Frame(frame, kGpsValid), 2, file));
    Picture p = Decode(dir, file);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
    EXPECT_GT(p.blue, 200);
    EXPECT_TRUE(HasExif(file));
}

TEST(TakeSnapshot, NarrowFrameInAViewModeIsSavedWhole) {
    testsupport::TempDir dir;
    Bytes frame = TwoViewFrame(dir, 320, 240);  // 640 wide: one camera
    std::string file = (dir / "whole.jpg").string();
    ASSERT_TRUE(TakeSnapshot(Frame(frame, kGpsNoPosition), 1, file));
    // The size shows that the frame was not re-encoded: the 440-byte fixed header takes the place
    // of its first 20 bytes, which are the start marker (2) and the APP0 segment (18).
    EXPECT_EQ(testsupport::ReadFile(file).size(), 440 + frame.size() - 20);
    Picture p = Decode(dir, file);
    EXPECT_EQ(p.width, 640);
}

TEST(TakeSnapshot, GpsFormOnlyForAValidPoint) {
    testsupport::TempDir dir;
    Bytes frame = TwoViewFrame(dir, 640, 480);
    struct Case {
        uint32_t gpsState;
        bool exif;
    };
    // Mode 0 saves the whole frame, hence the width of 1280 for each state. The states other than
    // kGpsValid must give no EXIF although the frame holds coordinates.
    for (Case c : {Case{kGpsValid, true}, Case{kGpsNoChange, false}, Case{kGpsNoPosition, false},
                   Case{kGpsClear, false}}) {
        std::string file = (dir / ("s" + std::to_string(c.gpsState) + ".jpg")).string();
        ASSERT_TRUE(TakeSnapshot(Frame(frame, c.gpsState), 0, file));
        EXPECT_EQ(HasExif(file), c.exif) << c.gpsState;
        Picture p = Decode(dir, file);
        EXPECT_EQ(p.width, 1280);
    }
}

TEST(TakeSnapshot, UndecodableFrameInAViewModeWritesNothing) {
    testsupport::TempDir dir;
    Bytes frame = TwoViewFrame(dir, 640, 480);
    // The start of the frame is kept but most of the picture is cut off. A view mode has to decode
    // the frame before it can cut out a view, so this must fail.
    Bytes broken(frame.begin(), frame.begin() + 300);
    std::string file = (dir / "broken.jpg").string();
    EXPECT_FALSE(TakeSnapshot(Frame(broken, kGpsValid), 1, file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The frame is intact here, so the empty file name alone makes the call fail.
    EXPECT_FALSE(TakeSnapshot(Frame(frame, kGpsValid), 0, ""));
}

}  // namespace

namespace {

TEST(TakeSnapshot, FramesOfASimulatorRecordingGiveCleanFiles) {
    testsupport::TempDir dir;
    videotest::SimulatorRecording rec = videotest::MakeSimulatorRecording(dir.path(), 2, "640x480", 1);
    ASSERT_FALSE(rec.frames.empty());
    // A frame from the middle of the recording. The check above keeps the index valid: with one
    // frame it is 1 / 2 = 0.
    Bytes& frame = rec.frames[rec.frames.size() / 2];
    struct Case {
        int mode;
        uint32_t gpsState;
        int width;
    };
    // Covers the whole frame and single views, each with and without a position. The simulator
    // size of 640x480 is that of one view, so the whole frame is 1280 wide.
    for (Case c : {Case{0, kGpsNoPosition, 1280}, Case{0, kGpsValid, 1280}, Case{1, kGpsValid, 640},
                   Case{2, kGpsNoPosition, 640}}) {
        std::string file = (dir / ("sim" + std::to_string(c.mode) + "-" + std::to_string(c.gpsState))).string();
        ASSERT_TRUE(TakeSnapshot(Frame(frame, c.gpsState), c.mode, file));
        Picture p = Decode(dir, file + ".jpg");
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, 480);
        EXPECT_EQ(HasExif(file + ".jpg"), c.gpsState == kGpsValid);
        // Asks exiftool only for its complaints. With -a it also lists repeated ones, which it
        // would otherwise drop.
        auto tool = testsupport::Run({"exiftool", "-warning", "-error", "-a", file + ".jpg"});
        EXPECT_EQ(tool.output.find("Skipped"), std::string::npos) << tool.output;
        EXPECT_EQ(tool.output.find("Warning"), std::string::npos) << tool.output;
    }
}

}  // namespace
