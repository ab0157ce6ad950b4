#pragma once
// The playback engine: a pair of decoders that playing and preloading
// alternate between, a play list, a scope (one file or the list), an
// optional range of the list, a speed and a state. Three threads of its
// own play: the playback loop (GinThread<PlayCtrl>), the preloader
// (GinThread<int>) and the reader (GinThread<char>). Frames, sound chunks
// and events leave through three operations of the derived class.
//
// A derived class must call CloseAll() in its own destructor, so that no
// thread calls its sinks after it is gone.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "card/EventMutex.h"
#include "card/GinThread.h"
#include "media/avi/MediaDecoderInstance.h"
#include "media/playback/ListFileInfo.h"
#include "media/playback/PlayCtrlThreads.h"
#include "platform/base/Clock.h"
#include "platform/base/Event.h"

enum PlayState { kPlayNoFile = 0, kPlayPlaying = 1, kPlayPaused = 2, kPlayStanding = 3 };

enum PlayEvent {
    kEventOpened = 1,        // data: the decoder
    kEventClosed = 2,
    kEventLoopStarted = 3,
    kEventPaused = 4,
    kEventStopped = 5,
    kEventEnd = 6,
    kEventSeek = 7,          // data: int*, the frame reached
    kEventLength = 8,        // data: int*, the frame count (0: entry cannot be played)
    kEventSwitching = 9,
    kEventIndex = 10,        // data: int*, the new current index
    kEventSpeed = 13,        // data: int*, the new speed index
};

class PlayCtrl : public GinThread<PlayCtrl>, public GinThread<int>, public GinThread<char> {
public:
    static constexpr int kLoopBuffered = 3;
    static constexpr uint32_t kVideoRingBytes = 104857600;
    static constexpr uint32_t kAudioRingBytes = 2646000;
    static constexpr uint32_t kVideoMargin = 2359296;  // the largest frame read into the ring
    static constexpr uint32_t kAudioMargin = 88200;    // the largest chunk read into the ring
    static constexpr uint32_t kVideoEntries = 1500;
    static constexpr uint32_t kVideoQueueFull = 300;  // entries a full queue holds, times the queue scale
    static constexpr uint32_t kAudioEntries = 50;

    explicit PlayCtrl(platform::Clock& clock = platform::SystemClock());
    ~PlayCtrl() override;

    // False when the rings could not be allocated; nothing can be opened then.
    bool IsReady() const { return m_videoRing && m_audioRing && m_videoQueue && m_audioQueue; }

    int SetDecoders(MediaDecoderInstance* decoder0, MediaDecoderInstance* decoder1);
    int SetFileList(const std::vector<ListFileInfo>& paths);
    void ClearFileList();
    int OpenSingleFile(const std::string& path);
    int PlayIndex(int index);
    int OpenFile(const std::string& path);
    int CloseFile();
    int CloseAll();
    int Play();
    int Pause();
    int Stop();
    int Seek(int frame);
    void SetSpeed(int index);
    int GetSpeed() const { return m_speed.load(); }
    int GetLoopMode() const { return m_loopMode; }
    int SetPlayRange(int first, int last);

    int GetState() const { return m_state.load(); }
    int GetScope() const { return m_scope.load(); }
    int GetCurrentIndex() const { return m_current.load(); }
    bool RangeOn() const { return m_rangeOn.load(); }
    MediaDecoderInstance* ActiveDecoder() const { return m_active.load(); }
    // How far into the video ring frames were ever written: the part of it
    // that is in memory.
    uint32_t VideoRingHighWater() const { return m_videoRingHigh.load(); }

protected:
    // 0 when the frame was taken.
    virtual int OnVideoFrame(VideoFrame* frame) = 0;
    // 0 when taken, -1 when refused; *queuedMs: the sound the renderer holds.
    virtual int OnAudioFrame(AudioBuffer* buffer, int* queuedMs) = 0;
    virtual int OnEvent(int code, void* data) = 0;

    void Run(PlayCtrl*) override;  // the playback thread
    void Run(int*) override;       // the preloader
    void Run(char*) override;      // the reader

private:
    // Loop and reader.
    void ProcessBufferMode();
    void ReaderRun();
    void PreloadRun();
    int PushVideoEntry(const VideoFrame& entry, int* dropped);
    int PushAudioEntry(const AudioBuffer& entry);
    VideoFrame* PopVideoEntries(VideoFrame* buffer, int n);
    AudioBuffer* PopAudioEntry(AudioBuffer* buffer);
    void ResetQueues();
    uint32_t VideoCount();
    uint32_t AudioCount();
    bool QueuesEmpty();
    bool RefillFlag();
    void WaitQueuesEmpty();
    void StartPreloader();
    bool WaitRingSpace(std::atomic<uint8_t*>& readCursor, uint8_t* ringStart, uint32_t margin);
    uint8_t* VideoWrapPoint(uint32_t largestFrame) const;
    bool NextListIndex(int current, int* next) const;

    // Commands.
    bool NothingOpen() const;
    void SettleLoop();
    int SeekStopped(int frame);
    void ShowNextFrame();
    int SendEvent(int code, int value);
    uint64_t TickNs();
    // Starts a thread of this engine and returns once it stands on the
    // clock, so virtual time cannot run ahead of a thread not yet counted.
    template <class T>
    void StartThread(GinThread<T>& thread, std::atomic<bool>& onClock) {
        onClock.store(false);
        WakeOf(static_cast<T*>(nullptr)).Reset();
        if (!thread.Start()) return;
        while (!onClock.load() && thread.IsAlive()) std::this_thread::yield();
    }
    // Stops a thread of this engine and waits for it, off the clock. Its
    // sleeps end at once, so the wait is only for the work in hand.
    template <class T>
    void StopThread(GinThread<T>& thread) {
        // Woken while this thread still holds the clock, so that virtual
        // time cannot run the sleep out first.
        WakeOf(static_cast<T*>(nullptr)).Set();
        ClockReleaseScope release(m_clock);
        thread.Stop();
    }
    // The event that ends the sleeps of the loop, the preloader or the reader.
    platform::Event& WakeOf(PlayCtrl*) { return m_loopWake; }
    platform::Event& WakeOf(int*) { return m_preloadWake; }
    platform::Event& WakeOf(char*) { return m_readerWake; }
    // Sleeps on the clock until the time has passed (true) or the thread
    // is asked to stop (false).
    bool Nap(platform::Event& wake, uint32_t ms) { return !m_clock.WaitFor(wake, ms); }

    platform::Clock& m_clock;
    std::atomic<bool> m_loopOnClock{false}, m_preloaderOnClock{false}, m_readerOnClock{false};
    platform::Event m_loopWake{true, false}, m_preloadWake{true, false}, m_readerWake{true, false};

    std::atomic<MediaDecoderInstance*> m_active{nullptr};
    std::atomic<MediaDecoderInstance*> m_reader{nullptr};
    MediaDecoderInstance* m_pair[2] = {nullptr, nullptr};
    std::atomic<int> m_pairIndex[2] = {0, 0};
    std::atomic<int> m_slot{0};
    std::atomic<int> m_scope{1};
    int m_loopMode = kLoopBuffered;
    std::atomic<int> m_state{kPlayNoFile};
    std::atomic<bool> m_rangeOn{false};
    std::vector<ListFileInfo> m_list;
    std::atomic<int> m_current{0};
    std::atomic<int> m_rangeFirst{0}, m_rangeLast{0};
    std::atomic<int> m_speedChanged{0};
    std::atomic<int> m_speed{4};
    std::atomic<int> m_seekPending{0};
    std::atomic<int> m_seekTarget{0};

    std::atomic<int> m_preload{-1};
    std::atomic<int> m_switch{0};
    std::atomic<int> m_readerStatus{0};
    int m_dropped = 0;
    EventMutex m_audioLock, m_videoLock, m_switchLock;
    std::unique_ptr<VideoFrame[]> m_videoQueue;
    std::unique_ptr<AudioBuffer[]> m_audioQueue;
    uint32_t m_audioCount = 0, m_videoCount = 0;
    uint32_t m_audioRead = 0, m_audioWrite = 0, m_videoRead = 0, m_videoWrite = 0;
    std::unique_ptr<uint8_t[]> m_videoRing;
    std::unique_ptr<uint8_t[]> m_audioRing;
    std::atomic<uint8_t*> m_videoWriteCur{nullptr}, m_audioWriteCur{nullptr};
    std::atomic<uint8_t*> m_videoReadCur{nullptr}, m_audioReadCur{nullptr};
    std::atomic<uint32_t> m_videoRingHigh{0};
    bool m_refill = true;

    // The playback clock: clock = TickNs() - m_clockBase.
    int64_t m_clockBase = 0;
    VideoFrame m_lastTaken{};  // the last video entry taken from the queue
};
