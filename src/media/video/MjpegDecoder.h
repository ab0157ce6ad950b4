#pragma once
// One MJPEG decoder context: one whole frame in, one picture out. A single
// decoder thread, so a picture comes out for the packet that went in.

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

class MjpegDecoder {
public:
    // Two views of 1920 x 1080 side by side fit, with room to spare; a
    // picture beyond either side is refused, so no surface grows past it.
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 2304;

    MjpegDecoder() = default;
    ~MjpegDecoder();
    MjpegDecoder(const MjpegDecoder&) = delete;
    MjpegDecoder& operator=(const MjpegDecoder&) = delete;

    // Allocates the context (size taken from the stream), without opening it.
    AVCodecContext* Init();
    // Opens an initialised context and allocates the picture and packet.
    bool Open();
    void Close();
    bool IsOpen() const { return m_opened; }

    // Decodes one complete frame. Returns the decoded picture (owned by the
    // decoder, valid until the next call) or null when none came out or it
    // is larger than the limits above.
    const AVFrame* Decode(const uint8_t* data, size_t size);

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_picture = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<uint8_t> m_input;  // the frame plus FFmpeg's zeroed padding
    bool m_opened = false;
};
