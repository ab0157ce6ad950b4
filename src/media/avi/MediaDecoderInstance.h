#pragma once
// What the playback engine and the card jobs read a recording through.
// Operations on a closed decoder return null, 0 or -1 and do nothing else.

#include <cstdint>
#include <string>

#include "media/avi/AviFormat.h"
#include "media/avi/MediaFormat.h"

class MediaDecoderInstance {
public:
    virtual ~MediaDecoderInstance() = default;

    // 0 on success, 1 on failure. Without full parse only the RIFF header
    // is checked (enough to read the side data).
    virtual int Open(const std::string& path, bool fullParse) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual const VideoFormatDesc* GetVideoFormat() const = 0;
    virtual const AudioFormatDesc* GetAudioFormat() const = 0;
    virtual const AviWaveFormat* GetWaveFormat() const = 0;
    // The next video or sound chunk in file order; makes *chunk on first use.
    virtual MediaChunk* ReadNextChunk(MediaChunk** chunk) = 0;
    virtual void FreeChunk(MediaChunk* chunk) = 0;
    // Reads the frame `skip` frames ahead into a frame that has a buffer;
    // a chunk larger than the buffer is refused.
    virtual VideoFrame* ReadVideoInto(VideoFrame* frame, int skip) = 0;
    // The same, making *frame on first use and enlarging it as needed.
    virtual VideoFrame* ReadVideo(VideoFrame** frame, int skip) = 0;
    // 0, or -1 when the frames ran out first.
    virtual int SkipVideo(int count) = 0;
    virtual VideoFrame* ReadNextVideo(VideoFrame** frame) = 0;
    // The next one-second sound chunk into a buffer that keeps its size.
    virtual AudioBuffer* ReadAudioInto(AudioBuffer* buffer) = 0;
    virtual AudioBuffer* ReadAudio(AudioBuffer** buffer) = 0;
    virtual int SkipAudio() = 0;
    virtual void ReleaseVideo(VideoFrame* frame) = 0;
    virtual void ReleaseAudio(AudioBuffer* buffer) = 0;
    virtual uint64_t GetFrameDuration() const = 0;  // ns per frame
    virtual uint32_t GetFrameRate() const = 0;
    virtual uint32_t GetFrameCount() const = 0;
    // Positions video and sound on the one-second group holding `frame`;
    // the frame reached, or -1 without an index.
    virtual int64_t SeekVideo(uint32_t frame) = 0;
    virtual int64_t SeekFrame(uint32_t frame) = 0;
    virtual uint64_t GetCurrentTime() const = 0;  // ns
    virtual uint32_t GetCurrentFrame() const = 0;
};
