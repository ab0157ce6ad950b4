#pragma once
// The engine controller: one per opened source. It owns the two output
// channels (a recorded frame may hold two camera views side by side), the
// card job worker and the card maintenance object, keeps the presentation
// settings of the windows, and is the one door through which the engine's
// notifications reach the notify window.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "media/engine/CSourceCtx.h"
#include "media/engine/GroupJobEntry.h"
#include "media/jobs/CardJobOwner.h"
#include "media/playback/CAudioCtx.h"
#include "media/playback/CBuffer2.h"
#include "media/playback/CFpsCtrl.h"
#include "media/playback/MediaPlayCtrlOwner.h"
#include "media/video/CVideoCtx.h"
#include "media/video/CVideoOwner.h"
#include "platform/base/CriticalSection.h"
#include "platform/draw/PresentWindow.h"
#include "platform/gui/core/WinTypes.h"

class XHCtrl : public CVideoOwner, public CardJobOwner, public MediaPlayCtrlOwner {
public:
    static constexpr int kChannels = 2;
    static constexpr uint32_t kVideoQueueBytes = 3145728;
    static constexpr uint32_t kAudioQueueBytes = 441000;
    static constexpr uint32_t kQueueFrameSizeLimit = 262144;
    static constexpr uint32_t kJobStopWaitMs = 10000;

    // Makes the controller's card job worker; null: no jobs can run.
    using JobWorkerFactory = std::unique_ptr<CSourceCtx> (*)(XHCtrl& owner);

    explicit XHCtrl(JobWorkerFactory makeJobWorker = nullptr, platform::Clock& clock = platform::SystemClock());
    ~XHCtrl() override;
    XHCtrl(const XHCtrl&) = delete;
    XHCtrl& operator=(const XHCtrl&) = delete;

    void SetVideoWindows(platform::HWND channel0, platform::HWND channel1);
    // The same with presentation targets of the caller's (kept, not owned).
    void SetVideoViews(platform::PresentWindow* channel0, platform::PresentWindow* channel1);
    void SetNotifyWindow(platform::HWND window, int unused = 0);
    bool CreateEngines();
    int OpenSource(const std::string& source);
    void SetDevicePath(const std::string& volumePath);
    bool BackupFATByGroup(GroupJobEntry* entries, int count, int jobCode, int split);
    void StopJob();
    void SetVolume(int channel, int volume);
    void SetDisplayMode(int mode);
    void SetRotate(uint8_t rotate) { m_rotate = rotate; }
    void SetStretch(uint8_t stretch) { m_stretch = stretch; }
    void Redraw();
    // Asks both channels for a snapshot of their next drawn frame into the
    // chosen path (".jpg" appended unless it holds it after its first
    // character); 1 accepted, 0 refused (both still waiting, or no path).
    // The two values are not used.
    int RequestSnapshot(int namingMode, int unused1, int unused2, const char* path);

    // Engine notifications to the notify window; WPARAM is this controller.
    void PostNotify(uint32_t message, intptr_t value) override;
    void PostNotifyOwned(uint32_t message, std::shared_ptr<void> payload) override;
    intptr_t SendNotify(uint32_t message, intptr_t value);

    // State read by the player interface, the playback engine and the jobs.
    platform::Clock& EngineClock() const { return m_clock; }
    int CardFlag() const { return m_cardFlag; }
    const std::string& Source() const { return m_source; }
    const std::string& SourceRemainder() const { return m_sourceRemainder; }
    int HoldFlag() const override { return m_hold.load(); }
    void ClearHoldFlag() { m_hold.store(0); }
    void SetSpeedLabelIndex(int index) { m_speedLabel.store(index); }
    int BackupSplit() const { return m_backupSplit; }
    bool HasBackupSplit() const { return m_hasBackupSplit; }
    std::vector<GPSLOG_LIST>& GpsLogList() { return m_gpsLogList; }
    CDiskSystem& DiskSystem() { return m_diskSystem; }
    CSourceCtx* ActiveJobWorker() const { return m_activeJob; }
    CVideoCtx* VideoCtx(int channel) const { return Valid(channel) ? m_video[channel].get() : nullptr; }
    CVBuffer2* VideoQueue(int channel) const override { return Valid(channel) ? m_videoQueue[channel].get() : nullptr; }
    CABuffer2* AudioQueue(int channel) const override { return Valid(channel) ? m_audioQueue[channel].get() : nullptr; }
    CAudioCtx* AudioCtx(int channel) const { return Valid(channel) ? m_audio[channel].get() : nullptr; }
    CFpsCtrl* FpsCtrl(int channel) const { return Valid(channel) ? m_fps[channel].get() : nullptr; }
    uint32_t SurfaceWidth() const { return m_surfaceWidth.load(); }
    uint32_t SurfaceHeight() const { return m_surfaceHeight.load(); }
    uint32_t PictureWidth() const { return m_pictureWidth.load(); }
    uint32_t PictureHeight() const { return m_pictureHeight.load(); }

    // CardJobOwner: the job worker reports through the notify window.
    void PostJobMessage(uint32_t message, long value) override;
    void SendJobMessage(uint32_t message, long value) override;
    int CardDriveNumber() const override;
    void ShowJobMessageBox(int stringId) override;
    ListFileSource* JobPlayList() override { return m_jobPlayList; }
    bool WaitForJobEnd(platform::Event& ended, uint32_t ms, platform::Clock& clock) override;
    // The media player's list, which the backup and the group KML read the
    // recordings' tracks from; null while there is no player.
    void SetJobPlayList(ListFileSource* list) { m_jobPlayList = list; }

    // MediaPlayCtrlOwner: the media player's frames go to the channel's output.
    int DisplayFrame(int channel, const _frame_t& frame) override;
    void ForgetFrame(int channel) override;

    // CVideoOwner
    void NotifyPosition(uint32_t frameNumber) override;
    void NotifyGpsSample(const _GpsValEntry& point) override;
    void NotifyGpsClear() override;
    int DisplayMode() const override { return m_displayMode.load(); }
    uint8_t RotateFlag() const override { return m_rotate.load(); }
    uint8_t StretchFlag() const override { return m_stretch.load(); }
    int SpeedLabelIndex() const override { return m_speedLabel.load(); }
    bool SnapshotPending(int channel) const override;
    int SnapshotRedrawCountdown() const override { return m_snapshotCountdown.load(); }
    void SetSnapshotRedrawCountdown(int count) override { m_snapshotCountdown.store(count); }
    void SetSurfaceSize(uint32_t width, uint32_t height) override;
    void SetPictureSize(uint32_t width, uint32_t height) override;
    void DrawOverlay(int channel, CDDS7Ctx& surface, const _frame_t& frame, int labelIndex, int width,
                     int height) override;

    // The speed label overlay: one text line with a black outline.
    void DrawOutlinedText(platform::HDC dc, int x, int y, const char* text, int length, platform::COLORREF colour,
                          int outlineWidth);
    // An "Arial" point font of the height in tenths of a point.
    static platform::HFONT CreateOsdFont(bool bold, int heightTenths);

private:
    static bool Valid(int channel) { return channel >= 0 && channel < kChannels; }
    bool CreateChannel(int channel);
    void BindViews(platform::PresentWindow* channel0, platform::PresentWindow* channel1);
    void CloseJobWorker();
    void OnSnapShoting(const _frame_t& frame);
    void DrawTurnedText(platform::HDC dc, int x, int y, const char* text, int length, platform::COLORREF colour,
                        int outlineWidth);

    platform::Clock& m_clock;
    std::unique_ptr<CSourceCtx> m_sourceBox;  // the embedded job worker
    std::unique_ptr<CFpsCtrl> m_fps[kChannels];
    std::unique_ptr<CVideoCtx> m_video[kChannels];
    std::unique_ptr<CAudioCtx> m_audio[kChannels];
    std::unique_ptr<CVBuffer2> m_videoQueue[kChannels];
    std::unique_ptr<CABuffer2> m_audioQueue[kChannels];
    CSourceCtx* m_activeJob = nullptr;
    CDiskSystem m_diskSystem;
    std::unique_ptr<platform::PresentWindow> m_ownedViews[kChannels];
    platform::PresentWindow* m_views[kChannels] = {nullptr, nullptr};
    platform::HWND m_notifyWindow = nullptr;
    float m_pacerRate = 30.0f;
    std::atomic<uint32_t> m_surfaceWidth{0}, m_surfaceHeight{0};
    std::atomic<uint32_t> m_pictureWidth{0}, m_pictureHeight{0};
    std::atomic<int> m_hold{0};
    std::atomic<int> m_speedLabel{1};
    int m_queueFrameLimit = 3600;
    int m_cardFlag = 0;
    std::string m_source;
    std::string m_sourceRemainder;  // at most 259 bytes
    std::atomic<bool> m_snapshotRequest[kChannels] = {false, false};
    std::atomic<int> m_snapshotCountdown{0};
    // The drawing thread reads the path while the window thread may store
    // a new request for the other channel.
    platform::CriticalSection m_snapshotLock;
    std::string m_snapshotPath;
    int m_snapshotNaming = 0;
    int m_labelFontHeight = 168;
    std::atomic<int> m_displayMode{0};
    int m_backupSplit = 0;
    bool m_hasBackupSplit = false;
    std::atomic<uint8_t> m_rotate{0};
    std::atomic<uint8_t> m_stretch{1};
    std::vector<GPSLOG_LIST> m_gpsLogList;
    ListFileSource* m_jobPlayList = nullptr;
};
