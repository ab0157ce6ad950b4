// Snapshot files read back by djpeg, exiftool and exiv2.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "fixture_MjpegFrames.h"
#include "media/video/JpegFixedHeader.h"
#include "media/video/Snapshot.h"
#include "media/video/SnapshotWriter.h"
#include "platform/storage/StorageFaults.h"
#include "support/TestSupport.h"


using videotest::Bytes;

namespace {

std::string Path(const testsupport::TempDir& dir, const char* name) { return (dir / name).string(); }

// djpeg can still produce a picture from damaged data and merely warn, so silence is required
// besides exit code 0. The picture goes to /dev/null to keep the captured output to messages.
void ExpectDjpegClean(const std::string& file) {
    auto r = testsupport::Run({"djpeg", "-outfile", "/dev/null", file});
    EXPECT_EQ(r.exitCode, 0) << file;
    EXPECT_EQ(r.output, "") << file;
}

void ExpectNoExiftoolWarning(const std::string& file) {
    auto r = testsupport::Run({"exiftool", "-warning", "-error", "-a", file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output.find("Skipped"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
}

// Adds a chosen position and speed to the shared helper's frame, so that each GPS case can set its
// own values.
_frame_t VideoFrame(Bytes& bytes, uint32_t gpsState, double latitude, double longitude, double speed) {
    _frame_t f = videotest::VideoFrame(bytes, 0, gpsState);
    f.latitude = latitude;
    f.longitude = longitude;
    f.speed = speed;
    return f;
}

// Offers the same picture in two forms: set.frames[0] as ffmpeg wrote it, with a comment and
// Huffman tables, and recorded with both removed, as the recorder's frames come.
class SnapshotWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        set = videotest::MakeMjpegFrames(dir.path(), 320, 240, 1, "yuvj422p");
        // Derived from set, so it must follow the line that fills it.
        recorded = videotest::StripTablesAndComments(set.frames[0]);
    }
    testsupport::TempDir dir;
    videotest::FrameSet set;
    Bytes recorded;
};

TEST_F(SnapshotWriterTest, FixedHeaderTablesAreThoseFfmpegWritesByDefault) {
    const Bytes& original = set.frames[0];
    // Recorded frames carry no Huffman tables and rely on those in the fixed header. If these
    // differed from the tables the encoder used, the scan data would decode to garbage. The whole
    // DHT segment must occur as one unbroken run of bytes.
    auto dht = std::search(original.begin(), original.end(), JpegFixedHeader() + kJpegDhtOffset,
                           JpegFixedHeader() + kJpegDhtOffset + kJpegDhtSize);
    EXPECT_NE(dht, original.end());
}

TEST_F(SnapshotWriterTest, PlainFormIsHeaderPlusFrameAfterItsApp0) {
    // Precondition of the sizes below: APP0, quantization table, frame header and scan, with
    // neither a comment (0xFE) nor Huffman tables (0xC4).
    ASSERT_EQ(videotest::SegmentMarkers(recorded), (std::vector<uint8_t>{0xE0, 0xDB, 0xC0, 0xDA}));
    std::string file = Path(dir, "plain.jpg");
    ASSERT_TRUE(SaveJPEG(recorded.data(), static_cast<uint32_t>(recorded.size()), file));
    Bytes written = testsupport::ReadFile(file);
    // The first 20 bytes of the frame, start marker (2) and APP0 (18), give way to the 440-byte
    // header, which has its own. Keeping them would put a second start marker inside the file.
    ASSERT_EQ(written.size(), 440 + recorded.size() - 20);
    EXPECT_EQ(0, std::memcmp(written.data(), JpegFixedHeader(), kJpegFixedHeaderSize));
    EXPECT_EQ(0, std::memcmp(written.data() + 440, recorded.data() + 20, recorded.size() - 20));
    ExpectDjpegClean(file);
    ExpectNoExiftoolWarning(file);
}

TEST_F(SnapshotWriterTest, PlainFormSkipsACommentByItsLength) {
    // ffmpeg's own picture: APP0, a 16-byte comment, its own tables.
    const Bytes& original = set.frames[0];
    // The test depends on a comment directly after APP0, so it stops here if ffmpeg wrote none.
    ASSERT_EQ(videotest::SegmentMarkers(original)[1], 0xFE);
    std::string file = Path(dir, "plain.jpg");
    ASSERT_TRUE(SaveJPEG(original.data(), static_cast<uint32_t>(original.size()), file));
    // A segment length counts its own two bytes but not the marker, so a length of 16 takes up 18
    // bytes in the file. Together with the first 20, 38 bytes are dropped. The picture's own
    // tables stay and follow those of the header.
    EXPECT_EQ(testsupport::ReadFile(file).size(), 440 + original.size() - 20 - 18);
    ExpectDjpegClean(file);
    ExpectNoExiftoolWarning(file);
}

TEST_F(SnapshotWriterTest, BadPicturesWriteNoFile) {
    // Three ways to be no picture: no start marker, a start marker with nothing after it, and an
    // APP0 whose length 0x4000 (16384) runs far past the 8 bytes given.
    Bytes notJpeg(100, 0x11);
    Bytes shortSoi = {0xFF, 0xD8};
    Bytes runaway = {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 'J', 'F'};
    for (Bytes* bad : {&notJpeg, &shortSoi, &runaway}) {
        std::string file = Path(dir, "bad.jpg");
        EXPECT_FALSE(SaveJPEG(bad->data(), static_cast<uint32_t>(bad->size()), file));
        EXPECT_FALSE(SaveJPEGWithExif(VideoFrame(*bad, kGpsValid, 1, 2, 3), file));
        // Both savers were given the same name, so one check covers them.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_FALSE(SaveJPEG(nullptr, 0, Path(dir, "none.jpg")));
}

TEST_F(SnapshotWriterTest, UnwritablePathFails) {
    // The parent folder does not exist, so the file cannot be opened; each saver must report that.
    std::string file = Path(dir, "no-such-folder/x.jpg");
    EXPECT_FALSE(SaveJPEG(recorded.data(), static_cast<uint32_t>(recorded.size()), file));
    EXPECT_FALSE(SaveJPEG2(recorded.data(), static_cast<uint32_t>(recorded.size()), file));
    EXPECT_FALSE(SaveJPEGWithExif(VideoFrame(recorded, kGpsValid, 1, 2, 3), file));
}

// A picture that did not reach the disk is no picture: none is left.
TEST_F(SnapshotWriterTest, WriteThatDoesNotReachTheDiskFailsAndLeavesNoFile) {
    std::string file = Path(dir, "cut.jpg");
    platform::StorageFaultPlan plan;
    plan.failFileFlush = 1;
    platform::SetStorageFaultPlan(plan);
    // EXPECT, not ASSERT: a failed ASSERT would leave the test before the fault plan is cleared,
    // and the fault would reach later tests.
    EXPECT_FALSE(SaveJPEG(recorded.data(), static_cast<uint32_t>(recorded.size()), file));
    platform::ClearStorageFaults();
    EXPECT_FALSE(std::filesystem::exists(file));
    // A full disk, as the device that is always full shows it.
    EXPECT_FALSE(SaveJPEG2(recorded.data(), static_cast<uint32_t>(recorded.size()), "/dev/full"));
}

TEST_F(SnapshotWriterTest, EncoderPictureIsWrittenUnchanged) {
    std::string file = Path(dir, "two.jpg");
    ASSERT_TRUE(SaveJPEG2(set.frames[0].data(), static_cast<uint32_t>(set.frames[0].size()), file));
    // Unlike SaveJPEG, SaveJPEG2 puts no header in front and drops nothing, since an encoder's
    // picture already has its tables.
    EXPECT_EQ(testsupport::ReadFile(file), set.frames[0]);
}

// One point and what two independent tools must read back. exiftool joins value and reference into
// a signed decimal; exiv2 shows degrees, minutes and hundredths of a second as stored.
struct GpsCase {
    double latitude, longitude, speed;
    const char* latRef;
    const char* lonRef;
    const char* exiftoolLat;  // exiftool -n prints the signed value back
    const char* exiftoolLon;
    const char* exiftoolSpeed;
    const char* exivLat;  // exiv2 -pa: the rationals as written
    const char* exivLon;
};

class GpsForm : public SnapshotWriterTest, public ::testing::WithParamInterface<GpsCase> {};

// Takes the first place where key occurs and returns the text after the next colon up to the line
// end, without leading spaces. A key that begins another tag's name needs trailing spaces to be
// told apart: "GPS Latitude  " does not match "GPS Latitude Ref". A missing key returns a text
// naming it, so the failed comparison explains itself.
std::string Field(const std::string& output, const std::string& key) {
    size_t at = output.find(key);
    if (at == std::string::npos) return "<missing " + key + ">";
    size_t colon = output.find(':', at);
    size_t end = output.find('\n', colon);
    std::string value = output.substr(colon + 1, end - colon - 1);
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

// The value column of `exiv2 -pv`: tag, group, name, type, count, value.
std::string ExivValue(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string tag, group, key, type, count;
        in >> tag >> group >> key >> type >> count;
        if (group != "GPSInfo" || key != name) continue;
        std::string value;
        // The value itself contains spaces, as in "33/1 30/1 0/100", so the rest of the line is
        // read instead of one word.
        std::getline(in >> std::ws, value);
        return value;
    }
    return "<missing " + name + ">";
}

TEST_P(GpsForm, ToolsReadBackWhatWasWritten) {
    const GpsCase& c = GetParam();
    std::string file = Path(dir, "gps.jpg");
    ASSERT_TRUE(SaveJPEGWithExif(VideoFrame(recorded, kGpsValid, c.latitude, c.longitude, c.speed), file));
    Bytes written = testsupport::ReadFile(file);
    // 622 is made up of start marker and APP0 (20), the APP1 segment with the GPS data (182) and
    // the Huffman tables (420). As in the plain form, the frame follows without its first 20
    // bytes.
    ASSERT_EQ(written.size(), 622 + recorded.size() - 20);
    // The APP1 marker is at 20 and 21, its big-endian length at 22 and 23. 0x00B4 is 180 counted
    // from offset 22, so the segment ends at 202, where the Huffman tables must begin.
    EXPECT_EQ(written[22], 0x00);
    EXPECT_EQ(written[23], 0xB4) << "APP1 length 180";
    EXPECT_EQ(0, std::memcmp(written.data() + 202, JpegFixedHeader() + kJpegDhtOffset, kJpegDhtSize));
    ExpectDjpegClean(file);
    ExpectNoExiftoolWarning(file);

    auto tool = testsupport::Run({"exiftool", "-n", "-GPS*", file});
    EXPECT_EQ(Field(tool.output, "GPS Latitude Ref"), c.latRef);
    EXPECT_EQ(Field(tool.output, "GPS Longitude Ref"), c.lonRef);
    EXPECT_EQ(Field(tool.output, "GPS Latitude  "), c.exiftoolLat);
    EXPECT_EQ(Field(tool.output, "GPS Longitude  "), c.exiftoolLon);
    EXPECT_EQ(Field(tool.output, "GPS Speed Ref"), "K");
    EXPECT_EQ(Field(tool.output, "GPS Speed  "), c.exiftoolSpeed);
    EXPECT_EQ(Field(tool.output, "GPS Version ID"), "2 2 0 0");

    auto exiv = testsupport::Run({"exiv2", "-pv", file});
    EXPECT_EQ(ExivValue(exiv.output, "GPSLatitude"), c.exivLat) << exiv.output;
    EXPECT_EQ(ExivValue(exiv.output, "GPSLongitude"), c.exivLon);
    auto pa = testsupport::Run({"exiv2", "-pa", file});
    EXPECT_EQ(pa.exitCode, 0) << pa.output;
    // The trailing space keeps GPSLatitude from being satisfied by GPSLatitudeRef, and likewise
    // for the others.
    for (const char* key : {"Exif.GPSInfo.GPSLatitudeRef", "Exif.GPSInfo.GPSLatitude ", "Exif.GPSInfo.GPSLongitude ",
                            "Exif.GPSInfo.GPSSpeedRef", "Exif.GPSInfo.GPSSpeed "})
        EXPECT_NE(pa.output.find(key), std::string::npos) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Points, GpsForm,
    ::testing::Values(
        GpsCase{-33.5, 151.25, 18.52, "S", "E", "-33.5", "151.25", "18.5", "33/1 30/1 0/100", "151/1 15/1 0/100"},
        GpsCase{22.541666666, -114.0125, 0.0, "N", "W", "22.5416666666667", "-114.0125", "0",
                "22/1 32/1 3000/100", "114/1 0/1 4500/100"},
        GpsCase{0.0, 0.0, 0.0, "S", "W", "0", "0", "0", "0/1 0/1 0/100", "0/1 0/1 0/100"},
        // 59.99999 minutes must not become 60 minutes.
        GpsCase{10.999999999, 20.0000001, 99.99, "N", "E", "11", "20", "99.9", "11/1 0/1 0/100",
                "20/1 0/1 0/100"}));

TEST_F(SnapshotWriterTest, GpsFormOfAnEncoderPictureKeepsItsTablesIntact) {
    // ffmpeg's picture starts with APP0 and a comment of another length
    // than the old library wrote; both are skipped by their lengths.
    Bytes original = set.frames[0];
    std::string file = Path(dir, "gps.jpg");
    ASSERT_TRUE(SaveJPEGWithExif(VideoFrame(original, kGpsValid, 1.5, 2.5, 3), file));
    // 38 is the start marker and APP0 (20) plus the comment (18). The rest of the picture, its own
    // tables included, follows the 622 bytes.
    EXPECT_EQ(testsupport::ReadFile(file).size(), 622 + original.size() - 38);
    ExpectDjpegClean(file);
    ExpectNoExiftoolWarning(file);
}

struct NameCase {
    const char* chosen;
    const char* expected;
};

// The search is case-sensitive and accepts ".jpg" anywhere but at the very start. So "x.jpg.old"
// stays as it is, while ".JPG" and a bare ".jpg" get the extension added.
TEST(SnapshotFileName, AppendsTheExtensionUnlessPresentAfterTheFirstCharacter) {
    for (NameCase c : {NameCase{"/a/shot", "/a/shot.jpg"}, NameCase{"/a/shot.jpg", "/a/shot.jpg"},
                       NameCase{"/a/shot.JPG", "/a/shot.JPG.jpg"}, NameCase{".jpg", ".jpg.jpg"},
                       NameCase{"x.jpg.old", "x.jpg.old"}})
        EXPECT_EQ(SnapshotFileName(c.chosen), c.expected) << c.chosen;
}

}  // namespace
