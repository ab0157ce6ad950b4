#pragma once
// The layout engine of the main window: one rectangle per element from the
// skin record, the view size mode, the screen size and the docking state of
// the map and G-sensor windows; moves the windows there and docks or floats
// the two pop-out windows.
//
// The main window hands over its controls as window handles (buttons are
// found by command id among the main window's children) and answers the few
// things only it knows through LayoutOwner.

#include <string>

#include "app/SkinGeometry.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

// Control ids the layout engine places.
namespace layout_id {
constexpr int kView = 1078;
constexpr int kGrid = 1033;
constexpr int kList = 1034;
constexpr int kProgress = 1010;
constexpr int kSlider = 1088;
constexpr int kExit = 1011;
constexpr int kMinimise = 1015;
constexpr int kLarge = 1116;
constexpr int kMedium = 1117;
constexpr int kSmall = 1118;
constexpr int kSlow = 1095;
constexpr int kStop = 1001;
constexpr int kPlay = 1002;
constexpr int kFast = 1096;
constexpr int kOpen = 32786;
constexpr int kSnapshot = 1004;
constexpr int kSave = 1003;
constexpr int kDelete = 1112;
constexpr int kToolbox = 1014;
constexpr int kUnlock = 1113;
constexpr int kGSensorButton = 1114;
constexpr int kMapButton = 1115;
constexpr int kMph = 1119;
constexpr int kKmh = 1120;
constexpr int kRepair = 1121;
constexpr int kMapDock = 1122;
constexpr int kGSensorDock = 1123;
constexpr int kKml = 1124;
constexpr int kRotate = 1125;
constexpr int kRepeat = 1126;
constexpr int kHiddenStatus = 1136;
}  // namespace layout_id

struct LayoutControls {
    HWND body = nullptr;  // the main window, top level
    HWND view = nullptr;
    HWND grid = nullptr;
    HWND list = nullptr;
    HWND progress = nullptr;
    HWND slider = nullptr;
    HWND volumeIcon = nullptr;
    HWND volumeSlider = nullptr;
    CToolTipCtrl* toolTip = nullptr;  // the main window's, created; null: no tips
};

class LayoutOwner {
public:
    virtual int ViewSizeMode() const = 0;
    // The interface language's string of an id; the English text when it has none.
    virtual std::string LanguageText(int stringId, const char* english) const = 0;
    // Gives the button its bitmap; the button takes the size of one frame.
    virtual void SkinButton(HWND button, int bitmapId) = 0;
    virtual void SetSliderBitmaps(int channelBitmap, int activeBitmap) = 0;
    virtual void SetListColumnWidths(const int* widths, int count) = 0;
    // The grid is placed in its right-hand column: clips along the rows.
    virtual void PlaceGridVertically() = 0;
    virtual void RefillGrid() = 0;
    // The PLAY/PAUSE button's bitmap and tip follow the paused state.
    virtual void UpdatePlayButton() = 0;

protected:
    ~LayoutOwner() = default;
};

// One placed element. Rectangles of child windows are in the main window's
// client coordinates, those of top-level windows in screen coordinates.
class CObjLayoutBase {
public:
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }
    bool Floating() const { return m_floating; }
    HWND Window() const { return m_wnd; }
    const CRect& Rect() const { return m_rect; }

    // Stores the window; floating := it has a sizing frame.
    bool AttachWindow(HWND window, bool* floating);
    // Stores the window; true when it exists, has a width and no sizing frame.
    bool IsDocked(HWND window);
    // Docks the window into the owner (floating false) or floats it.
    void SetFloating(HWND window, bool floating, HWND owner);
    static void DockWindow(HWND window, HWND parent, bool dock);

private:
    friend class CObjLayout;
    void Bind(HWND window) { m_wnd = window; }
    void MoveWindowToRect() const;

    HWND m_wnd = nullptr;
    bool m_floating = false;
    bool m_enabled = false;
    float m_scale = 1.0f;
    CRect m_rect{0, 0, 0, 0};
};

enum LayoutDockState { kDockNone = 0, kDockDocked = 1, kDockFloating = 2 };

constexpr int kListColumnCount = 5;
constexpr int kToolbarGroupCount = 6;
constexpr int kToolbarGroupSize = 10;

class CObjLayout {
public:
    CObjLayout(LayoutOwner& owner, SkinGeometry* skin);

    // Binds the controls and lays them out; map and G-sensor null when closed.
    void Init(const LayoutControls& controls, HWND mapWindow, HWND gsensorWindow);
    void Relayout(bool dockPass);
    void PlaceStatusItems();
    void RefreshWindow();
    void SetRepeatButton(int state);
    // The button tips again, after a change of interface language.
    void ReloadToolTips();
    // The pop-out windows as they open (the window) and close (null).
    void SetMapWindow(HWND window) { m_map.Bind(window); }
    void SetGSensorWindow(HWND window) { m_gsensor.Bind(window); }

    static int ButtonId(int index) { return 1112 + index; }
    static void MoveItem(HWND window, int x, int y, int width, int height);

    CObjLayoutBase& MapItem() { return m_map; }
    CObjLayoutBase& GSensorItem() { return m_gsensor; }
    CObjLayoutBase& GridItem() { return m_grid; }
    CObjLayoutBase& ListItem() { return m_list; }
    const CRect& ViewRect() const { return m_view.Rect(); }
    int MapDockState() const { return m_mapDock; }
    int GSensorDockState() const { return m_gsensorDock; }
    bool IsSmallScreen() const { return m_smallScreen; }
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    const int* ListColumnWidths() const { return m_columnWidths; }

private:
    int Mode() const;
    HWND Button(int id) const;
    bool GSensorOpen() const;
    bool GSensorStripUnderView();
    void ComputeView();
    void ComputeBody();
    void ComputeGrid();
    void ComputeList();
    bool ComputeMap();
    bool ComputeGSensor();
    void ComputeProgress();
    void ComputeSlider();
    void ComputeButtons();
    void PlaceToolbar();
    void SetToolTips(bool add);
    void DockPass(CObjLayoutBase& item, int& dockState, bool isGSensor);

    LayoutOwner& m_owner;
    SkinGeometry* m_skin;
    LayoutControls m_controls;
    bool m_bound = false;
    CObjLayoutBase m_body, m_view, m_grid, m_list, m_map, m_gsensor, m_progress, m_slider;
    CObjLayoutBase m_buttons;  // its rectangle carries the toolbar rows' vertical shift
    int m_repeatState = 0;
    CObjLayoutBase m_volumeSlider;
    int m_groupCount[kToolbarGroupCount] = {};
    CObjLayoutBase m_toolbar[kToolbarGroupCount * kToolbarGroupSize];
    int m_columnWidths[kListColumnCount] = {};
    CRect m_lastViewRect{0, 0, 0, 0};
    int m_lastGridHeight = 0;
    int m_lastButtonPositionSum = 0;
    int m_mapDock = kDockNone;
    int m_gsensorDock = kDockNone;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_smallScreen = false;
};
