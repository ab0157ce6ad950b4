/*
 * Makes the JPEG frames and recordings the video tests decode, by running ffmpeg and the recorder
 * simulator and reading back their files. A small walk over the JPEG segments serves both to strip
 * tables from ffmpeg's frames and to list the markers of recorded ones. Simulator frames are cut
 * out of the AVI by the offsets in its manifest. A failed command is reported as a test failure,
 * but the function still goes on and returns.
 */
#include "fixture_MjpegFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/TestSupport.h"

namespace videotest {

namespace fs = std::filesystem;

// The default Huffman option makes ffmpeg write the standard tables. Optimised ones would differ
// from picture to picture, and a frame stripped of them could not be decoded. A second call in the
// same directory overwrites the files.
FrameSet MakeMjpegFrames(const fs::path& dir, int width, int height, int count, const std::string& pixelFormat) {
    FrameSet set;
    set.pattern = dir / "frame%03d.jpg";
    std::string size = "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=30";
    testsupport::CommandResult r =
        testsupport::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", size, "-frames:v",
                          std::to_string(count), "-pix_fmt", pixelFormat, "-c:v", "mjpeg", "-huffman", "default",
                          "-q:v", "3", set.pattern.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // ffmpeg numbers its image files from 1, so the first frame is frame001.jpg.
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%03d.jpg", i);
        set.frames.push_back(testsupport::ReadFile(dir / name));
    }
    return set;
}

namespace {

// Visits each segment with its marker, start and full size, up to and including the scan. It
// starts at 2, after the start-of-image marker, and stops early where fewer than four bytes are
// left or the next byte isn't 0xFF.
template <typename Visit>
void ForEachSegment(const Bytes& jpeg, Visit visit) {
    size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        uint8_t marker = jpeg[i + 1];
        // The length is big-endian and counts its own two bytes but not the marker, so a segment
        // takes 2 + length bytes: 01 A2 is 418, and the next one starts 420 further on.
        size_t length = static_cast<size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3];
        // The coded picture data after the scan header has no length of its own, so the rest of
        // the file is passed as one piece and the walk ends.
        if (marker == 0xDA) {
            visit(marker, i, jpeg.size() - i, true);
            return;
        }
        visit(marker, i, 2 + length, false);
        i += 2 + length;
    }
}

}  // namespace

Bytes StripTablesAndComments(const Bytes& jpeg) {
    // The walk skips the two start-of-image bytes, so they are copied here. The input must hold at
    // least those two.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    ForEachSegment(jpeg, [&](uint8_t marker, size_t at, size_t size, bool) {
        // 0xC4 is a Huffman table and 0xFE a comment. Quantisation tables stay, as they depend on
        // the quality setting and no decoder could supply them.
        if (marker != 0xC4 && marker != 0xFE) out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + at + size);
    });
    return out;
}

std::vector<uint8_t> SegmentMarkers(const Bytes& jpeg) {
    std::vector<uint8_t> markers;
    ForEachSegment(jpeg, [&](uint8_t marker, size_t, size_t, bool) { markers.push_back(marker); });
    return markers;
}

}  // namespace videotest

namespace videotest {

SimulatorRecording MakeSimulatorRecording(const fs::path& dir, int views, const std::string& viewSize,
                                          int seconds) {
    SimulatorRecording rec;
    rec.file = dir / "rec.avi";
    fs::path manifest = dir / "rec.json";
    auto made = testsupport::Run({testsupport::RecorderSim().string(), "recording", rec.file.string(), "--form", "pc",
                                  "--views", std::to_string(views), "--size", viewSize, "--seconds",
                                  std::to_string(seconds), "--manifest", manifest.string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    // The manifest lists each chunk's header offset and data size.
    auto listed = testsupport::Run(
        {"python3", "-c",
         "import json,sys\n"
         "for c in json.load(open(sys.argv[1]))['chunks']:\n"
         "    if c['kind'] == '00db': print(c['offset'] + 8, c['size'])\n",
         manifest.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    Bytes avi = testsupport::ReadFile(rec.file);
    std::istringstream in(listed.output);
    size_t offset = 0, size = 0;
    while (in >> offset >> size) {
        // Checked before the iterators are formed, since they would point past the buffer. The
        // frames read so far are still returned.
        if (offset + size > avi.size()) {
            ADD_FAILURE() << "chunk past the end of the file";
            break;
        }
        rec.frames.emplace_back(avi.begin() + static_cast<long>(offset),
                                avi.begin() + static_cast<long>(offset + size));
    }
    return rec;
}

}  // namespace videotest

namespace videotest {

Bytes MakeRedBlueFrame(const fs::path& dir, int width, int height) {
    // Each half is width / 2 wide, so an odd width loses a column: 321 gives two halves of 160 and
    // a picture of 320.
    std::string half = std::to_string(width / 2) + "x" + std::to_string(height);
    fs::path file = dir / ("redblue" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
    auto r = testsupport::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-filter_complex",
                               "color=c=red:s=" + half + "[l];color=c=blue:s=" + half + "[r];[l][r]hstack",
                               "-frames:v", "1", "-pix_fmt", "yuvj422p", "-c:v", "mjpeg", "-huffman", "default",
                               file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return StripTablesAndComments(testsupport::ReadFile(file));
}

_frame_t VideoFrame(Bytes& bytes, uint32_t frameNumber, uint32_t gpsState) {
    _frame_t f{};
    // The frame borrows the buffer of bytes, which must outlive it and must not be resized
    // meanwhile.
    f.data = bytes.data();
    f.fsize = static_cast<uint32_t>(bytes.size());
    f.ftype = ft_mjpeg;
    f.frameNumber = frameNumber;
    f.gpsState = gpsState;
    return f;
}

// The bounds leave room for JPEG loss: 0xFE0000 still counts as Red, while a blend at the seam
// such as 0x800080 is Other. Bits above the low 24 are ignored.
Colour ColourOf(uint32_t rgb) {
    int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    if (r < 40 && g < 40 && b < 40) return Black;
    if (r > 200 && g < 60 && b < 60) return Red;
    if (b > 200 && r < 60 && g < 60) return Blue;
    return Other;
}

}  // namespace videotest
