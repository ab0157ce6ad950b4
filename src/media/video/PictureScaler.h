#pragma once
// A bicubic scaler and pixel-format converter for decoded pictures.

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

class PictureScaler {
public:
    PictureScaler() = default;
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // Builds the scaler anew; false when the formats or sizes are not usable.
    bool Build(int srcWidth, int srcHeight, AVPixelFormat srcFormat, int dstWidth, int dstHeight,
               AVPixelFormat dstFormat);
    void Free();
    bool IsBuilt() const { return m_context != nullptr; }
    int SourceWidth() const { return m_srcWidth; }
    int SourceHeight() const { return m_srcHeight; }
    AVPixelFormat SourceFormat() const { return m_srcFormat; }

    // Scales every row of a picture of the built source size and format into
    // destination planes of the built size. False when the picture differs.
    bool Scale(const AVFrame& picture, uint8_t* const planes[], const int pitches[]);
    // The same into one packed plane (bgra, rgb565le).
    bool ScalePacked(const AVFrame& picture, uint8_t* pixels, int pitch);

private:
    SwsContext* m_context = nullptr;
    int m_srcWidth = 0, m_srcHeight = 0, m_dstWidth = 0, m_dstHeight = 0;
    AVPixelFormat m_srcFormat = AV_PIX_FMT_NONE;
};
