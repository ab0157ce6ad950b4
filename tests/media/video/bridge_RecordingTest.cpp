// Decoding a recording of the recorder simulator, against ffmpeg's decoding.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "fixture_MjpegFrames.h"
#include "media/video/MjpegDecoder.h"
#include "support/TestSupport.h"

using videotest::Bytes;

namespace {

std::vector<std::string> Md5Column(const std::string& framemd5) {
    std::vector<std::string> sums;
    std::istringstream in(framemd5);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') sums.push_back(line.substr(line.rfind(',') + 2));
    return sums;
}

struct RecordingCase {
    int views;
    const char* viewSize;
    int width, height;
};

class RecordingDecode : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(RecordingDecode, EveryFrameEqualsFfmpegsDecode) {
    const RecordingCase& c = GetParam();
    testsupport::TempDir dir;
    videotest::SimulatorRecording rec = videotest::MakeSimulatorRecording(dir.path(), c.views, c.viewSize, 1);
    ASSERT_GT(rec.frames.size(), 10u);

    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    Bytes raw;
    std::string pixelFormat;
    for (const Bytes& frame : rec.frames) {
        std::vector<uint8_t> markers = videotest::SegmentMarkers(frame);
        ASSERT_EQ(std::count(markers.begin(), markers.end(), 0xC4), 0) << "recorded frames carry no tables";
        const AVFrame* picture = decoder.Decode(frame.data(), frame.size());
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->width, c.width);
        ASSERT_EQ(picture->height, c.height);
        auto format = static_cast<AVPixelFormat>(picture->format);
        pixelFormat = av_get_pix_fmt_name(format);
        int size = av_image_get_buffer_size(format, picture->width, picture->height, 1);
        size_t at = raw.size();
        raw.resize(at + static_cast<size_t>(size));
        av_image_copy_to_buffer(raw.data() + at, size, picture->data, picture->linesize, format, picture->width,
                                picture->height, 1);
    }
    testsupport::WriteFile(dir / "mine.yuv", raw);
    std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    auto theirs = testsupport::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-i", rec.file.string(), "-map",
                                    "0:v", "-pix_fmt", pixelFormat, "-f", "framemd5", "-"});
    auto mine = testsupport::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt",
                                  pixelFormat, "-s", size, "-i", (dir / "mine.yuv").string(), "-f", "framemd5", "-"});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.output;
    ASSERT_EQ(mine.exitCode, 0) << mine.output;
    EXPECT_EQ(Md5Column(theirs.output).size(), rec.frames.size());
    EXPECT_EQ(Md5Column(mine.output), Md5Column(theirs.output));
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingDecode,
                         ::testing::Values(RecordingCase{1, "1280x720", 1280, 720},
                                           RecordingCase{2, "640x480", 1280, 480}));

}  // namespace
