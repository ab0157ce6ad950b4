// The decoder bridge against ffmpeg's own decoding of the same frames.

#include <gtest/gtest.h>

#include <algorithm>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "fixture_Decoded.h"
#include "media/video/FFCodec.h"
#include "media/video/MjpegDecoder.h"
#include "support/TestSupport.h"


using videotest::Bytes;

namespace {

// The marker of a baseline JPEG frame header, the segment that holds the picture's height and
// width.
constexpr uint8_t kSof0[] = {0xFF, 0xC0};

struct DecodeCase {
    int width, height;
    const char* pixelFormat;
};

class DecodeMatchesFfmpeg : public ::testing::TestWithParam<DecodeCase> {};

// Our side decodes the frames without tables and ffmpeg the files that still have them, so equal
// sums show that the decoder's own tables are the right ones.
TEST_P(DecodeMatchesFfmpeg, FramesWithoutTablesDecodeLikeFfmpegWithTables) {
    const DecodeCase& c = GetParam();
    testsupport::TempDir dir;
    videotest::FrameSet set = videotest::MakeMjpegFrames(dir.path(), c.width, c.height, 4, c.pixelFormat);
    ASSERT_EQ(set.frames.size(), 4u);

    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    Bytes raw;
    for (const Bytes& frame : set.frames) {
        Bytes recorded = videotest::StripTablesAndComments(frame);
        // If nothing had been stripped, the decoder would use the frame's own tables and the test
        // would prove nothing.
        ASSERT_LT(recorded.size(), frame.size());
        const AVFrame* picture = decoder.Decode(recorded.data(), recorded.size());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        // The raw file is later read in the case's format, so a picture in another layout must be
        // caught here and not as a wrong sum.
        EXPECT_STREQ(av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture->format)), c.pixelFormat);
        // The planes are copied out before the next Decode, so nothing here depends on how long a
        // returned picture stays valid.
        videotest::AppendPacked(*picture, raw);
    }
    testsupport::WriteFile(dir / "mine.yuv", raw);
    auto theirs = videotest::FfmpegFrameMd5s({"-i", set.pattern.string()}, c.pixelFormat);
    // Without this count two empty lists, as from a failed ffmpeg run, would compare as equal.
    EXPECT_EQ(theirs.size(), 4u);
    EXPECT_EQ(videotest::RawFrameMd5s(dir / "mine.yuv", c.width, c.height, c.pixelFormat), theirs);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DecodeMatchesFfmpeg,
                         ::testing::Values(DecodeCase{1280, 720, "yuvj422p"}, DecodeCase{1280, 480, "yuvj420p"},
                                           DecodeCase{640, 480, "yuvj422p"}));

// One decoder takes the whole row of bad inputs, so an error that stayed behind in it would spoil
// the good frame at the end.
TEST(MjpegDecoder, BadInputGivesNoPictureAndDecodingGoesOn) {
    testsupport::TempDir dir;
    videotest::FrameSet set = videotest::MakeMjpegFrames(dir.path(), 320, 240, 1);
    Bytes good = videotest::StripTablesAndComments(set.frames[0]);

    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.Decode(nullptr, 0), nullptr);
    EXPECT_EQ(decoder.Decode(good.data(), 0), nullptr);
    Bytes noise(5000);
    // The pattern is the same on every run. It starts with 7 and 138, so it lacks the FF D8 that
    // opens a JPEG.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
    EXPECT_EQ(decoder.Decode(noise.data(), noise.size()), nullptr);
    // The first 100 bytes open like a real frame but must still give no picture.
    Bytes headerOnly(good.begin(), good.begin() + 100);
    EXPECT_EQ(decoder.Decode(headerOnly.data(), headerOnly.size()), nullptr);
    // A frame cut short still decodes (its tail is grey) or is refused, but
    // the next whole frame decodes.
    Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    decoder.Decode(cut.data(), cut.size());
    const AVFrame* picture = decoder.Decode(good.data(), good.size());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 320);
}

TEST(MjpegDecoder, OversizedPicturesAreRefused) {
    testsupport::TempDir dir;
    // Just above the decoder's pixel limit, and a hostile header claiming
    // 16000 x 16000.
    videotest::FrameSet big = videotest::MakeMjpegFrames(dir.path(), 4160, 2304, 1);
    // This writes over the big picture's file in the same directory, which does no harm since the
    // frames were already read into memory.
    Bytes hostile = videotest::StripTablesAndComments(videotest::MakeMjpegFrames(dir.path(), 64, 64, 1).frames[0]);
    auto sof = std::search(hostile.begin(), hostile.end(), std::begin(kSof0), std::end(kSof0));
    ASSERT_NE(sof, hostile.end());
    // Two bytes of marker, two of length and one of precision make 5. The next four bytes are
    // height and width, two bytes each with the high byte first.
    size_t at = static_cast<size_t>(sof - hostile.begin()) + 5;  // after length and precision
    // Even places get 0x3E and odd ones 0x80, and 0x3E80 is 16000, so both height and width claim
    // that size.
    for (size_t i = 0; i < 4; ++i) hostile[at + i] = i % 2 ? 0x80 : 0x3E;

    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.Decode(big.frames[0].data(), big.frames[0].size()), nullptr);
    EXPECT_EQ(decoder.Decode(hostile.data(), hostile.size()), nullptr);
}

TEST(MjpegDecoder, EachSideIsLimited) {
    testsupport::TempDir dir;
    struct Case {
        int width, height;
        bool shown;
    };
    // The thin pictures show that each side has its own limit: 4112x16 has just 65792 pixels and
    // is still refused. The sides 4096 and 2304 are the largest accepted here, and 16 more is
    // refused on either.
    const Case cases[] = {
        {64, 16384, false}, {16384, 64, false}, {4112, 16, false}, {16, 2320, false},
        {4096, 16, true},   {16, 2304, true},
    };
    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    for (const Case& c : cases) {
        const Bytes frame = videotest::MakeMjpegFrames(dir.path(), c.width, c.height, 1).frames[0];
        const AVFrame* picture = decoder.Decode(frame.data(), frame.size());
        EXPECT_EQ(picture != nullptr, c.shown) << c.width << "x" << c.height;
        if (picture) {
            EXPECT_EQ(picture->width, c.width);
        }
    }
}

// Neither Init nor Open was called. Decode must then return null and not touch a decoder that
// isn't there.
TEST(MjpegDecoder, UnopenedDecoderDecodesNothing) {
    MjpegDecoder decoder;
    uint8_t byte = 0xFF;
    EXPECT_EQ(decoder.Decode(&byte, 1), nullptr);
}

}  // namespace
