#pragma once
// Writes an AVI file of MJPEG frames and PCM sound through a FileIOInstance,
// continuing in OpenDML 'AVIX' RIFFs once a RIFF's movie data pass a limit.

#include <cstdint>
#include <string>

#include "card/FileIOInstance.h"
#include "media/avi/AviFormat.h"
#include "media/avi/MediaEncoderInstance.h"

struct AviWriteState;

class AVIEnc : public MediaEncoderInstance {
public:
    // The file object stays the caller's.
    explicit AVIEnc(FileIOInstance* file);
    ~AVIEnc() override;
    AVIEnc(const AVIEnc&) = delete;
    AVIEnc& operator=(const AVIEnc&) = delete;

    int Open(const std::string& path, const VideoFormatDesc* video, const VideoCodecInfo* codec,
             uint32_t framesPerSecond, const AudioFormatDesc* audio) override;
    int WriteVideo(const VideoFrame* frame) override;
    int WriteAudio(const AudioBuffer* buffer) override;
    int Finish() override;
    void Close() override;
    // Close, telling whether the headers and every buffered byte reached the disk.
    bool CloseChecked();
    bool IsOpen() const override;

    // Shows the previous frame once more: an index entry in the first RIFF,
    // the frame written again inside an 'AVIX' RIFF (which has no index).
    // A file that continues in 'AVIX' RIFFs has no index at all, so the
    // first RIFF's repeats are then dropped from the frame counts.
    // 0, or -1 without a previous frame or when the write failed.
    int RepeatVideoFrame();

    // Movie bytes of a RIFF after which the next frame starts an 'AVIX'
    // RIFF; applies to writers opened afterwards.
    void SetRiffLimit(uint64_t bytes) { m_riffLimit = bytes; }

private:
    bool OpenWrite(const std::string& path, const VideoFormatDesc* video, const VideoCodecInfo* codec,
                   uint32_t fps, const AudioFormatDesc* audio);
    bool WriteAll(const void* data, size_t n);
    bool WriteZeros(size_t n);
    int WriteFrameChunk(const uint8_t* data, uint32_t size);
    bool NextRiff(bool finishing);
    bool RewriteHeaders();

    AviWriteState* m_state = nullptr;
    FileIOInstance* m_file;
    uint64_t m_riffLimit = kAviRiffLimit;
};
