// The snapshot request: accepted while a channel is free, carried out on
// the next frame drawn on each channel, written under the chosen name.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/engine/XHCtrl.h"
#include "platform/draw/Surface.h"
#include "platform/gui/headless/Headless.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Exercises snapshots in their two steps: a request names a file and marks both channels as
// waiting, and a later draw on a channel clears its mark and leads to the picture being written.
// SetUp has ffmpeg make a single MJPEG frame, which the tests draw repeatedly, so a written file
// can be compared with a known picture. Without ffmpeg the tests of this fixture are skipped.
class Snapshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
        const fs::path jpeg = m_dir / "frame.jpg";
        const testsupport::CommandResult made =
            testsupport::Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240", "-frames:v", "1",
                              "-f", "mjpeg", jpeg.string()});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        m_bytes = testsupport::ReadFile(jpeg);
        fs::remove(jpeg);
        // The frame only points into m_bytes, so that vector must not be resized or reassigned
        // while the frame is in use.
        m_frame.data = m_bytes.data();
        m_frame.fsize = uint32_t(m_bytes.size());
        m_frame.ftype = ft_mjpeg;
        m_frame.gpsState = kGpsNoPosition;
    }
    void DrawOn(int channel) { m_ctrl.DrawOverlay(channel, m_surface, m_frame, 1, 320, 240); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The picture as ffmpeg decodes it.
    std::string DecodedMd5(const std::string& file) {
        // Hashes the decoded picture instead of the file, so added metadata such as an Exif block
        // makes no difference to the comparison.
        const testsupport::CommandResult r =
            testsupport::Run({"ffmpeg", "-v", "error", "-i", file, "-f", "md5", "-"});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.output;
        return r.output;
    }

    testsupport::TempDir m_dir;
    platform::headless::Session m_session;
    XHCtrl m_ctrl;
    CDDS7Ctx m_surface{platform::CreateMemorySurface(platform::SurfaceKind::Offscreen, 320, 240)};
    std::vector<uint8_t> m_bytes;
    _frame_t m_frame{};
};

}  // namespace

TEST_F(Snapshots, RequestIsRefusedWithoutPathOrWhileBothChannelsWait) {
    EXPECT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, nullptr), 0);
    EXPECT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, ""), 0);
    EXPECT_FALSE(m_ctrl.SnapshotPending(0));
    ASSERT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, Path("first").c_str()), 1);
    EXPECT_TRUE(m_ctrl.SnapshotPending(0));
    EXPECT_TRUE(m_ctrl.SnapshotPending(1));
    // The refused request must not replace the waiting name: the next draw still writes first.jpg,
    // and second.jpg never appears.
    EXPECT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, Path("second").c_str()), 0);

    DrawOn(0);
    EXPECT_FALSE(m_ctrl.SnapshotPending(0));
    EXPECT_TRUE(fs::exists(Path("first.jpg")));
    // Channel 1 draws nothing and still waits; that does not block a new request.
    ASSERT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, Path("third").c_str()), 1);
    // Channel 1 has been waiting since the first request and channel 0 only since the third.
    // Drawing both clears all marks, which the final check of an idle draw depends on.
    DrawOn(1);
    DrawOn(0);
    EXPECT_FALSE(m_ctrl.SnapshotPending(1));
    EXPECT_TRUE(fs::exists(Path("third.jpg")));
    EXPECT_FALSE(fs::exists(Path("second.jpg")));
    // No request left: the next frame writes nothing.
    fs::remove(Path("third.jpg"));
    DrawOn(0);
    EXPECT_FALSE(fs::exists(Path("third.jpg")));
}

TEST_F(Snapshots, WholeFrameIsWrittenUnderTheChosenName) {
    // ".jpg" is added unless the path already holds it, in lower case and at any place. So "c.JPG"
    // gains a second ending, while "d.jpg.old" is kept as it is.
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"a", "a.jpg"},
        {"b.jpg", "b.jpg"},
        {"c.JPG", "c.JPG.jpg"},
        {"d.jpg.old", "d.jpg.old"},
        {".jpg", ".jpg"},  // the whole path holds ".jpg" after its first character
    };
    const fs::path original = m_dir / "original.jpg";
    testsupport::WriteFile(original, m_bytes);
    const std::string picture = DecodedMd5(original.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ASSERT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, Path(c.chosen).c_str()), 1);
        // Both channels are drawn so that no mark is carried over into the next case.
        DrawOn(0);
        DrawOn(1);
        ASSERT_TRUE(fs::exists(Path(c.written)));
        EXPECT_EQ(DecodedMd5(Path(c.written)), picture);
    }
}

TEST_F(Snapshots, ValidPointGoesIntoTheExifGpsFields) {
    if (!testsupport::HaveProgram("exiftool")) GTEST_SKIP() << "exiftool missing";
    m_frame.gpsState = kGpsValid;
    // Exif keeps the size of a coordinate and its hemisphere in separate fields, so a southern
    // latitude tests both.
    m_frame.latitude = -33.8568;
    m_frame.longitude = 151.2153;
    ASSERT_EQ(m_ctrl.RequestSnapshot(0, 0, 255, Path("gps").c_str()), 1);
    DrawOn(0);
    const testsupport::CommandResult r =
        testsupport::Run({"exiftool", "-n", "-s3", "-GPSLatitude", "-GPSLongitude", Path("gps.jpg")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(r.output.c_str(), "%lf %lf", &lat, &lon), 2) << r.output;
    // The tolerance leaves room for rounding when degrees are stored as Exif fractions.
    EXPECT_NEAR(lat, -33.8568, 1e-4);
    EXPECT_NEAR(lon, 151.2153, 1e-4);
}
