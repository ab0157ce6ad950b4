/*
 * Keeps one libswscale context together with the source size and format it was built for, and
 * refuses pictures that differ from them. Build frees the old context first, so after a failed
 * Build nothing is built and Scale returns false.
 */
#include "media/video/PictureScaler.h"

#include "media/video/FFmpegLog.h"

PictureScaler::~PictureScaler() { Free(); }

bool PictureScaler::Build(int srcWidth, int srcHeight, AVPixelFormat srcFormat, int dstWidth, int dstHeight,
                          AVPixelFormat dstFormat) {
    Free();
    RouteFFmpegLogToTrace();
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return false;
    m_context = sws_getContext(srcWidth, srcHeight, srcFormat, dstWidth, dstHeight, dstFormat, SWS_BICUBIC,
                               nullptr, nullptr, nullptr);
    if (!m_context) return false;
    m_srcWidth = srcWidth;
    m_srcHeight = srcHeight;
    m_dstWidth = dstWidth;
    m_dstHeight = dstHeight;
    m_srcFormat = srcFormat;
    return true;
}

void PictureScaler::Free() {
    sws_freeContext(m_context);
    m_context = nullptr;
    m_srcWidth = m_srcHeight = m_dstWidth = m_dstHeight = 0;
    m_srcFormat = AV_PIX_FMT_NONE;
}

bool PictureScaler::Scale(const AVFrame& picture, uint8_t* const planes[], const int pitches[]) {
    // sws_scale reads rows by the sizes in the context, so a smaller picture would be read past
    // its end. The destination cannot be checked; its size is the caller's duty.
    if (!m_context || picture.width != m_srcWidth || picture.height != m_srcHeight ||
        picture.format != m_srcFormat)
        return false;
    return sws_scale(m_context, picture.data, picture.linesize, 0, picture.height, planes, pitches) ==
           m_dstHeight;
}

bool PictureScaler::ScalePacked(const AVFrame& picture, uint8_t* pixels, int pitch) {
    // libswscale takes up to four planes, so the unused entries are given as null.
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    int pitches[4] = {pitch, 0, 0, 0};
    return Scale(picture, planes, pitches);
}
