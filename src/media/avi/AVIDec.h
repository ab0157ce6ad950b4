#pragma once
// Reads a recorder AVI (a card slot or a PC file) through a FileIOInstance:
// header lists, the idx1 index, frames and one-second sound chunks with
// their timestamps, and seeks on one-second boundaries.

#include <cstdint>
#include <string>

#include "card/FileIOInstance.h"
#include "media/avi/MediaDecoderInstance.h"

struct AviReadState;

class AVIDec : public MediaDecoderInstance {
public:
    // The file object stays the caller's.
    explicit AVIDec(FileIOInstance* file);
    ~AVIDec() override;
    AVIDec(const AVIDec&) = delete;
    AVIDec& operator=(const AVIDec&) = delete;

    int Open(const std::string& path, bool fullParse) override;
    bool IsOpen() const override;
    void Close() override;
    const VideoFormatDesc* GetVideoFormat() const override;
    const AudioFormatDesc* GetAudioFormat() const override;
    const AviWaveFormat* GetWaveFormat() const override;
    MediaChunk* ReadNextChunk(MediaChunk** chunk) override;
    void FreeChunk(MediaChunk* chunk) override;
    VideoFrame* ReadVideoInto(VideoFrame* frame, int skip) override;
    VideoFrame* ReadVideo(VideoFrame** frame, int skip) override;
    int SkipVideo(int count) override;
    VideoFrame* ReadNextVideo(VideoFrame** frame) override;
    AudioBuffer* ReadAudioInto(AudioBuffer* buffer) override;
    AudioBuffer* ReadAudio(AudioBuffer** buffer) override;
    int SkipAudio() override;
    void ReleaseVideo(VideoFrame* frame) override;
    void ReleaseAudio(AudioBuffer* buffer) override;
    uint64_t GetFrameDuration() const override;
    uint32_t GetFrameRate() const override;
    uint32_t GetFrameCount() const override;
    int64_t SeekVideo(uint32_t frame) override;
    int64_t SeekFrame(uint32_t frame) override;
    uint64_t GetCurrentTime() const override;
    uint32_t GetCurrentFrame() const override;

    // Index entries of the first RIFF (0 without an index).
    uint32_t GetIndexCount() const;
    // Movie lists found: the first RIFF's and those of 'AVIX' RIFFs.
    uint32_t GetMovieListCount() const;

    enum class ChunkKind { kVideo, kAudio, kMedia };

private:
    struct Location;
    bool OpenRead(const std::string& path, bool fullParse);
    bool ParseFirstRiff();
    void FindContinuations();
    bool EntryInside(const AVIINDEX_ENTRY& e) const;
    bool FindNext(ChunkKind kind, uint64_t& position, uint32_t& cursor, Location& out);
    bool WalkNext(ChunkKind kind, uint64_t& position, Location& out);
    bool FindAudio(Location& out);
    bool FindVideo(int skip, Location& out);
    bool ReadAt(uint64_t position, void* buffer, size_t n);
    void FillFrame(VideoFrame* frame, const Location& at);

    AviReadState* m_state = nullptr;
    FileIOInstance* m_file;
};
