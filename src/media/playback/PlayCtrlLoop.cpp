// The playback loop: takes frames and sound chunks from the queues, paces
// them against the clock scaled by the speed, keeps the clock on the sound,
// drops late frames and hands everything to the sinks.

#include <algorithm>
#include <cstdlib>

#include "media/playback/PlayCtrl.h"
#include "media/playback/PlaySpeed.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TracePlay, "playctrl")

namespace {
constexpr int kMaxDriftMs = 300;
constexpr int kFirstAudioMarginMs = 500;
constexpr uint32_t kReaderStartPollMs = 10;
constexpr uint32_t kReaderSettleMs = 200;

int64_t Scaled(uint64_t ns, double f) { return int64_t(double(ns) * f); }
}  // namespace

// Everything is timed against m_clockBase, the tick at which timestamp 0 would have been due. An
// entry is due when the ticks since then reach its timestamp times the factor: at factor 0.5 a
// frame stamped 10 s is due 5 s after the base. V and A stay set while a frame or chunk is refused
// or early, so the next pass offers the same one again instead of taking another.
void PlayCtrl::ProcessBufferMode() {
    int s = m_speed.load();
    VideoFrame* V = nullptr;
    AudioBuffer* A = nullptr;
    AudioBuffer audio{};
    m_lastTaken = VideoFrame{};
    int n = 0;
    bool firstAudioDone = false, audioHold = false, starved = false;

    TracePlay("ProcessBufferMode() Start , file index %d .. \n", m_current.load());
    OnEvent(kEventLoopStarted, nullptr);
    m_switch.store(0);

restart:
    m_reader.store(m_active.load());
    // Cleared before the thread starts: cleared later, it could wipe out the reader's final 2 and
    // leave the loop below polling.
    m_readerStatus.store(0);
    StartThread<char>(*this, m_readerOnClock);
    while (m_readerStatus.load() == 0 && Nap(m_loopWake, kReaderStartPollMs)) {
    }
    Nap(m_loopWake, kReaderSettleMs);
    A = nullptr;
    n = 0;
    V = PopVideoEntries(&m_lastTaken, 0);

fileStart:
    {
        const uint64_t D = m_active.load()->GetFrameDuration();
        const uint64_t Dms = D / 1000000u;
        const uint32_t frameCount = m_active.load()->GetFrameCount();
        const uint32_t frameRate = m_active.load()->GetFrameRate();
        starved = false;
        if (V) {
            OnVideoFrame(V);
            // Makes this frame due at this instant: stamped 4 s at factor 0.5, it puts the base 2
            // s back. A switch to the next file comes through here too, so its timestamps get a
            // base of their own.
            m_clockBase = int64_t(TickNs()) - Scaled(V->timestamp, SpeedFactor(s));
            V = nullptr;
        }

        while (m_readerStatus.load() == 1 && !GinThread<PlayCtrl>::StopRequested() &&
               m_state.load() == kPlayPlaying) {
            double f = SpeedFactor(s);
            // Seek.
            if (m_seekPending.load()) {
                TracePlay("PlayCtrl::ProcessBufferMode() Seek to %d \n", m_seekTarget.load());
                // The reader uses the same decoder, so it has to end before the position moves;
                // its next run empties the queues of frames from the old place.
                StopThread<char>(*this);
                int64_t reached = m_active.load()->SeekVideo(uint32_t(std::max(0, m_seekTarget.load())));
                m_seekTarget.store(reached < 0 ? 0 : int(reached));
                SendEvent(kEventSeek, m_seekTarget.load());
                m_seekPending.store(0);
                goto restart;
            }
            // Speed.
            if (m_speedChanged.load()) {
                m_speedChanged.store(0);
                s = m_speed.load();
                f = SpeedFactor(s);
                V = PopVideoEntries(&m_lastTaken, n);
                // Timestamps scale differently from now on, so the base moves with them. Kept as
                // it was, going from factor 1 to 0.5 at 10 s would make the frame due at 5 s on a
                // clock reading 10 s.
                m_clockBase = int64_t(TickNs()) - Scaled(m_lastTaken.timestamp, f);
                m_seekTarget.store(int(m_lastTaken.frameNumber));
                SendEvent(kEventSpeed, s);
                // The reader takes sound only at normal speed, so what is queued now has no chunks
                // to go with it.
                if (s == kNormalSpeed) {
                    // Reading restarts from here, with sound.
                    StopThread<char>(*this);
                    int64_t reached = m_active.load()->SeekVideo(m_lastTaken.frameNumber);
                    m_seekTarget.store(reached < 0 ? 0 : int(reached));
                    goto restart;
                }
            }
            // Take.
            if (!A) A = PopAudioEntry(&audio);
            // n is the lateness found on an earlier pass: that many entries are passed over to
            // reach the one returned.
            if (!V) V = PopVideoEntries(&m_lastTaken, n);
            if (!A && !V) m_clock.SleepMs(0);
            // File switch: the reader has moved on to the preloaded file.
            if (V && V->frameNumber == 0) {
                if (m_switch.load() == 0 && m_reader.load() != m_active.load()) {
                    OnEvent(kEventSwitching, nullptr);
                    m_active.load()->Close();
                    OnEvent(kEventClosed, nullptr);
                    const int other = 1 - m_slot.load();
                    m_current.store(m_pairIndex[other].load());
                    // The reader holds this lock during its reads, so the handlers of these events
                    // do not run in the middle of one.
                    m_switchLock.Lock();
                    m_active.store(m_reader.load());
                    m_slot.store(other);
                    OnEvent(kEventOpened, m_active.load());
                    SendEvent(kEventLength, int(m_active.load()->GetFrameCount()));
                    SendEvent(kEventIndex, m_current.load());
                    m_switchLock.Unlock();
                    // Set last, since it lets the reader start the preloader, which closes and
                    // reopens the slot opposite m_slot; before the slot is flipped that would be
                    // the file now starting.
                    m_switch.store(1);
                    firstAudioDone = false;
                    goto fileStart;
                }
                if (m_reader.load() == m_active.load())
                    m_clockBase = int64_t(TickNs()) - Scaled(V->timestamp, f);
            }
            // Sound.
            if (A) {
                const int64_t clock = int64_t(TickNs()) - m_clockBase;
                const int64_t due = Scaled(A->timestamp, f);
                // Timestamps of two files cannot be compared, so a chunk is timed only when it
                // comes from the file of the last frame taken.
                if (A->decoder == m_lastTaken.decoder) {
                    const int64_t diff = due - clock;
                    const int64_t delayMs = diff / int64_t(f * 1000000.0);
                    if (diff >= int64_t(2.5e9 * f)) {
                        // not yet: stays pending
                    } else if (audioHold && clock < due) {
                        // refused before and not yet due
                    } else if (s != kNormalSpeed) {
                        A = nullptr;
                        audioHold = false;
                    } else {
                        int held = 0;
                        if (OnAudioFrame(A, &held) == 0) {
                            // held is the latency reported for the sound, delayMs the time left
                            // until the chunk is due. With 400 held and 350 left the sound comes
                            // 50 ms late, so the base moves 50 ms on, the clock reads less and the
                            // video waits for it.
                            const int64_t drift = int64_t(held) - delayMs;
                            m_clockBase += drift * 1000000;
                            if (std::llabs(drift) > kMaxDriftMs) {
                                m_seekTarget.store(int(m_lastTaken.frameNumber));
                                m_seekPending.store(1);
                                TracePlay("Audio drift ~~~~~~~~ %d , latency %d , a_delay %d , sync a/v \n",
                                          int(drift), held, int(delayMs));
                            }
                            A = nullptr;
                            audioHold = false;
                        } else {
                            if (clock > due) A = nullptr;
                            audioHold = true;
                        }
                    }
                } else if (!firstAudioDone) {
                    // The next file's first chunk while this file's video still plays.
                    int held = 0;
                    if (OnAudioFrame(A, &held) == 0) {
                        const int64_t left = int64_t(frameCount - std::min(frameCount, m_lastTaken.frameNumber)) *
                                             int64_t(D) / 1000000;
                        const char* how = held > left - kFirstAudioMarginMs ? "ok" : "wait";
                        TracePlay("MyAudio first audio %s, latency %d ,video time left %d , tf %u , vf %u \n", how,
                                  held, int(left), frameCount, m_lastTaken.frameNumber);
                        // Handed over once: queueing it again at the switch
                        // would play that second twice.
                        A = nullptr;
                        firstAudioDone = true;
                    }
                }
            }
            // Video timing.
            if (V) {
                const int64_t clock = int64_t(TickNs()) - m_clockBase;
                const int64_t late = Scaled(V->timestamp, f) - clock;
                if (late < 0) {
                    const int64_t frameNs = int64_t(double(D) * f);
                    // Whole frames late: 100 ms behind at 40 ms a frame and factor 1 gives 2.
                    n = frameNs > 0 ? int(-late / frameNs) : 0;
                    // Tested before the cap below, which would hide a long gap. At 25 frames a
                    // second and factor 1 it takes 13 or more frames, about half a second, to seek
                    // instead of catching up.
                    if (starved && V->frameNumber > 1 && n > double(frameRate / 2) / f) {
                        m_seekTarget.store(int(m_lastTaken.frameNumber));
                        m_seekPending.store(1);
                        TracePlay("PlayCtrl::ProcessBufferMode - drop == %d after No Video Sync \n", n);
                    }
                    // At most 1 at the slow speeds, 2 at normal and 6 at the fastest, so catching
                    // up is spread over several passes.
                    n = std::min(n, 1 - int(-1.0 / f));
                } else {
                    n = 0;
                }
                starved = false;
                const int64_t waitMs = late / 1000000;
                // Half the time left: 40 ms early sleeps 20. A refused frame then comes round
                // again for half the rest, with seek, speed and sound looked at in between.
                if (waitMs > 1) Nap(m_loopWake, uint32_t(waitMs / 2));
            }
            // Show.
            if (V) {
                if (OnVideoFrame(V) == 0) V = nullptr;
            } else {
                TracePlay("PlayCtrl::ProcessBufferMode - No Video DATA \n");
                Nap(m_loopWake, uint32_t(double(Dms) * f));
                starved = true;
            }
        }
    }

    if (GinThread<PlayCtrl>::StopRequested() && m_state.load() == kPlayPaused) {
        StopThread<char>(*this);
        // The reader has read ahead; going back to the last frame taken lets playing resume there.
        m_active.load()->SeekVideo(m_lastTaken.frameNumber);
    }
    StopThread<char>(*this);
    m_readerStatus.store(0);
    switch (m_state.load()) {
    case kPlayPlaying:
        m_state.store(kPlayStanding);
        OnEvent(kEventEnd, nullptr);
        SeekStopped(0);
        ShowNextFrame();
        TracePlay("PlayCtrl::ProcessBufferMode END \n");
        break;
    case kPlayPaused:
        OnEvent(kEventPaused, nullptr);
        TracePlay("PlayCtrl::ProcessBufferMode PAUSE \n");
        break;
    case kPlayStanding:
        OnEvent(kEventStopped, nullptr);
        SeekStopped(0);
        ShowNextFrame();
        TracePlay("PlayCtrl::ProcessBufferMode STOP \n");
        break;
    default:
        break;
    }
}
