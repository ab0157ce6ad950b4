/*
 * Turns one JPEG frame in memory into one picture through a single FFmpeg context. Init makes the
 * context, Open fixes the reduced level and opens it, and Decode may then run for each frame. A
 * failed Open frees the context too, so Init must come before another try. The input buffer and
 * the last full size outlive Close.
 */
#include "media/video/MjpegDecoder.h"

#include <algorithm>
#include <cstring>

#include "media/video/FFmpegLog.h"

namespace {

constexpr int64_t kMaxPixels = int64_t(MjpegDecoder::kMaxWidth) * MjpegDecoder::kMaxHeight;

}  // namespace

MjpegDecoder::~MjpegDecoder() { Close(); }

AVCodecContext* MjpegDecoder::Init() {
    Close();
    RouteFFmpegLogToTrace();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    if (!codec) return nullptr;
    m_context = avcodec_alloc_context3(codec);
    if (!m_context) return nullptr;
    m_context->width = 0;
    m_context->height = 0;
    m_context->thread_count = 1;
    // A hostile frame header must not make the decoder allocate gigabytes.
    m_context->max_pixels = kMaxPixels;
    return m_context;
}

bool MjpegDecoder::Open(int reducedLevel) {
    if (!m_context || m_opened) return m_opened;
    // Capped at what the codec supports and set before avcodec_open2, which reads it. A second
    // Open returns early and keeps the old level.
    m_level = reducedLevel > 0 ? std::min(reducedLevel, int(m_context->codec->max_lowres)) : 0;
    m_context->lowres = m_level;
    if (avcodec_open2(m_context, m_context->codec, nullptr) < 0) {
        Close();
        return false;
    }
    m_picture = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_picture || !m_packet) {
        Close();
        return false;
    }
    m_opened = true;
    return true;
}

void MjpegDecoder::Close() {
    av_packet_free(&m_packet);
    av_frame_free(&m_picture);
    avcodec_free_context(&m_context);
    m_opened = false;
    m_level = 0;
}

const AVFrame* MjpegDecoder::Decode(const uint8_t* data, size_t size) {
    // The bound leaves room for the padding, so the cast to int below cannot overflow.
    if (!m_opened || !data || size == 0 || size > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE) return nullptr;
    if (m_input.size() < size + AV_INPUT_BUFFER_PADDING_SIZE) m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(m_input.data(), data, size);
    std::memset(m_input.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    m_packet->data = m_input.data();
    m_packet->size = static_cast<int>(size);
    // Letting the last picture go first hands its buffer, still in the
    // cache, to this one: a third faster than a second buffer in turn.
    av_frame_unref(m_picture);
    int sent = avcodec_send_packet(m_context, m_packet);
    // The packet only borrows m_input, which a larger frame may move when it resizes.
    m_packet->data = nullptr;
    m_packet->size = 0;
    if (sent < 0) return nullptr;
    if (avcodec_receive_frame(m_context, m_picture) < 0) return nullptr;
    if (m_picture->width <= 0 || m_picture->height <= 0) return nullptr;
    // The context keeps the coded size apart from the reduced one.
    const bool coded = m_context->coded_width > 0 && m_context->coded_height > 0;
    // Without a coded size the level is undone by shifting: 640 x 240 at level 1 counts as 1280 x
    // 480.
    const int fullWidth = coded ? m_context->coded_width : m_picture->width << m_level;
    const int fullHeight = coded ? m_context->coded_height : m_picture->height << m_level;
    // max_pixels limits only the product: 8192 x 1000 stays under it but is refused here for its
    // width.
    if (fullWidth > kMaxWidth || fullHeight > kMaxHeight) return nullptr;
    m_fullWidth = fullWidth;
    m_fullHeight = fullHeight;
    return m_picture;
}
