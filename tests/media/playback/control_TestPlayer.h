#pragma once
// A playback engine whose sinks record what they get, on a virtual clock,
// with a renderer stand-in that plays each taken chunk for one second.

#include <atomic>
#include <mutex>
#include <vector>

#include "control_FakeDecoder.h"
#include "media/playback/PlayCtrl.h"
#include "platform/base/VirtualClock.h"

struct ShownFrame {
    uint32_t frameNumber;
    std::string path;  // of a made-up recording
    uint64_t atMs;
    uint32_t size;
    uint8_t head[2];  // the first bytes of the frame
    bool uniform;     // every byte equals the first (as the fake decoder writes them)
};

struct SeenEvent {
    int code;
    int value;  // the int the event points at, or -1
};

class TestPlayer : public PlayCtrl {
public:
    // Plays made-up recordings on its own fake decoders, or real ones on the caller's.
    explicit TestPlayer(platform::VirtualClock& clock) : TestPlayer(clock, &decoders[0], &decoders[1]) {}
    TestPlayer(platform::VirtualClock& clock, MediaDecoderInstance* decoder0, MediaDecoderInstance* decoder1)
        : PlayCtrl(clock), m_clock(clock) {
        SetDecoders(decoder0, decoder1);
    }
    ~TestPlayer() override { CloseAll(); }

    std::vector<ShownFrame> Frames();
    std::vector<SeenEvent> Events();
    std::vector<uint64_t> ChunkTimes();
    std::vector<uint32_t> ChunkSizes();
    bool HasEvent(int code);
    // Waits (in real time, bounded) until the playback thread has ended.
    bool WaitLoopEnded();

    FakeDecoder decoders[2];
    // Made worse for the tests: sound the renderer claims once on top of
    // what it holds, and virtual time each shown frame costs.
    std::atomic<int> extraHeldOnceMs{0};
    std::atomic<uint32_t> showCostMs{0};

protected:
    int OnVideoFrame(VideoFrame* frame) override;
    int OnAudioFrame(AudioBuffer* buffer, int* queuedMs) override;
    int OnEvent(int code, void* data) override;

private:
    platform::VirtualClock& m_clock;
    std::mutex m_mutex;
    std::vector<ShownFrame> m_frames;
    std::vector<SeenEvent> m_events;
    std::vector<uint64_t> m_chunks;
    std::vector<uint32_t> m_chunkSizes;
    uint64_t m_soundEndMs = 0;
};
