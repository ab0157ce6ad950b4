#pragma once
// Format descriptors and the frame, sound and chunk records that the AVI
// reader hands out and the AVI writer takes.

#include <cstdint>

class MediaDecoderInstance;

// Video format ids.
enum VideoFormatId : int32_t {
    kVideoNone = 0,
    kVideoRgb15Le = 3,
    kVideoBgr24 = 7,
    kVideoMjpeg = 16,
    kVideoJpeg = 17,
    kVideoFormatCount = 19,
};
// Sound format ids.
enum AudioFormatId : int32_t {
    kAudioNone = 0,
    kAudioU8Mono = 1,
    kAudioU8Stereo = 2,
    kAudioS16Mono = 3,
    kAudioS16Stereo = 4,
    kAudioFormatCount = 8,
};

struct VideoFormatDesc {
    int32_t id = kVideoNone;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerLine = 0;
};

struct AudioFormatDesc {
    int32_t id = kAudioNone;
    int32_t rate = 0;
};

// Bits per pixel of a video format id; 0 for compressed or unknown ids.
int VideoBitsPerPixel(int32_t id);
// Channels and bits per sample of a sound format id; 0 for unknown ids.
int AudioChannels(int32_t id);
int AudioBitsPerSample(int32_t id);

struct VideoFrame {
    VideoFormatDesc format;
    uint32_t size = 0;      // bytes of data
    uint8_t* data = nullptr;
    uint32_t capacity = 0;  // bytes the data buffer holds
    uint32_t listIndex = 0;
    MediaDecoderInstance* decoder = nullptr;
    uint64_t timestamp = 0;  // ns
    uint32_t frameNumber = 0;
    int refCount = 1;
    void (*release)(VideoFrame*) = nullptr;
};

// Makes a frame with a zeroed buffer of capacity bytes (null when memory
// cannot be had); its release routine frees both.
VideoFrame* NewVideoFrame(uint32_t capacity);

struct AudioBuffer {
    AudioFormatDesc format;
    uint32_t size = 0;
    uint8_t* data = nullptr;  // follows the record in the same allocation
    uint32_t capacity = 0;
    uint32_t listIndex = 0;
    MediaDecoderInstance* decoder = nullptr;
    uint64_t timestamp = 0;  // ns
};

// An audio buffer of capacity bytes (null when memory cannot be had); free
// it with FreeAudioBuffer.
AudioBuffer* NewAudioBuffer(uint32_t capacity);
void FreeAudioBuffer(AudioBuffer* buffer);

struct MediaChunk {
    uint32_t fourcc = 0;
    uint32_t size = 0;
    uint8_t* data = nullptr;
    uint32_t capacity = 0;
};

// The stream handler, compression and bytes-per-pixel factor the writer
// puts in the video stream headers.
struct VideoCodecInfo {
    uint32_t fccHandler = 0;
    uint32_t compression = 0;
    uint32_t bytesPerPixel = 3;
};
