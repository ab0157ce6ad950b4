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
    // A level above 0 decodes at 1/2^level of the size in each direction
    // (FFmpeg's lowres); it holds until the context is made anew.
    bool Open(int reducedLevel = 0);
    void Close();
    bool IsOpen() const { return m_opened; }

    // Decodes one complete frame. Returns the decoded picture (owned by the
    // decoder, valid until the next call) or null when none came out or it
    // is larger than the limits above.
    const AVFrame* Decode(const uint8_t* data, size_t size);

    int ReducedLevel() const { return m_level; }
    // The size of the last frame as recorded, whatever the level decoded.
    int FullWidth() const { return m_fullWidth; }
    int FullHeight() const { return m_fullHeight; }

private:
    AVCodecContext* m_context = nullptr;
    AVFrame* m_picture = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<uint8_t> m_input;  // the frame plus FFmpeg's zeroed padding
    bool m_opened = false;
    int m_level = 0;
    int m_fullWidth = 0, m_fullHeight = 0;
};
