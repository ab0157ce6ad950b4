/*
 * Carries out the commands of the playback engine and holds the entry points of its three threads.
 * Commands that use the decoder or replace the list first bring the playback loop to rest, with
 * Stop while it plays and SettleLoop otherwise, because the loop works on the same objects. List
 * entries open through PlayIndex and single files through OpenSingleFile; both reach OpenFile,
 * which reports the file and shows its first frame. A seek during playback is left as a request in
 * two atomics, while a seek at rest is done directly on the decoder.
 */
#include "media/playback/PlayCtrl.h"

#include <new>

#include "media/playback/PlayCtrlThreads.h"

// A failed buffer allocation leaves a null pointer instead of throwing. IsReady reports it, and
// OpenFile and Play then refuse to work.
PlayCtrl::PlayCtrl(platform::Clock& clock)
    : m_clock(clock),
      m_videoQueue(new (std::nothrow) VideoFrame[kVideoEntries]),
      m_audioQueue(new (std::nothrow) AudioBuffer[kAudioEntries]),
      m_videoRing(new (std::nothrow) uint8_t[kVideoRingBytes]),
      m_audioRing(new (std::nothrow) uint8_t[kAudioRingBytes]) {
    m_audioLock.Init("audio queue");
    m_videoLock.Init("video queue");
    m_switchLock.Init("decoder switch");
    ResetQueues();
}

PlayCtrl::~PlayCtrl() {
    // The derived class has closed everything; this only makes sure no
    // thread outlives the object.
    StopThread<PlayCtrl>(*this);
    StopThread<char>(*this);
    StopThread<int>(*this);
}

void PlayCtrl::Run(PlayCtrl*) {
    EngineClockScope onClock(m_clock);
    // Raised only once the scope has put this thread on the clock, because StartThread spins on
    // the flag. The other two entry points keep the same order.
    m_loopOnClock.store(true);
    ProcessBufferMode();
}

void PlayCtrl::Run(int*) {
    EngineClockScope onClock(m_clock);
    m_preloaderOnClock.store(true);
    PreloadRun();
}

void PlayCtrl::Run(char*) {
    EngineClockScope onClock(m_clock);
    m_readerOnClock.store(true);
    ReaderRun();
}

// Widened to 64 bits before multiplying: 5000 ms are 5000000000 ns, more than 32 bits hold.
uint64_t PlayCtrl::TickNs() { return uint64_t(m_clock.TickCount()) * 1000000u; }

// The value lives only for this call, so a handler must read it before returning and not keep the
// pointer.
int PlayCtrl::SendEvent(int code, int value) { return OnEvent(code, &value); }

// While playing, the loop may be between closing the old file and
// installing the next one: a playing engine always has something open.
bool PlayCtrl::NothingOpen() const {
    if (m_state.load() == kPlayPlaying) return false;
    MediaDecoderInstance* active = m_active.load();
    return !active || !active->IsOpen();
}

// A loop that ended by itself may still be doing its exit work; commands
// that use the decoder directly wait for it.
void PlayCtrl::SettleLoop() {
    if (m_state.load() != kPlayPlaying) StopThread<PlayCtrl>(*this);
}

void PlayCtrl::ShowNextFrame() {
    VideoFrame* frame = nullptr;
    if (m_active.load()->ReadNextVideo(&frame)) OnVideoFrame(frame);
    // The frame goes back to the decoder as soon as OnVideoFrame returns, whatever it answered.
    m_active.load()->ReleaseVideo(frame);
}

int PlayCtrl::SeekStopped(int frame) {
    // While the flag is up, Seek returns 0 without acting, so a seek made inside the kEventSeek
    // handler cannot recurse into this one.
    m_seekPending.store(1);
    int64_t reached = m_active.load()->SeekVideo(frame < 0 ? 0u : uint32_t(frame));
    // The decoder may land on another frame than the one asked for. The frame reached is what gets
    // reported, with a failure counted as 0.
    m_seekTarget.store(reached < 0 ? 0 : int(reached));
    SendEvent(kEventSeek, m_seekTarget.load());
    m_seekPending.store(0);
    ShowNextFrame();
    m_state.store(kPlayPaused);
    return m_seekTarget.load();
}

int PlayCtrl::SetDecoders(MediaDecoderInstance* decoder0, MediaDecoderInstance* decoder1) {
    if (m_state.load() == kPlayPlaying) Stop();
    // Must come before the new pointers are stored, because CloseAll closes and nulls whatever the
    // pair holds. The decoders are never deleted here; the caller keeps them alive while they are
    // set.
    if (m_active.load()) CloseAll();
    m_pair[0] = decoder0;
    m_pair[1] = decoder1;
    m_slot.store(0);
    m_active.store(decoder0);
    m_loopMode = kLoopBuffered;
    return 0;
}

int PlayCtrl::SetFileList(const std::vector<ListFileInfo>& paths) {
    // An empty vector leaves the present list in place; ClearFileList is the way to empty it.
    if (paths.empty()) return 0;
    // The reader and the preloader read the list while playing.
    if (m_state.load() == kPlayPlaying) Stop();
    SettleLoop();
    m_list = paths;
    m_scope.store(2);
    m_current.store(0);
    // The range holds indexes into the list just replaced.
    m_rangeOn.store(false);
    return 0;
}

void PlayCtrl::ClearFileList() {
    if (m_state.load() == kPlayPlaying) Stop();
    SettleLoop();
    m_list.clear();
}

int PlayCtrl::OpenFile(const std::string& path) {
    if (!m_active.load() || !IsReady()) return -1;
    if (m_state.load() == kPlayPlaying) Stop();
    SettleLoop();
    m_preload.store(-1);
    int result = m_active.load()->Open(path, true);
    if (result != 0) return result;
    const VideoFormatDesc* format = m_active.load()->GetVideoFormat();
    // Only MJPEG is played. Other formats are closed again and give -2, apart from -1 for an
    // engine that is not ready and the decoder's own code for a failed open.
    if (!format || format->id != kVideoMjpeg) {
        m_active.load()->Close();
        return -2;
    }
    // The derived class learns of the decoder and the frame count before the first frame reaches
    // it.
    OnEvent(kEventOpened, m_active.load());
    SendEvent(kEventLength, int(m_active.load()->GetFrameCount()));
    ShowNextFrame();
    return 0;
}

int PlayCtrl::OpenSingleFile(const std::string& path) {
    m_scope.store(1);
    int result = OpenFile(path);
    m_state.store(result == 0 ? kPlayStanding : kPlayNoFile);
    return result;
}

int PlayCtrl::PlayIndex(int index) {
    // As unsigned, -1 becomes 4294967295, so one comparison rejects negative and too large
    // indexes.
    if (m_list.empty() || uint32_t(index) >= m_list.size()) return -1;
    if (m_state.load() == kPlayPlaying) Stop();
    SettleLoop();
    m_scope.store(2);
    m_current.store(index);
    // Choosing an entry outside the range drops the range: with 3 to 6 set, index 6 keeps it and
    // index 7 turns it off.
    if (m_rangeOn.load() && (index < m_rangeFirst.load() || index > m_rangeLast.load())) m_rangeOn.store(false);
    if (m_active && m_active.load()->IsOpen()) CloseFile();
    m_pairIndex[m_slot.load()].store(index);
    int result = OpenFile(m_list[size_t(index)].path);
    m_state.store(result == 0 ? kPlayStanding : kPlayNoFile);
    return result;
}

int PlayCtrl::CloseFile() {
    if (!m_active.load()) return -1;
    if (m_state.load() == kPlayPlaying) Stop();
    SettleLoop();
    m_active.load()->Close();
    OnEvent(kEventClosed, nullptr);
    return 0;
}

int PlayCtrl::CloseAll() {
    if (m_state.load() == kPlayPlaying) Stop();
    SettleLoop();
    // Pause ends only the loop, so a preloader may still be at work on a decoder of the pair. It
    // has to be gone before the pair is closed.
    StopThread<int>(*this);
    for (MediaDecoderInstance*& decoder : m_pair) {
        if (decoder) decoder->Close();
        decoder = nullptr;
    }
    m_active.store(nullptr);
    m_reader.store(nullptr);
    m_state.store(kPlayNoFile);
    return 0;
}

int PlayCtrl::Play() {
    if (NothingOpen() || !IsReady()) return 1;
    if (m_state.load() != kPlayPlaying) {
        SettleLoop();
        // Set before the start, so the loop finds the playing state from its first step.
        m_state.store(kPlayPlaying);
        StartThread<PlayCtrl>(*this, m_loopOnClock);
    }
    return 0;
}

int PlayCtrl::Pause() {
    if (NothingOpen() || m_state.load() != kPlayPlaying) return 1;
    // The state changes before the thread is stopped, so the loop's exit work already sees it as
    // paused.
    m_state.store(kPlayPaused);
    StopThread<PlayCtrl>(*this);
    return 0;
}

int PlayCtrl::Stop() {
    if (NothingOpen()) return 1;
    switch (m_state.load()) {
    case kPlayPlaying:
        m_state.store(kPlayStanding);
        StopThread<PlayCtrl>(*this);
        StopThread<int>(*this);
        break;
    case kPlayPaused:
        SettleLoop();
        m_state.store(kPlayStanding);
        SendEvent(kEventStopped, 0);
        SeekStopped(0);
        ShowNextFrame();
        break;
    default:
        break;
    }
    return 0;
}

int PlayCtrl::Seek(int frame) {
    if (NothingOpen()) return 1;
    // A request the loop has not yet taken is not replaced; the new one is dropped.
    if (m_seekPending.load()) return 0;
    if (m_state.load() == kPlayPlaying) {
        // The target is stored before the flag, so a loop that sees the flag also finds the frame
        // that belongs to it.
        m_seekTarget.store(frame);
        m_seekPending.store(1);
        return frame;
    }
    SettleLoop();
    return SeekStopped(frame);
}

void PlayCtrl::SetSpeed(int index) {
    // Valid indexes are 0 to 8; a negative one turns into a large unsigned number and is ignored.
    // Setting the present speed again does not raise the change flag.
    if (uint32_t(index) > 8 || index == m_speed.load()) return;
    m_speed.store(index);
    m_speedChanged.store(1);
}

int PlayCtrl::SetPlayRange(int first, int last) {
    // A bound outside the list turns off an earlier range as well. With ten entries, a last of -1
    // is huge as unsigned and has that effect.
    if (first < 0 || uint32_t(first) >= m_list.size() || uint32_t(last) >= m_list.size()) {
        m_rangeOn.store(false);
        return 0;
    }
    m_rangeFirst.store(first);
    m_rangeLast.store(last);
    m_rangeOn.store(true);
    return 1;
}
