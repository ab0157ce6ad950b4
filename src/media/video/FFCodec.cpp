/*
 * Wraps an MJPEG decoder, a cropping view on decoded pictures and an MJPEG encoder with its own
 * pixel conversion. The decoder and encoder sides are independent, and each runs Init, Open, use,
 * Close. Between InitEncoder and OpenEncoder the caller sets size, pixel format and quality on the
 * returned context, since opening sizes the encoder's picture from it. Returned contexts and
 * cropped pictures stay owned here.
 */
#include "media/video/FFCodec.h"

#include <cstring>

#include "media/video/FFmpegLog.h"

FFCodec::FFCodec() : m_cropPicture(av_frame_alloc()) {}

FFCodec::~FFCodec() {
    CloseEncoder();
    CloseDecoder();
    av_frame_free(&m_cropPicture);
}

// The codec id is ignored here and in InitEncoder: both sides are set up for MJPEG.
AVCodecContext* FFCodec::InitDecoder(FFCodecId) {
    CloseDecoder();
    return m_decoder.Init();
}

int FFCodec::OpenDecoder() { return m_decoder.Open() ? 0 : -1; }

const AVFrame* FFCodec::DecodeVideo(const uint8_t* data, uint32_t size) { return m_decoder.Decode(data, size); }

// Gives a view on the source's pixels, not a copy: a new reference with moved plane pointers. It
// holds until the next CropPicture or CloseDecoder.
const AVFrame* FFCodec::CropPicture(const AVFrame* picture, int top, int left, int width, int height) {
    // Comparing with the difference avoids overflow in left + width. For a 1920 wide picture, left
    // 960 and width 960 pass, as 960 is not above 1920 - 960, and crop_right becomes 0.
    if (!picture || !m_cropPicture || top < 0 || left < 0 || width <= 0 || height <= 0 ||
        left > picture->width - width || top > picture->height - height)
        return nullptr;
    av_frame_unref(m_cropPicture);
    if (av_frame_ref(m_cropPicture, picture) < 0) return nullptr;
    m_cropPicture->crop_left = static_cast<size_t>(left);
    m_cropPicture->crop_top = static_cast<size_t>(top);
    m_cropPicture->crop_right = static_cast<size_t>(picture->width - left - width);
    m_cropPicture->crop_bottom = static_cast<size_t>(picture->height - top - height);
    // Unaligned: the view starts exactly at (left, top), as far as the
    // chroma subsampling allows.
    if (av_frame_apply_cropping(m_cropPicture, AV_FRAME_CROP_UNALIGNED) < 0 || m_cropPicture->width != width ||
        m_cropPicture->height != height) {
        av_frame_unref(m_cropPicture);
        return nullptr;
    }
    return m_cropPicture;
}

AVCodecContext* FFCodec::InitEncoder(FFCodecId) {
    CloseEncoder();
    RouteFFmpegLogToTrace();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) return nullptr;
    m_encContext = avcodec_alloc_context3(codec);
    return m_encContext;
}

// Opening twice is harmless. Any failure closes the encoder completely, so InitEncoder has to come
// first again.
int FFCodec::OpenEncoder() {
    if (!m_encContext) return -1;
    if (m_encOpened) return 0;
    if (avcodec_open2(m_encContext, m_encContext->codec, nullptr) < 0) {
        CloseEncoder();
        return -1;
    }
    m_encPicture = av_frame_alloc();
    m_encPacket = av_packet_alloc();
    if (!m_encPicture || !m_encPacket) {
        CloseEncoder();
        return -1;
    }
    m_encPicture->format = m_encContext->pix_fmt;
    m_encPicture->width = m_encContext->width;
    m_encPicture->height = m_encContext->height;
    if (av_frame_get_buffer(m_encPicture, 0) < 0) {
        CloseEncoder();
        return -1;
    }
    // Set last, so EncodeVideo never meets a half-built encoder.
    m_encOpened = true;
    return 0;
}

int FFCodec::EncodeVideo(const AVFrame* picture, uint8_t* buffer, int capacity) {
    if (!m_encOpened || !picture || !buffer || capacity <= 0) return -1;
    if (picture->width != m_encContext->width || picture->height != m_encContext->height) return -1;
    // The encoder may still hold a reference to the previous picture's buffer; this gives a
    // private one before new pixels are written.
    if (av_frame_make_writable(m_encPicture) < 0) return -1;
    // The target side is fixed while the encoder is open, so only a change of source size or
    // format needs a new converter.
    if (!m_converter.IsBuilt() || m_converter.SourceWidth() != picture->width ||
        m_converter.SourceHeight() != picture->height || m_converter.SourceFormat() != picture->format) {
        if (!m_converter.Build(picture->width, picture->height, static_cast<AVPixelFormat>(picture->format),
                               m_encContext->width, m_encContext->height, m_encContext->pix_fmt))
            return -1;
    }
    if (!m_converter.Scale(*picture, m_encPicture->data, m_encPicture->linesize)) return -1;
    m_encPicture->pict_type = AV_PICTURE_TYPE_I;
    // The first picture is at time 0; the encoder refuses a repeated time.
    m_encPicture->pts = m_encodedCount++;
    m_encPicture->quality = m_encContext->global_quality;

    if (avcodec_send_frame(m_encContext, m_encPicture) < 0) return -1;
    av_packet_unref(m_encPacket);
    int result = -1;
    // A JPEG larger than capacity is dropped whole: buffer stays untouched and the result is -1.
    if (avcodec_receive_packet(m_encContext, m_encPacket) == 0 && m_encPacket->size <= capacity) {
        std::memcpy(buffer, m_encPacket->data, static_cast<size_t>(m_encPacket->size));
        result = m_encPacket->size;
    }
    av_packet_unref(m_encPacket);
    return result;
}

void FFCodec::CloseDecoder() {
    if (m_cropPicture) av_frame_unref(m_cropPicture);
    m_decoder.Close();
}

// Works in any state, as the FFmpeg free calls accept null and null the pointers. The count
// restarts so that a new encoder begins at time 0.
void FFCodec::CloseEncoder() {
    m_converter.Free();
    av_packet_free(&m_encPacket);
    av_frame_free(&m_encPicture);
    avcodec_free_context(&m_encContext);
    m_encOpened = false;
    m_encodedCount = 0;
}
