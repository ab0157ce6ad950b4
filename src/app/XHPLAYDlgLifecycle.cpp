// The main window's construction, start-up sequence and shut-down.
#include <cstdio>

#include "app/AboutDlg.h"
#include "app/DialogFontScaler.h"
#include "app/UserLanguage.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/controls/Menu.h"
#include "platform/gui/shell/Shell.h"

namespace {

// The low four bits of a system command are reserved for Windows, so the id is a multiple of 16
// and fits the mask in OnSysCommand.
constexpr int kAboutItem = 0x10;
constexpr uint32_t kTextAbout = 411;
constexpr int kIconId = 133;
constexpr int kImageListBitmap = 165;
constexpr int kBackgroundBitmap = 148;
constexpr int kLogoBitmap = 199;
constexpr int kVolumeIconId = 191;
constexpr int kMenuMap = 32815;

// "OVL" is the maker's other brand; this program shows "KT".
std::string Rebranded(std::string text) {
    // The search resumes two characters on, just past the inserted "KT", so new text is not
    // scanned again: "OVLOVL" becomes "KTOVL", then "KTKT".
    for (size_t at = text.find("OVL"); at != std::string::npos; at = text.find("OVL", at + 2))
        text.replace(at, 3, "KT");
    return text;
}

struct ListColumn {
    uint32_t textId;
    int width;
};
// Entries stand in column order, each with its heading's text id and its width. SetUpList indexes
// this table up to kListColumnCount, so the count and the table must change together.
constexpr ListColumn kListColumns[] = {{102, 180}, {171, 80}, {103, 172}, {170, 120}, {169, 120}};

}  // namespace

// Connects buttons, menu commands and engine messages to their handlers. A button and its menu
// entries share one handler, as kPlay, ID_VIEW_PAUSE and ID_FULL_PAUSE do with OnPlayPause, so a
// change there affects each route. The range entries cover every id between their ends; a new id
// inside a range would be caught too.
BEGIN_MESSAGE_MAP(CXHPLAYDlg, CVxSkinDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_DROPFILES()
    ON_WM_PAINT()
    ON_BN_CLICKED(1015, OnMinimize)
    ON_BN_CLICKED(1011, OnExit)
    ON_BN_CLICKED(layout_id::kOpen, OnOpen)
    ON_BN_CLICKED(layout_id::kStop, OnStop)
    ON_BN_CLICKED(layout_id::kPlay, OnPlayPause)
    ON_BN_CLICKED(layout_id::kSlow, OnSlowPlay)
    ON_BN_CLICKED(layout_id::kFast, OnFastPlay)
    ON_BN_CLICKED(layout_id::kSave, OnSaveButton)
    ON_BN_CLICKED(layout_id::kSnapshot, OnSnapshot)
    ON_BN_CLICKED(layout_id::kToolbox, OnToolBox)
    ON_COMMAND_RANGE(1112, 1127, OnLayoutButton)
    ON_COMMAND(ID_VIEW_PAUSE, OnPlayPause)
    ON_COMMAND(ID_FULL_PAUSE, OnPlayPause)
    ON_COMMAND(ID_VIEW_STOP, OnStop)
    ON_COMMAND(ID_VIEW_OPEN, OnOpen)
    ON_COMMAND(ID_VIEW_SNAPSHOT, OnSnapshot)
    ON_COMMAND(ID_VIEW_FASTPLAY, OnFastPlay)
    ON_COMMAND(ID_FULL_FASTPLAY, OnFastPlay)
    ON_COMMAND(ID_VIEW_SLOWPLAY, OnSlowPlay)
    ON_COMMAND(ID_FULL_SLOWPLAY, OnSlowPlay)
    ON_COMMAND(ID_VIEW_TOOLBOX, OnToolBox)
    ON_COMMAND(ID_FULL_RATIO, OnRatio)
    ON_COMMAND_RANGE(ID_FULL_CH1, ID_FULL_CH12, OnViewMenu)
    ON_COMMAND_RANGE(ID_VIEW_CH1, ID_VIEW_CH12, OnViewMenu)
    ON_COMMAND(ID_VIEW_GSENSOR, ToggleGSensorWindow)
    ON_NOTIFY(NM_CLICK, layout_id::kList, OnListClick)
    ON_NOTIFY(NM_DBLCLK, layout_id::kList, OnListDblClick)
    ON_NOTIFY(LVN_ITEMCHANGED, layout_id::kList, OnListItemChanged)
    ON_NOTIFY(NM_CLICK, layout_id::kGrid, OnGridClick)
    ON_NOTIFY(NM_DBLCLK, layout_id::kGrid, OnGridDblClick)
    ON_NOTIFY(GVN_SELCHANGING, layout_id::kGrid, OnGridSelChanging)
    ON_NOTIFY(GVN_SELCHANGED, layout_id::kGrid, OnGridSelChanged)
    ON_MESSAGE(WM_PLAY_END, OnPlayEnd)
    ON_MESSAGE(WM_PLAY_NEXT, OnPlayNext)
    ON_MESSAGE(WM_PLAY_TOGGLE, OnPlayToggle)
    ON_MESSAGE(WM_UI_READY, OnUiReady)
    ON_MESSAGE(WM_UI_BUSY, OnUiBusy)
    ON_MESSAGE(WM_GPS_SAMPLE, OnGpsSample)
    ON_MESSAGE(WM_GPS_CLEAR, OnGpsClear)
    ON_MESSAGE(WM_GSENSOR_SAMPLES, OnGSensorSamples)
    ON_MESSAGE(WM_GSENSOR_INFO, OnGSensorInfo)
    ON_MESSAGE(WM_PLAY_POSITION, OnPlayPosition)
    ON_MESSAGE(WM_PLAY_LENGTH, OnPlayLength)
    ON_MESSAGE(WM_PLAY_RESET, OnPlayReset)
    ON_MESSAGE(WM_GSENSOR_CLOSED, OnGSensorClosed)
    ON_MESSAGE(WM_SOURCE_LOST, OnSourceLostMessage)
    ON_MESSAGE(WM_JOB_FINISHED, OnJobFinished)
    ON_MESSAGE(WM_JOB_PROGRESS, OnJobProgress)
    ON_MESSAGE(WM_JOB_ERROR, OnJobError)
    ON_MESSAGE(WM_REPAIR_DONE, OnRepairDone)
    ON_MESSAGE(WM_BACKUP_START, OnIgnored)
    ON_MESSAGE(WM_BITMAPSLIDER_MOVING, OnSliderMoving)
    ON_MESSAGE(WM_BITMAPSLIDER_MOVED, OnSliderMoved)
    // Map window.
    ON_MESSAGE(WM_MAP_CLOSED, OnMapClosed)
    ON_MESSAGE(WM_DOCK_TOGGLE, OnDockToggle)
    ON_COMMAND(kMenuMap, ToggleMapWindow)
END_MESSAGE_MAP()

CXHPLAYDlg::CXHPLAYDlg(CSettingsFile& settings, platform::Clock& clock, CWnd* parent)
    : CVxSkinDialog(IDD, parent),
      m_settings(settings),
      m_clock(clock),
      m_skin(DefaultSkinGeometry()),
      m_controllers(kControllerSlots, nullptr),
      m_layout(*this, &m_skin) {
    // OnCtlColor hands this brush out for as long as the window lives, so it is made once here and
    // deleted in the destructor.
    m_hBlackBrush = CreateSolidBrush(RGB(0, 0, 0));
    m_hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(kIconId));
    m_layout.GridItem().SetEnabled(true);
    m_layout.ListItem().SetEnabled(true);
    // The map and the G-sensor take no room in the layout yet; ShowGSensorWindow enables the
    // latter's item once its window exists.
    m_layout.MapItem().SetEnabled(false);
    m_layout.GSensorItem().SetEnabled(false);
}

CXHPLAYDlg::~CXHPLAYDlg() {
    // The window must go before the settings are saved: OnDestroy is what records in
    // m_bGSensorOpenAtEnd whether the G-sensor window was open.
    if (m_hWnd) DestroyWindow();
    CSettingsFile::ExitState state;
    state.mapWindowOpen = m_bMapWanted;
    state.mapProvider = m_settings.MapProvider();
    state.language = GetUiLanguage();
    state.gsensorWindowOpen = m_bGSensorOpenAtEnd;
    m_settings.SaveAtExit(state);
    if (m_hBlackBrush) DeleteObject(m_hBlackBrush);
    // Covers a dialog whose OnDestroy did not run. The comparison avoids clearing another dialog's
    // registration.
    if (GetMainDlg() == this) SetMainDlg(nullptr);
}

// Binds the members to controls the dialog template provides. The grid, the sliders and the layout
// buttons are absent because CreateLayoutButtons makes them in code.
void CXHPLAYDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, layout_id::kList, m_list);
    DDX_Control(dx, layout_id::kView, m_view0);
    DDX_Control(dx, main_id::kSecondView, m_view1);
    DDX_Control(dx, layout_id::kOpen, m_btnOpen);
    DDX_Control(dx, layout_id::kStop, m_btnStop);
    DDX_Control(dx, layout_id::kPlay, m_btnPlay);
    DDX_Control(dx, layout_id::kFast, m_btnFast);
    DDX_Control(dx, layout_id::kSlow, m_btnSlow);
    DDX_Control(dx, layout_id::kSave, m_btnSave);
    DDX_Control(dx, layout_id::kSnapshot, m_btnSnapshot);
    DDX_Control(dx, layout_id::kToolbox, m_btnToolbox);
    DDX_Control(dx, layout_id::kMinimise, m_btnMinimise);
    DDX_Control(dx, layout_id::kExit, m_btnExit);
    DDX_Control(dx, layout_id::kProgress, m_progress);
}

// Start-up runs in dependent steps: the base call binds the template's controls, the language is
// chosen, the remaining controls and the engine controller are made, the layout takes their
// handles, and the optional panels open. The card is opened near the end, when its messages and
// listing have somewhere to go.
BOOL CXHPLAYDlg::OnInitDialog() {
    CVxSkinDialog::OnInitDialog();
    SetMainDlg(this);
    if (HMENU system = GetSystemMenu(m_hWnd, FALSE)) {
        const std::string about = Rebranded(LoadLangString(kTextAbout));
        if (!about.empty()) {
            AppendMenu(system, MF_SEPARATOR, 0, nullptr);
            AppendMenu(system, MF_STRING, kAboutItem, about.c_str());
        }
    }
    // The same icon serves as the large one, wParam 1, and the small one, wParam 0.
    if (m_hIcon) {
        ::platform::SendMessage(m_hWnd, WM_SETICON, 1, reinterpret_cast<LPARAM>(m_hIcon));
        ::platform::SendMessage(m_hWnd, WM_SETICON, 0, reinterpret_cast<LPARAM>(m_hIcon));
    }
    // The language is set before SetUpList and CreateGpsPanel, which load their texts once and
    // would otherwise show them in another language.
    m_uiLanguage = m_settings.LoadUiLanguage(UserDefaultLanguageId());
    SetUiLanguage(m_uiLanguage);
    {
        DialogFontScaler scaler;
        scaler.Attach(nullptr, m_hWnd, IDD, 96);
    }
    // The Windows message filter, update check and the "Vista" frame
    // heights have no counterpart here.
    CreateLayoutButtons();
    // Needs the two video views, bound by the base call, and this window's handle for the engine's
    // messages.
    CreateController();
    // Runs before SetUpList, which attaches the same image list to the recording list.
    SetUpImageList();
    SetUpList();

    SetUIState(kUiStart);
    SetRoundCorners(11, 11);
    SetBitmap(kBackgroundBitmap);
    ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    ::platform::MoveWindow(m_hWnd, m_skin.windowPosition.x, m_skin.windowPosition.y, m_skin.windowSize.x, m_skin.windowSize.y,
               TRUE);

    m_nGridOrientation = kGridHorizontal;
    SetUpLogo();
    m_toolTip.Create(this);
    CreateVolumeIcon();
    // The layout is given plain window handles, so the grid, sliders and volume icon all have to
    // be created by now; a later one would be handed over as null.
    LayoutControls controls;
    controls.body = m_hWnd;
    controls.view = m_view0.m_hWnd;
    controls.grid = m_grid.m_hWnd;
    controls.list = m_list.m_hWnd;
    controls.progress = m_progress.m_hWnd;
    controls.slider = m_seekSlider.m_hWnd;
    controls.volumeIcon = m_volumeIcon.m_hWnd;
    controls.volumeSlider = m_volumeSlider.m_hWnd;
    controls.toolTip = &m_toolTip;
    m_layout.Init(controls, nullptr, nullptr);
    m_layout.Relayout(true);

    m_bPaused = 0;
    if (m_skin.settingsFlag == 1) {
        CreateGpsPanel();
        // The order matters: the panel's controls must exist before ShowGpsPanel shows them, and
        // the settings must be loaded before ShowInfo is asked. The skin supplies the two
        // defaults.
        m_settings.LoadSettings(m_skin.mapDefault != 0, m_skin.m_bGsensorDef != 0);
        ShowGpsPanel(m_settings.ShowInfo() ? SW_SHOW : SW_HIDE);
    }
    m_gsensorSamples.clear();
    // Both the skin and the user's setting have to agree. This comes after m_layout.Init because
    // opening the window makes the layout run.
    if (m_skin.m_bGsensorDef == 1 && m_settings.GSensorEnabled()) ShowGSensorWindow(SW_SHOW);
    m_nTimeZoneResult = 0;
    SetUpSliders();
    // Run again because the G-sensor window and the slider set-up came after the first pass.
    m_layout.Relayout(true);
    OpenMapWindowAtStart();

    m_bFullScreen = false;
    // Has to follow CreateController, which fills slot 0. OnDestroy releases this player before
    // the controllers.
    m_pPlayer = PlayerGetMediaPlayCtrl(m_controllers[0]);
    // Card mode is the state assumed before AutoOpenCard runs.
    m_chSourceKind = 'C';
    m_bRotate = 0;
    PlayerSetRotate(m_controllers[0], 0);
    ::platform::DragAcceptFiles(m_hWnd, TRUE);
    ::platform::SetFocus(Item(layout_id::kOpen));
    AutoOpenCard();
    ::platform::SetFocus(m_list.m_hWnd);
    return TRUE;
}

// Makes the controls the template lacks. The rectangles are placeholders, as the layout moves the
// controls later. Ids come from CObjLayout::ButtonId, the same mapping CreateGpsPanel uses to find
// the unit buttons. Those fifteen buttons start hidden, while the sliders start visible.
void CXHPLAYDlg::CreateLayoutButtons() {
    for (int i = 0; i < 15; ++i) {
        const RECT r = {0, 0, 10, 10};
        m_layoutButtons[i].Create("", WS_CHILD | BS_OWNERDRAW, r, this, static_cast<UINT>(CObjLayout::ButtonId(i)));
    }
    // The grid and the sliders are made here, not by the template.
    const RECT none = {0, 0, 10, 10};
    m_grid.Create(none, this, layout_id::kGrid);
    m_seekSlider.Create(WS_CHILD | WS_VISIBLE, none, this, layout_id::kSlider);
    m_volumeSlider.Create(WS_CHILD | WS_VISIBLE, none, this, main_id::kVolumeSlider);
}

void CXHPLAYDlg::CreateController() {
    m_controllers[0] = PlayerCreateCtrl(m_clock);
    // From here on the engine has this window as the target for its messages, which arrive through
    // the message map.
    PlayerSetNotifyWindow(m_controllers[0], m_hWnd, 0);
    PlayerSetVideoWindows(m_controllers[0], m_view0.m_hWnd, m_view1.m_hWnd);
    m_view0.SetOwnerDlg(this);
    m_view0.SetBkColor(m_skin.viewFill);
}

// Prepares the 16 by 16 pictures shared by the grid and the recording list. Both keep referring to
// m_imageList, so it is a member and not a local. If the bitmap fails to load, the list stays
// empty but remains valid to attach.
void CXHPLAYDlg::SetUpImageList() {
    m_imageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
    CBitmap images;
    // Magenta is the mask colour: pixels of exactly that colour are drawn as transparent.
    if (images.LoadBitmap(kImageListBitmap)) m_imageList.Add(&images, RGB(255, 0, 255));
    m_grid.SetFixedCellGradient(0x806060, 0x202020);
    m_grid.SetFixedCellEdgeColors(0x606060, 0x000000);
    m_grid.m_pImageList = &m_imageList;
}

void CXHPLAYDlg::SetUpList() {
    m_list.SetExtendedStyle(0x226);
    m_list.SetImageList(&m_imageList, LVSIL_SMALL);
    m_list.SetTextColor(m_crListText);
    m_list.SetHeaderGradient(0xACA0A0, 0x646060);
    for (int i = 0; i < kListColumnCount; ++i)
        m_list.InsertColumn(i, LoadLangString(kListColumns[i].textId).c_str(), LVCFMT_LEFT, kListColumns[i].width);
    // Follows the loop, so the header is set up with its columns in place.
    m_list.InitHeader();
}

void CXHPLAYDlg::SetUpLogo() {
    CBitmap logo;
    BITMAP bm{};
    // Both the load and the size query must succeed. Otherwise the logo control is still created,
    // with zero width and height and no picture.
    const bool loaded = logo.LoadBitmap(kLogoBitmap) && logo.GetBitmap(&bm);
    const RECT r = {6, 3, 6 + (loaded ? bm.bmWidth : 0), 3 + (loaded ? bm.bmHeight : 0)};
    m_logo.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, r, this, main_id::kLogo);
    // Detach takes the handle away from the local CBitmap, whose destructor would otherwise delete
    // the picture the control is showing.
    if (loaded) m_logo.SetBitmap(static_cast<HBITMAP>(logo.Detach()));
}

// Made before the layout takes the controls' handles: the layout places it.
void CXHPLAYDlg::CreateVolumeIcon() {
    // A 16 by 16 starting place, 540 to 556 across and 724 to 740 down.
    const RECT iconRect = {540, 724, 556, 740};
    m_volumeIcon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, iconRect, this, main_id::kVolumeIcon);
    // Without the icon the control stays, just empty, so the layout still gets a valid handle.
    if (HICON volume = LoadIcon(nullptr, MAKEINTRESOURCE(kVolumeIconId))) m_volumeIcon.SetIcon(volume);
}

// Gives both sliders their pictures and starting values. The seek slider begins disabled with a
// range of 0 to 0, as there is no recording to seek in yet; the volume slider begins at 10, the
// top of its range.
void CXHPLAYDlg::SetUpSliders() {
    m_seekSlider.SetBitmapChannel(341, 344, FALSE);
    m_seekSlider.SetBitmapThumb(347, 348, TRUE, CLR_DEFAULT);
    m_seekSlider.DrawFocusRect(FALSE);
    m_seekSlider.SetRange(0, 0);
    m_seekSlider.SetPos(0);
    m_seekSlider.ShowWindow(m_skin.sliderFlag ? SW_SHOW : SW_HIDE);
    m_bDragging = 0;
    m_seekSlider.Enable(FALSE);

    m_volumeSlider.SetBitmapChannel(190, 191, TRUE);
    m_volumeSlider.SetBitmapThumb(192, 194);
    m_volumeSlider.DrawFocusRect(FALSE);
    m_volumeSlider.SetRange(0, 10);
    m_volumeSlider.SetPos(10);
    m_volumeSlider.SetPageSize(25);
}

// Takes the window's parts down in the reverse of their dependence: map, playback, job, player,
// controllers, card. The order keeps each part alive while something may still use it.
// m_bDestroyed makes a second call return at once, so nothing is released twice.
void CXHPLAYDlg::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    EndMapWindow();
    // Playback is stopped before its file is closed, and both happen while m_pPlayer is still
    // valid.
    if (HasSource()) {
        PlayerStop(m_pPlayer);
        PlayerCloseFile(m_pPlayer);
    }
    // A running job reads the player's play list: it is stopped and joined
    // first, then the engine's threads before the controllers go.
    PlayerStopJob(m_controllers[0]);
    PlayerReleaseMediaPlayCtrl(m_pPlayer);
    m_pPlayer = nullptr;
    for (XHCtrl*& ctrl : m_controllers) {
        if (ctrl) PlayerDestroyCtrl(ctrl);
        // Clearing each slot leaves no dangling pointer behind; empty slots are passed over.
        ctrl = nullptr;
    }
    // Closed after the controllers, so that none is left reading from it.
    PlayerCloseCard();
    m_gsensorSamples.clear();
    // Recorded before the window is destroyed below, since the destructor saves this value
    // afterwards.
    m_bGSensorOpenAtEnd = m_pGSensor != nullptr;
    if (m_pGSensor) {
        // ShowGSensorWindow is not used here because it would run the layout on a window that is
        // going away.
        m_layout.SetGSensorWindow(nullptr);
        m_pGSensor->DestroyWindow();
        m_pGSensor.reset();
    }
    if (GetMainDlg() == this) SetMainDlg(nullptr);
    Default();
}

void CXHPLAYDlg::OnSysCommand(UINT id, LPARAM) {
    // Windows may use the low four bits for itself, so they are masked off: 0x10 and 0x12 both
    // open the About box. Other commands, such as move and close, get their default handling.
    if ((id & 0xFFF0) != kAboutItem) {
        Default();
        return;
    }
    CAboutDlg about(this);
    about.DoModal();
}

HBRUSH CXHPLAYDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
    // The speed label is asked for first, as it needs a see-through background; everything else
    // gets black.
    if (HBRUSH panel = GpsPanelCtlColor(dc, wnd)) return panel;
    return m_hBlackBrush;
}

void CXHPLAYDlg::OnMinimize() { ::platform::ShowWindow(m_hWnd, SW_MINIMIZE); }

void CXHPLAYDlg::OnExit() { EndDialog(IDOK); }

// Left empty so that the dialog's default OK command does not close the main window. OnExit and
// OnCancel are the handlers that end it.
void CXHPLAYDlg::OnOK() {}

void CXHPLAYDlg::OnCancel() { EndDialog(IDCANCEL); }

// Sees messages before the focused control does. The tooltip gets each one first, because mouse
// messages over a child control go to that child and not to this window.
BOOL CXHPLAYDlg::PreTranslateMessage(MSG* msg) {
    if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(msg);
    // Escape during full screen is turned into a double click on the first view and consumed here.
    // Passed on, it would reach the dialog as a cancel and end the program's window.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && CColorCStatic::IsAnyFullScreen()) {
        m_view0.OnLButtonDblClk(0, CPoint(0, 0));
        return TRUE;
    }
    // Enter is swallowed so that it does not press the default button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
    return CVxSkinDialog::PreTranslateMessage(msg);
}
