#pragma once
// The main window: a skinned dialog on template 102 that opens a source (a
// card, an AVI file or a list of files), lists its recordings in groups and
// as a grid of clips, and plays them through the player interface. The
// engine's threads reach it only by posting messages 8024 to 8044.

#include <memory>
#include <string>
#include <vector>

#include "app/BackupHost.h"
#include "app/GSensorDlg.h"
#include "app/GoogleMapDlg.h"
#include "app/GroupGrid.h"
#include "app/Layout.h"
#include "app/OverlayText.h"
#include "app/RecordingList.h"
#include "app/SettingsFile.h"
#include "app/SkinGeometry.h"
#include "app/SourceRecords.h"
#include "controls/ColorCStatic.h"
#include "controls/ColorListCtrl.h"
#include "controls/GridCtrl.h"
#include "controls/MainDlgLink.h"
#include "controls/TextProgressCtrl.h"
#include "controls/TransStatic.h"
#include "controls/VxSkinButton.h"
#include "controls/VxSkinDialog.h"
#include "media/avi/FrameDescriptor.h"
#include "media/avi/SideDataRecords.h"
#include "platform/base/Clock.h"
#include "platform/gui/controls/BitmapSlider.h"

class XHCtrl;
class MediaPlayCtrl;
struct ToolBoxTarget;

// Interface states (which buttons are enabled).
enum UiState : int { kUiStart = 0, kUiNoSource = 2, kUiCardReady = 3, kUiJobRunning = 7, kUiFileReady = 10 };

// Control ids of the main window besides those the layout engine places.
namespace main_id {
constexpr int kSecondView = 1079;
constexpr int kVolumeSlider = 1090;
constexpr int kVolumeIcon = 1091;
constexpr int kLogo = 0xFFFF;
}  // namespace main_id

class CXHPLAYDlg : public CVxSkinDialog,
                   public LayoutOwner,
                   public RecordListHost,
                   public GroupGridHost,
                   public CMainDlgLink,
                   public MapWindowHost {
public:
    static constexpr UINT IDD = 102;
    static constexpr int kControllerSlots = 1024;

    // clock: the engine's and the pacing of the source's playback.
    explicit CXHPLAYDlg(CSettingsFile& settings, platform::Clock& clock = platform::SystemClock(),
                        CWnd* parent = nullptr);
    ~CXHPLAYDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Interface state (4.104 table); the number is stored first.
    void SetUIState(unsigned state, unsigned char flag = 0);

    // Source opening.
    void SelectAndOpenSource(bool dropped);
    void OpenDetectedCard();
    void OnOpen();
    void OpenDroppedPaths(const std::vector<std::string>& paths);

    // Playback controls.
    void OnPlayPause();
    void OnStop();
    void OnFastPlay();
    void OnSlowPlay();
    void OnRepeat();
    void ToggleRotate();
    void OnRatio();
    void UpdatePlayButton() override;

    // What the tests and the other windows read.
    int UiStateValue() const { return m_nUiState; }
    char SourceKindValue() const { return m_chSourceKind; }
    bool Paused() const { return m_bPaused != 0; }
    int SpeedIndex() const { return m_nSpeed; }
    int CurrentClip() const { return m_nCurrentClip; }
    bool RepeatOn() const { return m_bRepeat != 0; }
    int TimeZoneResult() const { return m_nTimeZoneResult; }
    bool PasswordAccepted() const { return m_bPasswordAccepted != 0; }
    const RecordingList& Records() const { return m_records; }
    bool JobRunning() const { return m_bJobRunning != 0; }
    int ProgressValue() const { return static_cast<int>(m_dProgress); }
    XHCtrl* Controller(int slot) const { return m_controllers[static_cast<size_t>(slot)]; }
    MediaPlayCtrl* Player() const { return m_pPlayer; }
    CGridCtrl& Grid() { return m_grid; }
    CColorListCtrl& List() { return m_list; }
    CBitmapSlider& SeekSlider() { return m_seekSlider; }
    CBitmapSlider& VolumeSlider() { return m_volumeSlider; }
    CColorCStatic& View() { return m_view0; }
    const GSensorBlockInfo& KeptGSensorInfo() const { return m_gsensorInfo; }
    size_t KeptGSensorSampleCount() const { return m_gsensorSamples.size(); }
    // The GPS panel, view sizes and the G-sensor window.
    bool GpsPanelShown() const { return m_nGpsPanelShown != 0; }
    bool GpsInfoShown() const { return m_nGpsInfoFlag != 0; }
    bool GpsFixShown() const { return m_bGpsFix != 0; }
    bool SpeedInMph() const { return m_bMph != 0; }
    int HeadingIndex() const { return m_nHeadingIndex; }
    const COverlayText& LongitudeText() const { return m_overlayLongitude; }
    const COverlayText& LatitudeText() const { return m_overlayLatitude; }
    const COverlayText& SpeedText() const { return m_overlaySpeed; }
    HWND GpsFixIcon() const { return m_gpsFixIcon.m_hWnd; }
    HWND GpsNoFixIcon() const { return m_gpsNoFixIcon.m_hWnd; }
    HWND HeadingArrow() const { return m_headingArrow.m_hWnd; }
    int DisplayMode() const { return m_nDisplayMode; }
    CGSensor* GSensorWindow() const { return m_pGSensor.get(); }
    CObjLayout& Layout() { return m_layout; }

    // CMainDlgLink.
    CWnd* GetWnd() override { return this; }
    int GetViewSizeMode() const override { return m_nViewSizeMode; }
    int GetPrevViewSizeMode() const override { return m_nPrevViewSizeMode; }
    void OnViewSizeLarge() override;
    void OnViewSizeMedium() override;
    void OnViewSizeSmall() override;
    void CycleDisplayMode() override;
    void SetFullScreenFlag(bool fullScreen) override { m_bFullScreen = fullScreen; }
    void RedrawVideo() override;
    bool IsPaused() const override { return m_bPaused != 0; }
    int GetSpeedIndex() const override { return m_nSpeed; }
    int GetUiState() const override { return m_nUiState; }
    bool KeepsAspectRatio() const override { return m_bStretch == 0; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();
    void OnSysCommand(UINT id, LPARAM lParam);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnDropFiles(void* drop);
    void OnMinimize();
    void OnExit();
    void OnSnapshot();
    void OnSaveButton();
    void OnKmlButton();
    void OnUnlockButton();
    void OnDeleteButton();
    void OnRepairButton();
    void OnToolBox();
    void OnLayoutButton(UINT id);
    void OnGridClick(NMHDR* nm, LRESULT* result);
    void OnGridDblClick(NMHDR* nm, LRESULT* result);
    void OnGridSelChanging(NMHDR* nm, LRESULT* result);
    void OnGridSelChanged(NMHDR*, LRESULT* result) { *result = 0; }
    void OnListClick(NMHDR* nm, LRESULT* result);
    void OnListDblClick(NMHDR* nm, LRESULT* result);
    void OnListItemChanged(NMHDR*, LRESULT* result) { *result = 0; }

    // Engine and window messages.
    LRESULT OnPlayEnd(WPARAM, LPARAM);
    LRESULT OnPlayNext(WPARAM, LPARAM);
    LRESULT OnPlayToggle(WPARAM, LPARAM);
    LRESULT OnUiReady(WPARAM, LPARAM);
    LRESULT OnUiBusy(WPARAM, LPARAM);
    LRESULT OnGSensorSamples(WPARAM, LPARAM);
    LRESULT OnGSensorInfo(WPARAM, LPARAM);
    LRESULT OnPlayPosition(WPARAM, LPARAM);
    LRESULT OnPlayLength(WPARAM, LPARAM);
    LRESULT OnPlayReset(WPARAM, LPARAM);
    LRESULT OnSourceLostMessage(WPARAM, LPARAM);
    LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    LRESULT OnSliderMoving(WPARAM, LPARAM);
    LRESULT OnSliderMoved(WPARAM, LPARAM);
    LRESULT OnJobFinished(WPARAM, LPARAM);
    LRESULT OnJobProgress(WPARAM, LPARAM);
    LRESULT OnJobError(WPARAM, LPARAM code);
    LRESULT OnRepairDone(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

public:
    void OnSourceLost();
    // The backup dialog's calls: start the job of the current mode on the
    // first `count` entries it put in the job block; export the GPS log.
    BOOL StartGroupJob(bool unused, int count, double seconds);
    void ExportGpsLogKml(const std::vector<GpsLogEntry>& list);

private:
    // LayoutOwner.
    int ViewSizeMode() const override { return m_nViewSizeMode; }
    std::string LanguageText(int stringId, const char* english) const override;
    void SkinButton(HWND button, int bitmapId) override;
    void SetSliderBitmaps(int channelBitmap, int activeBitmap) override;
    void SetListColumnWidths(const int* widths, int count) override;
    void PlaceGridVertically() override { m_nGridOrientation = kGridVertical; }
    void RefillGrid() override;
    // RecordListHost.
    char SourceKind() const override { return m_chSourceKind; }
    const XHFileInfo* PlayerFirstFile() override;
    const XHFileInfo* PlayerNextFile(const XHFileInfo* prev) override;
    void ClearJobRunning() override { m_bJobRunning = 0; }
    void SetStatusText(const std::string& text) override { m_target.selection.status = text; }
    void ShowWarning(const std::string& text, const std::string& caption) override;
    void RecordsListed() override;
    // GroupGridHost.
    int GridOrientation() const override { return m_nGridOrientation; }
    int GridLayoutWidth() const override;
    const SkinGeometry& Skin() const override { return m_skin; }
    void ReportOutOfMemory() override;
    void SetListFocusRow(int row) override { m_nListFocusRow = row; }

    // Start-up pieces.
    void CreateLayoutButtons();
    void CreateController();
    void SetUpImageList();
    void SetUpList();
    void CreateVolumeIcon();
    void SetUpSliders();
    void SetUpLogo();
    void AutoOpenCard();

    // Source opening pieces.
    void CloseSource();
    void StopAndCloseSource();
    void ForgetSource();
    void ResetListing();
    bool OpenCardSource(bool startUp);
    int LoadSource(bool startUp);
    void ReportCardOpenFailure(int result, bool startUp);
    void WriteTimeZone(const std::string& driveRoot);
    void CueFirstClip(bool startUp);
    bool HasSource() const;
    bool FileOpen();
    void Warning(uint32_t textId);
    void Information(uint32_t textId);

    // Playback pieces.
    void SetSpeed(int index);
    void SwitchRepeatOff();
    void SetRepeatButton(bool on);
    void CheckGridFileIndx(int clip);
    bool CueClip(int clip);
    void UpdateGridScroll(int clip, bool select);
    void SelectListRow(int row, bool select);
    int ListRowOfClip(int clip) const;
    void DispatchPendingExceptPlayNext();
    void EnableGridAndList(bool enable);
    HWND Item(int id) const { return ::platform::GetDlgItem(m_hWnd, id); }
    void EnableItem(int id, bool enable);

    // Group job pieces.
    void PauseForJob();
    std::vector<int> CheckedGroups() const;
    void UncheckAllRows();
    bool AskOkCancel(uint32_t textId);
    std::string BackupFolderPrefix() const;
    bool ChooseBackupFolder();
    void StartCheckedGroupJob(BackupMode mode, const std::vector<int>& groups);
    void LaunchGroupJob(BackupMode mode, int count, double progressStep);
    void RunBackupDialog(BackupMode mode);
    friend class MainBackupHost;

    // Tool box pieces.
    void FillToolBoxTarget(ToolBoxTarget& target);
    void ReleaseCardForToolBox();
    void ReopenCardAfterToolBox();
    void ReloadLanguageTexts();
    void StopGroupJob();
    // Stops the job and forgets it, without touching the list.
    void ClearGroupJob();
    void EndGroupJob(bool cardChanged);
    void ReportJobFailure(int code);
    void RelistChangedCard(BackupMode mode);

    // GPS panel and pop-out windows.
    void CreateGpsPanel();
    void CreateHeadingArrow();
    void ShowGpsPanel(int show);
    void ShowGpsInfo(const _GpsValEntry& entry);
    // No source any more: blank texts, no fix.
    void ClearGpsPanel();
    // Fix presentation: SetGpsFix acts on a change while the panel is shown.
    void SetGpsFix(bool fix);
    void ApplyGpsFix(bool fix);
    void ShowHeading(double heading);
    void ShowSpeedUnitButtons(bool shown);
    void SetSpeedUnitMph();
    void SetSpeedUnitKmh();
    void OnPaint();
    // The speed label's colours; null for the other controls.
    HBRUSH GpsPanelCtlColor(CDC* dc, CWnd* wnd);
    LRESULT OnGpsSample(WPARAM, LPARAM entry);
    // Re-selects the current clip in the list and the grid.
    void UpdateFileFocus();
    void OnViewSizeChange(int mode);
    void SetViewSizeWhilePlaying(int mode);
    // The layout buttons and menu items of this block; false for other ids.
    bool OnViewButton(UINT id);
    void OnViewMenu(UINT id);
    void ShowGSensorWindow(int show);
    void ToggleGSensorWindow();
    void ToggleGSensorDocking();
    LRESULT OnGSensorClosed(WPARAM, LPARAM);
    // The playing frame, as the seek slider's thumb shows it, to the G-sensor cursor.
    void MoveGSensorCursor(int frame);

public:
    // Map window.
    // From the tool box: 0 the first map provider's page, 1 the second's.
    void SetMapProvider(int provider);
    // Hands a GPS value to the map window, when one is open.
    void ForwardGpsToMap(const _GpsValEntry& entry);
    void ShowMapWindow(int show, int value);
    void ToggleMapWindow();
    void ToggleMapDocking();
    CGoogleMapDlg* MapWindow() const { return m_pMapDlg.get(); }
    int GpsInfoFlag() const { return m_nGpsInfoFlag; }
    int MapProviderValue() const { return m_nMapProvider; }
    bool MapOpening() const { return m_bMapOpening; }
    // MapWindowHost.
    int MapClipCount() const override { return m_records.ClipCount(); }
    const ClipRecord& MapClip(int index) const override { return m_records.Clip(index); }
    int MapCurrentClip() const override { return m_nCurrentClip; }
    int MapFocusedListRow() const override { return m_nListFocusRow; }
    void MapRecordingGps(int listIndex, std::vector<_GpsValEntry>& points) override;

private:
    LRESULT OnMapClosed(WPARAM, LPARAM);
    LRESULT OnDockToggle(WPARAM, LPARAM);
    LRESULT OnGpsClear(WPARAM, LPARAM);
    void OpenMapWindowAtStart();
    // The main window ends: the map window goes, the stored wish stays.
    void EndMapWindow();
    void CreateMapWindow();
    void CloseMapWindow();
    // The map page's status and track as playback goes.
    void MapPageReady();
    void MapPagePause();
    void MapPageStop();
    void MapPageMark();
    void MapPageRedrawTrack();

    CSettingsFile& m_settings;
    platform::Clock& m_clock;
    SkinGeometry m_skin;

    HICON m_hIcon = nullptr;
    CImageList m_imageList;
    CColorListCtrl m_list;
    std::vector<XHCtrl*> m_controllers;
    driver m_driver;
    int m_bPaused = 0;
    int m_bFirstClip = 0;
    int m_bSkipFirstNext = 0;
    CColorCStatic m_view0, m_view1;
    SourceTarget m_target;
    int m_bPasswordAccepted = 0;
    int m_bJobRunning = 0;
    CGridCtrl m_grid;
    int m_nListFocusRow = -1;
    int m_nCurrentClip = 0;
    int m_nJumpDistance = 0;
    int m_nJumpDirection = 0;
    int m_nGridOrientation = kGridHorizontal;
    unsigned char m_bGridDblClick = 0;
    unsigned char m_bGridRow0 = 0;
    mutable CObjLayout m_layout;
    CVxSkinButton m_btnOpen, m_btnStop, m_btnPlay, m_btnFast, m_btnSlow, m_btnSave, m_btnSnapshot,
        m_btnToolbox, m_btnMinimise, m_btnExit;
    CVxSkinButton m_layoutButtons[15];
    int m_nViewSizeMode = 2;
    int m_nPrevViewSizeMode = 2;
    CToolTipCtrl m_toolTip;
    COLORREF m_crListText = 0x000080;
    CTransStatic m_logo;
    CStatic m_volumeIcon;
    HBRUSH m_hBlackBrush = nullptr;
    CTextProgressCtrl m_progress;
    RecordingList m_records;
    int m_nSpeed = 4;
    CBitmapSlider m_seekSlider, m_volumeSlider;
    int m_bDragging = 0;
    int m_bPausedBeforeDrag = 0;
    unsigned char m_bRepeat = 0;
    unsigned char m_bRotate = 0;
    unsigned char m_bStretch = 0;
    GSensorBlockInfo m_gsensorInfo{};
    std::vector<uint8_t> m_gsensorSamples;
    MediaPlayCtrl* m_pPlayer = nullptr;
    char m_chSourceKind = 0;
    int m_nTimeZoneResult = 0;
    std::string m_cardDriveRoot;
    unsigned char m_bAskPassword = 0;
    int m_nUiState = kUiStart;
    int m_nListedFileCount = 0;
    bool m_bFullScreen = false;
    bool m_bDestroyed = false;
    uint16_t m_uiLanguage = 0;
    // The running group job; its entries stay until the job ended.
    std::vector<GroupJobEntry> m_jobEntries;
    BackupMode m_jobMode = BackupMode::Backup;
    unsigned char m_bRepairFlag = 0;
    double m_dProgressStep = 0;
    double m_dProgress = 0;
    int m_nClipToReselect = 0;
    // The mode the backup dialog opens in (the delete, unlock and KML flags).
    BackupMode m_dialogMode = BackupMode::Backup;
    std::vector<GpsLogEntry> m_gpsLog;
    unsigned char m_bCardReleased = 0;  // the tool box works on the open card
    // GPS panel.
    int m_nGpsPanelShown = 0;
    int m_nGpsInfoFlag = 0;
    int m_bGpsFix = 0;
    int m_bMph = 0;
    CFont m_gpsFont;
    CStatic m_gpsFixIcon, m_gpsNoFixIcon, m_headingArrow;
    CBitmap m_gpsFixBitmap, m_gpsNoFixBitmap, m_headingStartBitmap;
    CBitmap m_headingBitmaps[8];
    int m_nHeadingIndex = 4;
    CTransStatic m_speedLabel;
    COverlayText m_overlayLongitude, m_overlayLatitude, m_overlaySpeed;
    // View sizes and the G-sensor window.
    unsigned char m_bResizePause = 0;
    int m_nDisplayMode = 0;
    std::unique_ptr<CGSensor> m_pGSensor;
    bool m_bGSensorOpenAtEnd = false;
    // Map window.
    int m_nMapProvider = 0;
    std::unique_ptr<CGoogleMapDlg> m_pMapDlg;
    bool m_bMapWanted = false;    // open the map at the next start
    bool m_bMapOpening = false;   // waiting for the map service's reach check
    std::shared_ptr<bool> m_mapCheckAlive = std::make_shared<bool>(true);
};
