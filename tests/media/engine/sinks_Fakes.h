/*
 * Stands in for the controller and the sound output, so a test can see what the media player
 * passes on. The owner lends real queues as staging memory and records messages and frames; the
 * renderer records formats, chunks and stops. Tests set the public fields to choose the answers
 * and read the records afterwards.
 */
#pragma once
// An owner and a sound output that record what the media player hands them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "media/engine/XHCtrl.h"
#include "media/playback/MediaPlayCtrl.h"

namespace sinkstest {

// The frame's data pointer leads into the staging area, which is written again after a wrap, so
// the bytes are copied at the time of display.
struct Shown {
    _frame_t frame;
    std::vector<uint8_t> bytes;
};

class FakeOwner : public MediaPlayCtrlOwner {
public:
    FakeOwner() {
        m_video.Init(XHCtrl::kVideoQueueBytes, XHCtrl::kQueueFrameSizeLimit, 1);
        m_audio.Init(XHCtrl::kAudioQueueBytes, XHCtrl::kQueueFrameSizeLimit, 1);
    }
    void PostNotify(uint32_t message, intptr_t value) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted.emplace_back(message, value);
    }
    // The recorded number is the payload's address. Keeping the payload itself stops that address
    // from being freed and used again.
    void PostNotifyOwned(uint32_t message, std::shared_ptr<void> payload) override {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted.emplace_back(message, reinterpret_cast<intptr_t>(payload.get()));
        m_payloads.push_back(std::move(payload));
    }
    int HoldFlag() const override { return hold; }
    int SpeedLabelIndex() const override { return label; }
    // Channel 0 alone has a queue; other channels get null.
    CVBuffer2* VideoQueue(int channel) const override { return channel == 0 ? &m_video : nullptr; }
    CABuffer2* AudioQueue(int channel) const override { return channel == 0 ? &m_audio : nullptr; }
    int DisplayFrame(int channel, const _frame_t& frame) override {
        EXPECT_EQ(channel, 0);
        shown.push_back({frame, std::vector<uint8_t>(frame.data, frame.data + frame.fsize)});
        return 0;
    }
    void ForgetFrame(int channel) override {
        EXPECT_EQ(channel, 0);
        ++forgets;
    }
    uint8_t* VideoArea() const { return m_video.GetData(); }
    uint8_t* AudioArea() const { return m_audio.GetData(); }
    // The playback thread posts while the test reads: both go through the lock.
    std::vector<std::pair<uint32_t, intptr_t>> Posted() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_posted;
    }
    // Clears the messages but keeps the payloads alive.
    void ClearPosted() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted.clear();
    }

    std::vector<Shown> shown;
    int forgets = 0;
    int hold = 0;
    int label = 1;

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<uint32_t, intptr_t>> m_posted;
    std::vector<std::shared_ptr<void>> m_payloads;
    // Mutable because the const getters hand out writable pointers to the queues.
    mutable CVBuffer2 m_video;
    mutable CABuffer2 m_audio;
};

struct Format {
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits;
    bool operator==(const Format&) const = default;
};

class FakeRenderer : public MediaPlayCtrlRenderer {
public:
    bool Create() override { return ++creates, true; }
    bool SetFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) override {
        formats.push_back({tag, channels, rate, bits});
        return true;
    }
    int Process(const _frame_t& frame, int* queuedMs) override {
        // Copies the frame record but not its bytes, so a test must compare the data before the
        // staging area is overwritten.
        chunks.push_back(frame);
        if (queuedMs) *queuedMs = queued;
        return result;
    }
    void Stop() override { ++stops; }

    // A test changes result to make the renderer fail; queued is the fill level reported back to
    // the player.
    int creates = 0, stops = 0, result = 0, queued = 250;
    std::vector<Format> formats;
    std::vector<_frame_t> chunks;
};

}  // namespace sinkstest
