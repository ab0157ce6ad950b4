// Crop, re-encode and scale through the bridge.

#include <gtest/gtest.h>

#include "fixture_MjpegFrames.h"
#include "media/video/FFCodec.h"
#include "media/video/PictureScaler.h"
#include "support/TestSupport.h"

using videotest::Bytes;

namespace {

// Gives each test an opened decoder and one 1280x480 frame, the size of two 640x480 views side by
// side. The frame is stored without its Huffman tables, so decoding it relies on the decoder
// having its own.
class FFCodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        set = videotest::MakeMjpegFrames(dir.path(), 1280, 480, 1, "yuvj420p");
        recorded = videotest::StripTablesAndComments(set.frames[0]);
        ASSERT_NE(codec.InitDecoder(FFCodecId::Mjpeg), nullptr);
        ASSERT_EQ(codec.OpenDecoder(), 0);
    }
    testsupport::TempDir dir;
    videotest::FrameSet set;
    Bytes recorded;
    FFCodec codec;
};

TEST_F(FFCodecTest, CropSharesThePlanesOfTheView) {
    const AVFrame* picture = codec.DecodeVideo(recorded.data(), static_cast<uint32_t>(recorded.size()));
    ASSERT_NE(picture, nullptr);
    // The plane addresses are noted before the crop, so the checks hold whether the view is a new
    // frame or the same one changed in place.
    const uint8_t* luma = picture->data[0];
    const uint8_t* chroma = picture->data[1];
    int lumaPitch = picture->linesize[0];
    // The arguments are top, left, width and height, so this is the right half of the picture.
    const AVFrame* view = codec.CropPicture(picture, 0, 640, 640, 480);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width, 640);
    EXPECT_EQ(view->height, 480);
    EXPECT_EQ(view->data[0], luma + 640);
    // In 4:2:0 the chroma planes are half as wide, so a left edge of 640 luma samples is 320 in
    // chroma.
    EXPECT_EQ(view->data[1], chroma + 320);
    // The pitch stays that of the full picture, since a row of the view is followed in memory by
    // the rest of the full row.
    EXPECT_EQ(view->linesize[0], lumaPitch);
}

TEST_F(FFCodecTest, CropOutsideThePictureIsRefused) {
    const AVFrame* picture = codec.DecodeVideo(recorded.data(), static_cast<uint32_t>(recorded.size()));
    ASSERT_NE(picture, nullptr);
    // Each call breaks one rule: 641 + 640 is one column past 1280, 1 + 480 is one row past 480,
    // then come a negative top whose height would fit, a width of zero, and no picture at all.
    EXPECT_EQ(codec.CropPicture(picture, 0, 641, 640, 480), nullptr);
    EXPECT_EQ(codec.CropPicture(picture, 1, 0, 640, 480), nullptr);
    EXPECT_EQ(codec.CropPicture(picture, -1, 0, 640, 100), nullptr);
    EXPECT_EQ(codec.CropPicture(picture, 0, 0, 0, 480), nullptr);
    EXPECT_EQ(codec.CropPicture(nullptr, 0, 0, 640, 480), nullptr);
}

TEST_F(FFCodecTest, EncodedViewIsAJpegOfTheViewSizeAndFormat) {
    const AVFrame* picture = codec.DecodeVideo(recorded.data(), static_cast<uint32_t>(recorded.size()));
    ASSERT_NE(picture, nullptr);
    const AVFrame* view = codec.CropPicture(picture, 0, 640, 640, 480);
    ASSERT_NE(view, nullptr);
    AVCodecContext* enc = codec.InitEncoder(FFCodecId::Mjpeg);
    ASSERT_NE(enc, nullptr);
    // Size, format and time base have to be set between InitEncoder and OpenEncoder.
    enc->width = 640;
    enc->height = 480;
    // The decoded frame is yuvj420p, yet ffprobe must report yuvj422p below, so the encoder's
    // format decides the result and not that of the view.
    enc->pix_fmt = AV_PIX_FMT_YUVJ422P;
    enc->time_base = AVRational{33333, 1000000};
    ASSERT_EQ(codec.OpenEncoder(), 0);

    Bytes out(921600);
    // The refusal comes first on purpose: the same encoder must still encode the view in the next
    // call.
    EXPECT_EQ(codec.EncodeVideo(view, out.data(), 100), -1) << "a result that does not fit is refused";
    int n = codec.EncodeVideo(view, out.data(), static_cast<int>(out.size()));
    ASSERT_GT(n, 0);
    out.resize(static_cast<size_t>(n));
    testsupport::WriteFile(dir / "view.jpg", out);
    auto probe = testsupport::Run({"ffprobe", "-v", "error", "-show_entries", "stream=width,height,pix_fmt", "-of",
                                   "csv=p=0", (dir / "view.jpg").string()});
    EXPECT_EQ(probe.output, "640,480,yuvj422p\n");
    // A second reader checks the file. Its output must be empty as well as its exit code 0,
    // because djpeg can warn about damaged data and still write a picture.
    auto djpeg = testsupport::Run({"djpeg", "-outfile", (dir / "view.ppm").string(), (dir / "view.jpg").string()});
    EXPECT_EQ(djpeg.exitCode, 0);
    EXPECT_EQ(djpeg.output, "");

    // A picture of another size than the encoder's is refused.
    EXPECT_EQ(codec.EncodeVideo(picture, out.data(), 921600), -1);
}

TEST_F(FFCodecTest, EncoderWithoutOpenRefuses) {
    const AVFrame* picture = codec.DecodeVideo(recorded.data(), static_cast<uint32_t>(recorded.size()));
    ASSERT_NE(picture, nullptr);
    Bytes out(1000);
    // Encoding is refused in two states: here with no encoder at all, and below after an encoder
    // was made but failed to open.
    EXPECT_EQ(codec.EncodeVideo(picture, out.data(), 1000), -1);
    ASSERT_NE(codec.InitEncoder(FFCodecId::Mjpeg), nullptr);
    EXPECT_EQ(codec.OpenEncoder(), -1) << "no size or format set";
    EXPECT_EQ(codec.EncodeVideo(picture, out.data(), 1000), -1);
}

TEST(PictureScaler, BicubicBgraMatchesFfmpegScaleFilter) {
    testsupport::TempDir dir;
    videotest::FrameSet set = videotest::MakeMjpegFrames(dir.path(), 1280, 720, 1, "yuvj422p");
    MjpegDecoder decoder;
    ASSERT_NE(decoder.Init(), nullptr);
    ASSERT_TRUE(decoder.Open());
    const AVFrame* picture = decoder.Decode(set.frames[0].data(), set.frames[0].size());
    ASSERT_NE(picture, nullptr);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Build(1280, 720, static_cast<AVPixelFormat>(picture->format), 640, 360, AV_PIX_FMT_BGRA));
    // This makes 2624 bytes a row, of which 2560 are pixels and 64 are padding.
    const int pitch = 640 * 4 + 64;  // a surface pitch wider than the row
    // The filler 0xEE makes a write into the padding visible.
    Bytes surface(static_cast<size_t>(pitch) * 360, 0xEE);
    ASSERT_TRUE(scaler.ScalePacked(*picture, surface.data(), pitch));
    Bytes mine;
    // The rows are gathered without their padding, because ffmpeg's rawvideo output has none and
    // the two are compared byte for byte.
    for (int y = 0; y < 360; ++y)
        mine.insert(mine.end(), surface.begin() + y * pitch, surface.begin() + y * pitch + 640 * 4);
    EXPECT_EQ(surface[640 * 4], 0xEE) << "nothing written past the row";

    // ffmpeg reads the same JPEG that was decoded above, with the same target size, filter and
    // pixel format, so decoding and scaling must both agree for the bytes to match.
    auto r = testsupport::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-threads", "1", "-filter_threads", "1",
                               "-i", (dir / "frame001.jpg").string(), "-vf",
                               "scale=640:360:flags=bicubic,format=bgra", "-f", "rawvideo",
                               (dir / "theirs.bgra").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(mine, testsupport::ReadFile(dir / "theirs.bgra"));

    // This is a plain struct copy that shares the planes of the decoder's picture, so it must not
    // be freed or unreferenced. Just its stated width is changed.
    AVFrame other = *picture;
    other.width = 640;
    EXPECT_FALSE(scaler.ScalePacked(other, surface.data(), pitch)) << "a picture of another size is refused";
}

}  // namespace
