// Recorded MJPEG frames through the video output's decoder and scaler.
#include <vector>

#include "media/video/MjpegDecoder.h"
#include "media/video/PictureScaler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MjpegDecoder decoder;
    // The decoder outlives the call, so it is opened only when it is not open yet; a failure here
    // stops the run instead of passing for a rejected input.
    if (!decoder.IsOpen() && (!decoder.Init() || !decoder.Open())) __builtin_trap();
    const AVFrame* picture = decoder.Decode(data, size);
    if (!picture) return 0;
    // A picture beyond the decoder's own limits is a finding.
    if (picture->width > MjpegDecoder::kMaxWidth || picture->height > MjpegDecoder::kMaxHeight) __builtin_trap();
    constexpr int kWidth = 64, kHeight = 36;
    // Built anew because picture size and format can differ between inputs.
    PictureScaler scaler;
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    if (scaler.Build(picture->width, picture->height, static_cast<AVPixelFormat>(picture->format), kWidth, kHeight,
                     AV_PIX_FMT_BGRA))
        scaler.ScalePacked(*picture, pixels.data(), kWidth * 4);
    return 0;
}
