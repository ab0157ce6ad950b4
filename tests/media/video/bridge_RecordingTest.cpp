// Decoding a recording of the recorder simulator, against ffmpeg's decoding.

#include <gtest/gtest.h>

#include <algorithm>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "fixture_Decoded.h"
#include "media/video/MjpegDecoder.h"
#include "support/TestSupport.h"

using videotest::Bytes;

namespace {

// Width and height are those of the stored frame, not of one view: two views of 640x480 lie side
// by side in a frame of 1280x480.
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
    // Guards against a recording with next to no frames, for which the loop below would show
    // little.
    ASSERT_GT(rec.frames.size(), 10u);

    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    Bytes raw;
    std::string pixelFormat;
    for (const Bytes& frame : rec.frames) {
        std::vector<uint8_t> markers = videotest::SegmentMarkers(frame);
        // 0xC4 marks a Huffman table segment. The frames go to the decoder exactly as recorded, so
        // this confirms that the missing-table case is really the one tested.
        ASSERT_EQ(std::count(markers.begin(), markers.end(), 0xC4), 0) << "recorded frames carry no tables";
        const AVFrame* picture = decoder.Decode(frame.data(), frame.size());
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->width, c.width);
        ASSERT_EQ(picture->height, c.height);
        // The name left after the loop is that of the last frame, and the whole raw file is read
        // back in this one format.
        pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture->format));
        videotest::AppendPacked(*picture, raw);
    }
    testsupport::WriteFile(dir / "mine.yuv", raw);
    // The map option keeps other streams of the recording out of the list, which must hold one sum
    // for each video frame.
    auto theirs = videotest::FfmpegFrameMd5s({"-i", rec.file.string(), "-map", "0:v"}, pixelFormat);
    EXPECT_EQ(theirs.size(), rec.frames.size());
    EXPECT_EQ(videotest::RawFrameMd5s(dir / "mine.yuv", c.width, c.height, pixelFormat), theirs);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingDecode,
                         ::testing::Values(RecordingCase{1, "1280x720", 1280, 720},
                                           RecordingCase{2, "640x480", 1280, 480}));

}  // namespace
