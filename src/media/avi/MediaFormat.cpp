/*
 * Looks up sample and pixel sizes by format id and allocates the records that carry media data. A
 * frame and its data are separate allocations, freed through the frame's release pointer. A sound
 * buffer and its data share one block, freed by FreeAudioBuffer.
 */
#include "media/avi/MediaFormat.h"

#include <cstdlib>
#include <new>

int VideoBitsPerPixel(int32_t id) {
    static const int kBits[kVideoFormatCount] = {0, 8, 8, 16, 16, 16, 16, 24, 32, 24,
                                                 32, 16, 32, 16, 16, 12, 0, 0, 16};
    return id >= 0 && id < kVideoFormatCount ? kBits[id] : 0;
}

int AudioChannels(int32_t id) {
    static const int kChannels[kAudioFormatCount] = {0, 1, 2, 1, 2, 1, 2, 0};
    return id >= 0 && id < kAudioFormatCount ? kChannels[id] : 0;
}

int AudioBitsPerSample(int32_t id) {
    static const int kBits[kAudioFormatCount] = {0, 8, 8, 16, 16, 16, 16, 0};
    return id >= 0 && id < kAudioFormatCount ? kBits[id] : 0;
}

static void ReleaseVideoFrame(VideoFrame* frame) {
    std::free(frame->data);
    delete frame;
}

VideoFrame* NewVideoFrame(uint32_t capacity) {
    VideoFrame* frame = new (std::nothrow) VideoFrame;
    if (!frame) return nullptr;
    // calloc may return null for zero bytes, which would pass for a failed allocation, so at least
    // one is requested.
    frame->data = static_cast<uint8_t*>(std::calloc(capacity ? capacity : 1, 1));
    if (!frame->data) {
        delete frame;
        return nullptr;
    }
    frame->capacity = capacity;
    frame->release = &ReleaseVideoFrame;
    return frame;
}

AudioBuffer* NewAudioBuffer(uint32_t capacity) {
    void* memory = std::calloc(sizeof(AudioBuffer) + size_t(capacity), 1);
    if (!memory) return nullptr;
    AudioBuffer* buffer = new (memory) AudioBuffer;
    buffer->data = static_cast<uint8_t*>(memory) + sizeof(AudioBuffer);
    buffer->capacity = capacity;
    return buffer;
}

void FreeAudioBuffer(AudioBuffer* buffer) {
    if (!buffer) return;
    // Placement new built the record in calloc memory, so it is destroyed by hand and freed, not
    // deleted.
    buffer->~AudioBuffer();
    std::free(buffer);
}
