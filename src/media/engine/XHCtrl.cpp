/*
 * Builds the pacers, queues and outputs of both channels, hands group jobs to the card job worker
 * and passes engine events on to the notify window. Views may be set before or after
 * CreateEngines: m_views remembers them for outputs still to be made, and BindViews re-initialises
 * those that exist. OpenSource ends the running job before it replaces the source strings. Display
 * settings and sizes are kept in atomics, which the outputs and the overlay read back while
 * drawing.
 */
#include "media/engine/XHCtrl.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <new>

#include "media/audio/CAudioRender.h"
#include "media/engine/EngineMessages.h"
#include "platform/base/Trace.h"
#include "platform/draw/GuiPresentWindow.h"
#include "platform/gui/core/MessageQueue.h"

XH_TRACE_ROUTINE(TraceCtrl, "xhctrl")

namespace {

constexpr size_t kRemainderChars = 259;
// The pause before the worker is closed, both in StopJob and after a failed start.
constexpr uint32_t kJobCloseDelayMs = 100;

// The first controller starts the process-wide trace log afresh, but only
// when the user asked for traces.
void OpenTraceLogOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* wanted = std::getenv("XH_TRACE");
        if (wanted && wanted[0] == '1') platform::EnableTraceLog();
    });
}

// Strips spaces only, so tabs and line ends stay. A text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string Lowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

XHCtrl::XHCtrl(JobWorkerFactory makeJobWorker, platform::Clock& clock) : m_clock(clock) {
    // The worker receives this controller before its constructor has ended, but with its members
    // already initialised. Without a factory m_sourceBox stays null and BackupFATByGroup returns
    // false.
    if (makeJobWorker) m_sourceBox = makeJobWorker(*this);
    OpenTraceLogOnce();
}

XHCtrl::~XHCtrl() {
    for (int i = 0; i < kChannels; ++i) {
        m_fps[i].reset();
        m_video[i].reset();
        m_audio[i].reset();
        m_videoQueue[i].reset();
        m_audioQueue[i].reset();
    }
    // Closed here by hand because members are destroyed in reverse order of declaration: the GPS
    // list and the source strings would be gone before m_sourceBox is.
    if (m_sourceBox) m_sourceBox->Close();
}

void XHCtrl::SetVideoWindows(platform::HWND channel0, platform::HWND channel1) {
    platform::HWND windows[kChannels] = {channel0, channel1};
    std::unique_ptr<platform::PresentWindow> views[kChannels];
    // A null window gives a null view, and so does a failed allocation. Neither stops the other
    // channel from being set.
    for (int i = 0; i < kChannels; ++i)
        views[i].reset(windows[i] ? new (std::nothrow) platform::GuiPresentWindow(windows[i]) : nullptr);
    BindViews(views[0].get(), views[1].get());
    // Only now that no output presents into the old ones may they go.
    for (int i = 0; i < kChannels; ++i) m_ownedViews[i] = std::move(views[i]);
}

void XHCtrl::SetVideoViews(platform::PresentWindow* channel0, platform::PresentWindow* channel1) {
    BindViews(channel0, channel1);
    // Released after BindVives for the same reason as in SetVideoWindows: until then an output may
    // still present into them.
    m_ownedViews[0].reset();
    m_ownedViews[1].reset();
}

// A video output may be presenting a frame on the playback thread: its
// re-binding waits for that frame and the next one goes to the new view.
void XHCtrl::BindViews(platform::PresentWindow* channel0, platform::PresentWindow* channel1) {
    platform::PresentWindow* views[kChannels] = {channel0, channel1};
    for (int i = 0; i < kChannels; ++i) {
        // Remembered even when the channel has no output yet, so that CreateChannel can bind the
        // view later.
        m_views[i] = views[i];
        if (m_video[i] && !m_video[i]->Init(views[i])) TraceCtrl("XHCtrl: video output %d not ready\n", i);
    }
}

void XHCtrl::SetNotifyWindow(platform::HWND window, int) { m_notifyWindow = window; }

bool XHCtrl::CreateEngines() {
    for (int i = 0; i < kChannels; ++i)
        if (!CreateChannel(i)) return false;
    return true;
}

// Makes just the parts that are missing, so a repeated call does not replace a part that exists.
// Running out of memory or a queue that fails to initialise gives false, and CreateEngines then
// stops without going on to the next channel.
bool XHCtrl::CreateChannel(int i) {
    if (!m_fps[i]) {
        m_fps[i].reset(new (std::nothrow) CFpsCtrl(m_pacerRate));
        if (!m_fps[i]) return false;
    }
    if (!m_videoQueue[i]) {
        m_videoQueue[i].reset(new (std::nothrow) CVBuffer2());
        if (!m_videoQueue[i]) return false;
        m_videoQueue[i]->SetFrameLimit(m_queueFrameLimit);
        // A queue without its data area would leave the frame sinks no
        // staging memory: count it as a failed allocation.
        if (!m_videoQueue[i]->Init(kVideoQueueBytes, kQueueFrameSizeLimit, 1)) return false;
    }
    if (!m_audioQueue[i]) {
        m_audioQueue[i].reset(new (std::nothrow) CABuffer2());
        if (!m_audioQueue[i]) return false;
        if (!m_audioQueue[i]->Init(kAudioQueueBytes, kQueueFrameSizeLimit, 1)) return false;
    }
    if (!m_video[i]) {
        m_video[i].reset(new (std::nothrow) CVideoCtx(*this, i));
        if (!m_video[i]) return false;
        // A missing view is traced but is no failure: the output is kept, and BindViews
        // initialises it once a window is set.
        if (!m_views[i] || !m_video[i]->Init(m_views[i])) TraceCtrl("XHCtrl: video output %d not ready\n", i);
    }
    if (!m_audio[i]) {
        m_audio[i].reset(new (std::nothrow) CAudioCtx(this));
        if (!m_audio[i]) return false;
        m_audio[i]->Init();
    }
    return true;
}

int XHCtrl::OpenSource(const std::string& source) {
    StopJob();
    m_source = Trimmed(source);
    size_t sep = m_source.find("://");
    if (sep == std::string::npos) {
        // Without "://" the source is taken as a plain one. The old remainder is cleared so that
        // nothing of the previous source is left.
        m_cardFlag = 0;
        m_sourceRemainder.clear();
        return m_cardFlag;
    }
    m_cardFlag = Lowered(m_source.substr(0, sep)) == "car2" ? 1 : 0;
    // The start position is at most the length of the text, since "://" was found, so substr
    // cannot throw. A source ending in "://" gives an empty remainder.
    m_sourceRemainder = m_source.substr(sep + 3, kRemainderChars);
    return m_cardFlag;
}

void XHCtrl::SetDevicePath(const std::string& volumePath) {
    if (m_sourceBox) m_sourceBox->SetDevicePath(volumePath);
}

// A null list or an empty name in the first entry is refused before the worker is touched. The
// count is passed on unchecked, as the GPS log job relies on 0 being accepted. The entries must
// outlive the call where the job thread still reads them, which is why PlayerKmlGpsLog keeps its
// record in PlayerGlobals.
bool XHCtrl::BackupFATByGroup(GroupJobEntry* entries, int count, int jobCode, int split) {
    if (!entries || entries->outputName[0] == 0) return false;
    bool started = false;
    if (m_sourceBox) {
        m_activeJob = m_sourceBox.get();
        // The worker must know its job before Start sets it running.
        m_sourceBox->SetGroupJob(entries, count, jobCode);
        started = m_sourceBox->Start();
    }
    // Reached both when the worker fails to start and when there is none. The worker is closed
    // again after the pause.
    if (!started) {
        TraceCtrl("IBPL: BackupFATByGroup() Failed...\n");
        m_clock.SleepMs(kJobCloseDelayMs);
        if (m_sourceBox) m_sourceBox->Close();
    }
    m_backupSplit = split;
    m_hasBackupSplit = true;
    return started;
}

// Blocks the caller for at least the pause, even when there is no worker.
void XHCtrl::StopJob() {
    m_clock.SleepMs(kJobCloseDelayMs);
    if (m_sourceBox) m_sourceBox->Close();
}

// Both channels share the one process-wide renderer, so the channel number plays no part.
void XHCtrl::SetVolume(int, int volume) { TheAudioRender().SetVolume(volume); }

void XHCtrl::SetDisplayMode(int mode) {
    // Stored before the repaint, which reads the mode back through DisplayMode.
    m_displayMode.store(mode);
    Redraw();
}

void XHCtrl::Redraw() {
    for (auto& video : m_video)
        if (video) video->RepaintFrame();
}

void XHCtrl::PostNotify(uint32_t message, intptr_t value) {
    platform::PostMessage(m_notifyWindow, message, reinterpret_cast<platform::WPARAM>(this), value);
}

void XHCtrl::PostNotifyOwned(uint32_t message, std::shared_ptr<void> payload) {
    platform::PostMessageOwned(m_notifyWindow, message, reinterpret_cast<platform::WPARAM>(this), std::move(payload));
}

// Waits for the window to handle the message and returns its answer, unlike the posting calls
// above.
intptr_t XHCtrl::SendNotify(uint32_t message, intptr_t value) {
    return platform::SendMessage(m_notifyWindow, message, reinterpret_cast<platform::WPARAM>(this), value);
}

// Gives 1 for a channel number out of range or an output not yet created.
int XHCtrl::DisplayFrame(int channel, const _frame_t& frame) {
    CVideoCtx* video = VideoCtx(channel);
    return video ? video->DisplayFrame(frame) : 1;
}

void XHCtrl::ForgetFrame(int channel) {
    if (CVideoCtx* video = VideoCtx(channel)) video->ForgetFrame();
}

void XHCtrl::NotifyPosition(uint32_t frameNumber) { PostNotify(WM_PLAY_POSITION, frameNumber); }

void XHCtrl::NotifyGpsSample(const _GpsValEntry& point) {
    // The message is handled later, when the caller's point may be gone, so it carries its own
    // copy. If memory runs out, this sample is dropped.
    std::unique_ptr<_GpsValEntry> copy(new (std::nothrow) _GpsValEntry(point));
    if (!copy) return;
    platform::PostMessageOwned(m_notifyWindow, WM_GPS_SAMPLE, reinterpret_cast<platform::WPARAM>(this),
                               std::move(copy));
}

void XHCtrl::NotifyGpsClear() { PostNotify(WM_GPS_CLEAR, 0); }

bool XHCtrl::SnapshotPending(int channel) const { return Valid(channel) && m_snapshotRequest[channel].load(); }

// DrawOverlay picks the label's top margin from this size, while the picture size below decides
// how far right the label stands.
void XHCtrl::SetSurfaceSize(uint32_t width, uint32_t height) {
    m_surfaceWidth.store(width);
    m_surfaceHeight.store(height);
}

void XHCtrl::SetPictureSize(uint32_t width, uint32_t height) {
    m_pictureWidth.store(width);
    m_pictureHeight.store(height);
}

