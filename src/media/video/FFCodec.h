#pragma once
// A small MJPEG decoder-plus-encoder: decodes a recorded frame, crops a view
// out of it and encodes that view as a JPEG picture.

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "media/video/MjpegDecoder.h"
#include "media/video/PictureScaler.h"

enum class FFCodecId { Mjpeg };

class FFCodec {
public:
    FFCodec();
    ~FFCodec();
    FFCodec(const FFCodec&) = delete;
    FFCodec& operator=(const FFCodec&) = delete;

    // Closes an open decoder and allocates a new context for the caller's
    // settings; null on failure.
    AVCodecContext* InitDecoder(FFCodecId id);
    int OpenDecoder();  // 0 or -1
    // Decodes one whole frame; the picture or null.
    const AVFrame* DecodeVideo(const uint8_t* data, uint32_t size);
    // A view of width x height at (left, top) of the picture, sharing its
    // planes; null when the rectangle does not lie inside the picture.
    const AVFrame* CropPicture(const AVFrame* picture, int top, int left, int width, int height);

    AVCodecContext* InitEncoder(FFCodecId id);
    int OpenEncoder();  // 0 or -1
    // Encodes one picture of the encoder's size (any pixel format: it is
    // converted to the encoder's) as an intra picture. The byte
    // count, or -1 on failure or when the result does not fit the buffer.
    int EncodeVideo(const AVFrame* picture, uint8_t* buffer, int capacity);

    void CloseDecoder();
    void CloseEncoder();

private:
    // Decoder half.
    MjpegDecoder m_decoder;
    AVFrame* m_cropPicture = nullptr;
    // Encoder half.
    AVCodecContext* m_encContext = nullptr;
    AVFrame* m_encPicture = nullptr;
    AVPacket* m_encPacket = nullptr;
    PictureScaler m_converter;
    int64_t m_encodedCount = 0;
    bool m_encOpened = false;
};
