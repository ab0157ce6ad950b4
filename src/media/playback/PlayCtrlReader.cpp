// The reader: reads frames and chunks from the reader decoder into the
// rings and queues, measures how fast it keeps up, skips frames to follow
// fast speeds and, in the list scope, continues with the preloaded file.
// The preloader opens the next file of the list on the idle decoder.

#include <algorithm>

#include "media/playback/PlayCtrl.h"
#include "media/playback/PlaySpeed.h"

namespace {
constexpr int kRateWindow = 20;
constexpr uint32_t kPollMs = 10;
constexpr uint32_t kPreloadDelayMs = 500;
}  // namespace

void PlayCtrl::StartPreloader() {
    StopThread<int>(*this);  // an earlier run may still be returning
    StartThread<int>(*this, m_preloaderOnClock);
}

// Also returns when Nap is cut short, with entries still queued; hence the stop check after the
// call in the list branch.
void PlayCtrl::WaitQueuesEmpty() {
    while (!QueuesEmpty() && Nap(m_readerWake, 1)) {
    }
}

// Before the writer goes back to the ring's start, the playback side must
// have read past the room one more frame needs there.
bool PlayCtrl::WaitRingSpace(std::atomic<uint8_t*>& readCursor, uint8_t* ringStart, uint32_t margin) {
    while (readCursor.load() < ringStart + margin) {
        if (!Nap(m_readerWake, 1)) return false;
    }
    return true;
}

// The writer goes back to the ring's start once a full queue of frames of
// the largest size read so far fits before it, with room for the frame the
// loop is showing and the one being read; the pages of the ring beyond
// that are never touched, so memory does not grow with the recording.
uint8_t* PlayCtrl::VideoWrapPoint(uint32_t largestFrame) const {
    const uint64_t frames = uint64_t(kVideoQueueFull) * uint64_t(QueueScale(m_speed.load())) + 4;
    const uint64_t span = frames * largestFrame + 2 * uint64_t(kVideoMargin);
    return m_videoRing.get() + std::min<uint64_t>(span, kVideoRingBytes);
}

bool PlayCtrl::NextListIndex(int current, int* next) const {
    // With a range of 2 to 5, entry 5 is followed by 2, so a range does not run out; without one,
    // the last entry of the list gives false and leaves next alone.
    if (m_rangeOn.load()) {
        *next = current >= m_rangeLast.load() ? m_rangeFirst.load() : current + 1;
        return true;
    }
    if (current + 1 >= int(m_list.size())) return false;
    *next = current + 1;
    return true;
}

// Each pass reads at most one chunk and one frame into the rings, then tries to queue them. A
// refused entry stays pending and is offered again before another of its kind is read, which keeps
// the order and holds reading back to the pace of playing. A file ends when its video does, even
// if its sound ran out earlier; the jump to filePoint then goes on with the decoder the preloader
// has opened.
void PlayCtrl::ReaderRun() {
    int sp = m_speed.load();
    int listIndex = m_current.load();
    AudioBuffer pendingAudio{};
    VideoFrame pendingVideo{};
    bool haveAudio = false, haveVideo = false;
    bool soundEnded = false, videoEnded = false;
    // k is how many frames the next read passes over, R the file's frame rate and E the frames of
    // the file that go by in a second of play: 25 at factor 0.5 gives 50.
    int k = 0, E = 0, R = 0;
    int samples[kRateWindow] = {};
    int windowPos = 0;
    uint32_t lastFrame = 0, firstFrame = 0;
    uint64_t intervalStart = 0;
    int skipN = 0, everyN = 0, countdown = 0, lastDropped = 0;
    int c = SpeedSkip(sp);
    bool waitingForSwitch = false;
    int lastWidth = -1, lastHeight = -1;
    uint8_t* const videoStart = m_videoRing.get();
    uint32_t largestFrame = 0;
    uint8_t* const audioStart = m_audioRing.get();
    uint8_t* const audioEnd = audioStart + kAudioRingBytes;

    ResetQueues();
    if (m_scope.load() == 2) {
        // Set before the start, as the preloader reports its result in the same variable and a
        // later store could cover it.
        m_preload.store(1);
        StartPreloader();
    }

filePoint:
    {
        MediaDecoderInstance* decoder = m_reader.load();
        const VideoFormatDesc* format = decoder->GetVideoFormat();
        const int width = format ? format->width : 0, height = format ? format->height : 0;
        const int rate = int(decoder->GetFrameRate());
        // A new rate or picture size fills the samples with the file's own rate, so the average
        // starts from full speed; a file of the same format keeps what the last one measured.
        if (rate != R || width != lastWidth || height != lastHeight) {
            R = rate;
            E = int(R / SpeedFactor(sp));
            std::fill(samples, samples + kRateWindow, R);
            lastWidth = width;
            lastHeight = height;
        }
        skipN = everyN = 0;
        intervalStart = TickNs();
        windowPos = countdown = 0;
        lastFrame = firstFrame = 0;
        soundEnded = videoEnded = false;
        k = 0;

        while (!GinThread<char>::StopRequested() && !videoEnded) {
            // Speed.
            if (m_speed.load() != sp) {
                sp = m_speed.load();
                E = int(R / SpeedFactor(std::max(sp, kNormalSpeed)));
                intervalStart = TickNs();
                c = SpeedSkip(sp);
            }
            const double f = SpeedFactor(sp);
            // Read sound.
            if (!haveAudio && !soundEnded && m_speed.load() == kNormalSpeed) {
                uint8_t* w = m_audioWriteCur.load();
                uint8_t* r = m_audioReadCur.load();
                // With the writer ahead of the reader, the room up to the end was checked at the
                // last wrap test; behind it, more than a margin must be free or the read could run
                // over entries still queued.
                if (w >= r || uint32_t(r - w) > kAudioMargin) {
                    pendingAudio = AudioBuffer{};
                    pendingAudio.data = w;
                    pendingAudio.capacity = kAudioMargin;
                    m_switchLock.Lock();
                    AudioBuffer* got = decoder->ReadAudioInto(&pendingAudio);
                    m_switchLock.Unlock();
                    if (!got) {
                        soundEnded = true;
                    } else {
                        uint8_t* next = pendingAudio.data + pendingAudio.size;
                        if (next + kAudioMargin >= audioEnd) {
                            if (!WaitRingSpace(m_audioReadCur, audioStart, kAudioMargin)) break;
                            next = audioStart;
                        }
                        m_audioWriteCur.store(next);
                        pendingAudio.listIndex = uint32_t(listIndex);
                        pendingAudio.decoder = decoder;
                        haveAudio = true;
                    }
                }
            }
            // Read video.
            if (!haveVideo) {
                uint8_t* w = m_videoWriteCur.load();
                uint8_t* r = m_videoReadCur.load();
                if (w >= r || uint32_t(r - w) > kVideoMargin) {
                    pendingVideo = VideoFrame{};
                    pendingVideo.data = w;
                    pendingVideo.capacity = kVideoMargin;  // a larger frame ends the file
                    m_switchLock.Lock();
                    VideoFrame* got = decoder->ReadVideoInto(&pendingVideo, k);
                    m_switchLock.Unlock();
                    if (!got) {
                        videoEnded = true;
                    } else {
                        lastFrame = pendingVideo.frameNumber;
                        if (firstFrame == 0) firstFrame = lastFrame;
                        uint8_t* next = pendingVideo.data + pendingVideo.size;
                        largestFrame = std::max(largestFrame, pendingVideo.size);
                        const uint32_t high = uint32_t(next - videoStart);
                        if (high > m_videoRingHigh.load()) m_videoRingHigh.store(high);
                        if (next + kVideoMargin >= VideoWrapPoint(largestFrame)) {
                            if (!WaitRingSpace(m_videoReadCur, videoStart, kVideoMargin)) break;
                            next = videoStart;
                        }
                        m_videoWriteCur.store(next);
                        pendingVideo.listIndex = uint32_t(listIndex);
                        pendingVideo.decoder = decoder;
                        haveVideo = true;
                    }
                }
            }
            // Spent by the read above. Clearing it on passes without a read keeps refused pushes
            // from piling up skips.
            k = 0;
            if (haveAudio && PushAudioEntry(pendingAudio) == 0) haveAudio = false;
            // Measure how fast reading keeps up, while the queue refills.
            const uint64_t now = TickNs();
            // A full queue makes the reader idle, which would look like slowness, so the interval
            // restarts until refilling begins.
            if (!RefillFlag()) {
                intervalStart = now;
                firstFrame = lastFrame;
            }
            // Dividing by f turns the clock's time into the file's: 625 ms at factor 0.5 is 1250
            // ms of the file, and 25 frames on in that time gives a sample of 20.
            const uint64_t ms = uint64_t(double(now - intervalStart) / f / 1000000.0);
            if (ms > 1000) {
                samples[windowPos] = int(double(lastFrame - std::min(lastFrame, firstFrame)) / (double(ms) / 1000.0));
                windowPos = (windowPos + 1) % kRateWindow;
                int average = 0;
                for (int sample : samples) average += sample;
                average /= kRateWindow;
                // Each queued entry stands for c + 1 frames of the file.
                const int queuedSeconds = E > 0 ? int(VideoCount()) * (c + 1) / E : 0;
                // A short queue counts against the average: 3 s queued takes 7 off, so skipping
                // starts before the queue runs dry.
                if (queuedSeconds < 8) average += queuedSeconds - 10;
                average = std::max(average, 10);
                skipN = everyN = 0;
                // At a rate of 25, an average of 10 sets skipN to 3, passing frames over after
                // each one queued; an average of 20 sets everyN to 5, passing over one after every
                // fifth, which counts only above normal speed.
                if (average < R / 2)
                    skipN = R / average + 1;
                else if (average < R)
                    everyN = R / (R - average);
                intervalStart = now;
                firstFrame = lastFrame;
            }
            // Push video.
            if (haveVideo) {
                if (PushVideoEntry(pendingVideo, &lastDropped) == 0) {
                    haveVideo = false;
                    if (sp > kNormalSpeed && everyN > 0) {
                        if (++countdown >= everyN) {
                            k = 1;
                            countdown = 0;
                        }
                    } else if (skipN > 0) {
                        k = skipN;
                    }
                    // The speed's own skip applies to every frame read,
                    // however full the queue is.
                    k += c;
                }
            }
            // Reported only after a first pass of reading, as it releases the waiting loop.
            m_readerStatus.store(1);
            // The loop has taken over the new file, so the other decoder is idle and may open the
            // one after it. Clearing m_switch lets the loop make its next switch.
            if (m_switch.load()) {
                if (m_scope.load() == 2) {
                    m_preload.store(1);
                    StartPreloader();
                }
                m_switch.store(0);
                waitingForSwitch = false;
            }
            k += skipN;
            // With few entries queued, the frames the loop has dropped are also passed over in
            // reading; with more than E there is time to rest.
            if (int(VideoCount()) > E)
                Nap(m_readerWake, 1);
            else
                k += lastDropped;
        }

        haveAudio = haveVideo = false;
        // This file ended before the loop had even switched to it, so the other decoder is still
        // playing and the preload has to wait.
        if (waitingForSwitch) {
            while (!m_switch.load()) {
                if (!Nap(m_readerWake, kPollMs)) goto finish;
            }
            m_switch.store(0);
            m_preload.store(1);
            StartPreloader();
        }
        if (GinThread<char>::StopRequested() || !videoEnded || m_scope.load() == 1) goto finish;

        for (;;) {
            // m_preload is 1 when asked for, 2 while opening, 0 when the file is ready and -1 when
            // there is none.
            while (m_preload.load() > 0) {
                if (!Nap(m_readerWake, kPollMs)) goto finish;
            }
            if (m_preload.load() == 0) {
                m_preload.store(-1);
                const int idle = 1 - m_slot.load();
                MediaDecoderInstance* next = m_pair[idle];
                if (!next || next->GetFrameCount() < 1) goto finish;
                // m_active stays on the old file; the loop sees the difference when frame 0 of the
                // new one arrives.
                m_reader.store(next);
                listIndex = m_pairIndex[idle].load();
                waitingForSwitch = true;
                goto filePoint;
            }
            // The preload failed: skip that entry once everything before it is shown.
            int current = m_current.load(), skipped = 0;
            // A range of one entry would come back to the same failing file without end.
            if (m_rangeOn.load() && m_rangeFirst.load() == m_rangeLast.load()) goto finish;
            if (GinThread<char>::StopRequested() || !NextListIndex(current, &skipped)) goto finish;
            WaitQueuesEmpty();
            if (GinThread<char>::StopRequested()) goto finish;
            m_current.store(skipped);
            SendEvent(kEventLength, 0);
            SendEvent(kEventIndex, skipped);
            m_preload.store(1);
            StartPreloader();
        }
    }

finish:
    // The loop leaves as soon as the status is no longer 1, so everything queued has to be taken
    // before 2 is stored.
    WaitQueuesEmpty();
    if (m_preload.load() != 0 && GinThread<int>::IsAlive()) StopThread<int>(*this);
    m_preload.store(-1);
    m_readerStatus.store(2);
}

// Each way out leaves 0 or -1 in m_preload, since the reader waits as long as it is above zero.
void PlayCtrl::PreloadRun() {
    if (!Nap(m_preloadWake, kPreloadDelayMs)) {
        m_preload.store(-1);
        return;
    }
    m_preload.store(2);
    int next = 0;
    if (!NextListIndex(m_current.load(), &next) || next < 0 || next >= int(m_list.size())) {
        m_preload.store(-1);
        return;
    }
    const int idle = 1 - m_slot.load();
    MediaDecoderInstance* decoder = m_pair[idle];
    if (!decoder) {
        m_preload.store(-1);
        return;
    }
    decoder->Close();
    m_pairIndex[idle].store(next);
    if (decoder->Open(m_list[size_t(next)].path, true) == 0) {
        const VideoFormatDesc* format = decoder->GetVideoFormat();
        if (format && format->id == kVideoMjpeg && decoder->GetFrameCount() >= 1) {
            // Stored last: from here on the reader may take the decoder and its index.
            m_preload.store(0);
            return;
        }
        decoder->Close();
    }
    m_preload.store(-1);
}
