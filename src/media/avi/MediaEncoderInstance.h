#pragma once
// What the backup job writes an AVI file through.

#include <cstdint>
#include <string>

#include "media/avi/MediaFormat.h"

class MediaEncoderInstance {
public:
    virtual ~MediaEncoderInstance() = default;

    // An open writer is closed first. A null video or sound descriptor (or
    // id 0) leaves that stream out. 0 on success, 1 on failure.
    virtual int Open(const std::string& path, const VideoFormatDesc* video, const VideoCodecInfo* codec,
                     uint32_t framesPerSecond, const AudioFormatDesc* audio) = 0;
    // 0, or -1 when the chunk could not be written whole.
    virtual int WriteVideo(const VideoFrame* frame) = 0;
    virtual int WriteAudio(const AudioBuffer* buffer) = 0;
    // Writes the index, or completes the last 'AVIX' RIFF. 0 or -1.
    virtual int Finish() = 0;
    // Rewrites the headers and closes the file.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};
