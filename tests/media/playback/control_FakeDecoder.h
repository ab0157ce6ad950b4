/*
 * Implements the decoder interface in memory, so a test picks length, rate and frame size through
 * the path alone. A successful Open has to come first: until then, and again after Close, the
 * video and audio format getters return null and the frame reads refuse. Raw chunk reads and
 * ReadAudio deliver nothing; sound comes only through ReadAudioInto.
 */
#pragma once
// A decoder of made-up recordings, named by their path:
// "mjpeg:SECONDS[:FPS[:FRAME_BYTES]]" plays, "bad" cannot be opened, "raw:SECONDS" is
// not MJPEG, "empty" opens with no frames.

#include <string>
#include <vector>

#include "media/avi/MediaDecoderInstance.h"

class FakeDecoder : public MediaDecoderInstance {
public:
    static constexpr uint32_t kFrameBytes = 64;
    // One chunk stands for one second of sound: ReadAudioInto stamps successive chunks 1000000000
    // ns apart and refuses a buffer smaller than this.
    static constexpr uint32_t kChunkBytes = 4044;

    int Open(const std::string& path, bool fullParse) override;
    bool IsOpen() const override { return m_open; }
    // Positions, path and framesRead survive closing; the next successful Open rewinds the
    // positions but keeps framesRead.
    void Close() override { m_open = false; }
    const VideoFormatDesc* GetVideoFormat() const override { return m_open ? &m_video : nullptr; }
    const AudioFormatDesc* GetAudioFormat() const override { return m_open ? &m_audio : nullptr; }
    const AviWaveFormat* GetWaveFormat() const override { return nullptr; }
    MediaChunk* ReadNextChunk(MediaChunk**) override { return nullptr; }
    void FreeChunk(MediaChunk*) override {}
    VideoFrame* ReadVideoInto(VideoFrame* frame, int skip) override;
    VideoFrame* ReadVideo(VideoFrame** frame, int skip) override;
    int SkipVideo(int count) override;
    VideoFrame* ReadNextVideo(VideoFrame** frame) override { return ReadVideo(frame, 0); }
    AudioBuffer* ReadAudioInto(AudioBuffer* buffer) override;
    AudioBuffer* ReadAudio(AudioBuffer**) override { return nullptr; }
    int SkipAudio() override;
    void ReleaseVideo(VideoFrame* frame) override;
    void ReleaseAudio(AudioBuffer*) override {}
    // Whole nanoseconds, rounded down: 30 fps gives 33333333, so frame 30 is stamped 999999990,
    // just under a second. Open replaces a rate of 0 with 30, which keeps the division valid.
    uint64_t GetFrameDuration() const override { return m_open ? 1000000000ull / m_fps : 0; }
    uint32_t GetFrameRate() const override { return m_open ? m_fps : 0; }
    uint32_t GetFrameCount() const override { return m_open ? m_frames : 0; }
    int64_t SeekVideo(uint32_t frame) override;
    int64_t SeekFrame(uint32_t frame) override { return SeekVideo(frame); }
    uint64_t GetCurrentTime() const override { return uint64_t(m_next) * GetFrameDuration(); }
    uint32_t GetCurrentFrame() const override { return m_next; }

    std::string path;
    // Frame numbers the reader's reads returned, in order (read them once
    // the reader has ended).
    std::vector<uint32_t> framesRead;

private:
    bool Fill(VideoFrame* frame);

    bool m_open = false;
    VideoFormatDesc m_video;
    AudioFormatDesc m_audio;
    uint32_t m_fps = 30, m_frameBytes = kFrameBytes, m_frames = 0, m_seconds = 0, m_next = 0, m_nextChunk = 0;
};
