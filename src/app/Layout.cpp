/*
 * Computes the rectangles of the main window and its child and pop-out windows for the current
 * view size mode and moves them there. Init binds the window handles, sets starting rectangles and
 * ends with a full Relayout. Relayout works from the view outwards: the docked windows hang on the
 * view, the list on the strip under it, the grid on both, and the body on the list. Some Compute
 * methods only fill an m_rect that a later MoveWindowToRect applies, while those of the map and
 * the slider also move the window. Because these rectangles are shared members, the order of the
 * calls matters.
 */
#include "app/Layout.h"

#include <algorithm>

#include "app/ViewSizeTable.h"
#include "platform/gui/controls/Progress.h"

namespace {

constexpr int kBodyExtraMode0 = 95;   // caption row above, toolbar row below the view
constexpr int kBodyBelowList = 56;    // toolbar row under the list
constexpr int kMode1BodyWidth = 1148;
constexpr int kMode2BodyWidth = 936;
constexpr int kMode0ViewTop = 36;
constexpr int kProgressHeight = 20;
constexpr int kListDesignHeight = 640;
constexpr int kGridRightEdge = 932 - 640 - 4;
constexpr int kMapSize = 928 - 8 - 640;
constexpr int kGSensorHeight = 54;
constexpr int kGSensorFrameHeight = 54 + 25;
constexpr int kGSensorSmallWidth = 300;
constexpr int kGSensorAboveBottom = 48;
constexpr int kGSensorInitialSize = 300;
constexpr int kPullBackMinScreen = 640;
constexpr int kPullBackMaxScreen = 2000;
constexpr int kTaskbarHeight = 32;
constexpr int kColumnBase[kListColumnCount] = {60, 50, 130, 70, 70};
// The column widths add up to 380, so this changes with kColumnBase; ComputeList shares out only
// the width beyond it.
constexpr int kColumnBaseSum = 380 + 2;

bool Exists(HWND window) { return window != nullptr && IsWindow(window); }

// The window's rectangle in its parent's client coordinates (screen for a
// top-level window).
CRect PlacedRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    HWND parent = GetAncestorParent(window);
    if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return CRect(r);
}

// SW_SHOWNA shows the window without activating it, so a relayout leaves the active window as it
// was.
void Show(HWND window, bool show) {
    if (Exists(window)) ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

CObjLayout::CObjLayout(LayoutOwner& owner, SkinGeometry* skin) : m_owner(owner), m_skin(skin) {
    m_grid.SetEnabled(true);
    m_list.SetEnabled(true);
}

int CObjLayout::Mode() const {
    int mode = m_owner.ViewSizeMode();
    return mode >= 0 && mode < kViewSizeModeCount ? mode : kStartViewSizeMode;
}

HWND CObjLayout::Button(int id) const { return Exists(m_controls.body) ? GetDlgItem(m_controls.body, id) : nullptr; }

void CObjLayout::MoveItem(HWND window, int x, int y, int width, int height) {
    if (!Exists(window)) return;
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

void CObjLayout::Init(const LayoutControls& controls, HWND mapWindow, HWND gsensorWindow) {
    m_controls = controls;
    m_bound = Exists(controls.body);
    // Without a body window m_bound is false, and Relayout, PlaceStatusItems and RefreshWindow
    // then return at once.
    if (!m_bound) return;
    // What was last moved belongs to the windows of an earlier binding.
    m_lastViewRect.SetRectEmpty();
    m_lastGridHeight = 0;
    m_lastButtonPositionSum = 0;
    m_mapDock = kDockNone;
    m_gsensorDock = kDockNone;
    m_body.Bind(controls.body);
    m_view.Bind(controls.view);
    m_progress.Bind(controls.progress);
    m_slider.Bind(controls.slider);
    m_grid.Bind(controls.grid);
    m_list.Bind(controls.list);
    m_list.m_scale = 0.25f;
    m_map.Bind(mapWindow);
    m_gsensor.Bind(gsensorWindow);
    m_volumeSlider.Bind(controls.volumeSlider);

    static const int kCounts[kToolbarGroupCount] = {2, 3, 4, 5, 7, 4};
    static const int kMembers[kToolbarGroupCount - 1][7] = {
        {layout_id::kExit, layout_id::kMinimise},
        {layout_id::kLarge, layout_id::kMedium, layout_id::kSmall},
        {layout_id::kSlow, layout_id::kStop, layout_id::kPlay, layout_id::kFast},
        {layout_id::kOpen, layout_id::kSnapshot, layout_id::kSave, layout_id::kDelete, layout_id::kToolbox},
        {layout_id::kRepeat, layout_id::kRotate, layout_id::kKml, layout_id::kMapButton, layout_id::kGSensorButton,
         layout_id::kRepair, layout_id::kUnlock},
    };
    for (int g = 0; g < kToolbarGroupCount; ++g) {
        m_groupCount[g] = kCounts[g];
        for (int k = 0; k < kToolbarGroupSize; ++k) {
            CObjLayoutBase& item = m_toolbar[g * kToolbarGroupSize + k];
            item.m_rect.SetRectEmpty();
            // The last group has a count but no row in kMembers, so the test on g must come before
            // the lookup; its slots and all unused ones are bound to null.
            item.Bind(g < kToolbarGroupCount - 1 && k < kCounts[g] ? Button(kMembers[g][k]) : nullptr);
        }
    }

    if (Exists(controls.progress)) {
        SendMessage(controls.progress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SendMessage(controls.progress, PBM_SETPOS, 0, 0);
        ShowWindow(controls.progress, SW_HIDE);
    }

    // ComputeBody keeps the window's current top left corner, so the skin's position has to be
    // applied before the first Relayout.
    MoveItem(controls.body, m_skin->windowPosition.x, m_skin->windowPosition.y, m_skin->windowSize.x,
             m_skin->windowSize.y);
    if (Exists(gsensorWindow)) {
        LONG style = GetWindowLong(gsensorWindow, GWL_STYLE);
        // Without WS_THICKFRAME ComputeGSensor uses the strip height of 54 rather than 79.
        SetWindowLong(gsensorWindow, GWL_STYLE, static_cast<LONG>(style & ~(WS_CAPTION | WS_THICKFRAME)));
    }
    const SkinRect& g = m_skin->gridRect;
    // In its default case ComputeBody takes the grid's width before ComputeGrid has run, so the
    // rectangle needs a starting value.
    m_grid.m_rect.SetRect(g.x, g.y, g.x + g.width, g.y + g.height);

    if (HWND minimise = Button(layout_id::kMinimise)) {
        m_owner.SkinButton(minimise, 155);
        SetWindowPos(minimise, nullptr, m_skin->minimisePosition.x, m_skin->minimisePosition.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (HWND exitButton = Button(layout_id::kExit)) {
        m_owner.SkinButton(exitButton, 151);
        SetWindowPos(exitButton, nullptr, m_skin->exitPosition.x, m_skin->exitPosition.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ComputeButtons();

    SetWindowText(controls.body, "KTPlayer");
    SetToolTips(true);
    Show(controls.grid, m_grid.Enabled());
    Show(controls.list, m_list.Enabled());

    // Relayout needs these to pull the window back on screen and to place the G-sensor window.
    // Only exactly 1024 x 768 counts as small.
    m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m_smallScreen = m_screenWidth == 1024 && m_screenHeight == 768;

    m_gsensor.SetEnabled(m_skin->m_bGsensorDef != 0);
    m_gsensor.m_rect.SetRect(m_skin->gsensorPosition.x, m_skin->gsensorPosition.y,
                             m_skin->gsensorPosition.x + kGSensorInitialSize,
                             m_skin->gsensorPosition.y + kGSensorInitialSize);
    Relayout(true);
}

void CObjLayout::Relayout(bool dockPass) {
    if (!m_bound || !Exists(m_controls.body)) return;
    HWND body = m_controls.body;
    const int mode = Mode();

    ComputeView();
    // Whole rectangle: modes 1 and 4 share a width but not a height.
    if (!EqualRect(&m_view.m_rect, &m_lastViewRect)) {
        m_view.MoveWindowToRect();
        m_lastViewRect = m_view.m_rect;
        // Drawing is held back while the windows move; the call with nullptr further down must be
        // reached, as a locked window does not draw.
        LockWindowUpdate(body);
    }
    // This first pass uses the list and grid from the previous layout. It gives the progress bar
    // and the G-sensor window a body to measure against; the second pass sets the final height.
    ComputeBody();
    m_body.MoveWindowToRect();
    ComputeButtons();
    PlaceStatusItems();
    ComputeProgress();
    m_progress.MoveWindowToRect();

    Show(m_controls.grid, m_grid.Enabled());
    Show(m_controls.list, m_list.Enabled() && mode != 0);

    // Docking comes before the list and the grid, since both ask what is docked. The map goes
    // first because on the small screen the G-sensor window sits under its rectangle.
    if (dockPass) {
        DockPass(m_map, m_mapDock, false);
        DockPass(m_gsensor, m_gsensorDock, true);
    }
    if (m_gsensor.Enabled() && ComputeGSensor()) m_gsensor.MoveWindowToRect();

    // The list needs the G-sensor strip's height, the grid needs the list's height, and the body
    // needs the list's bottom edge, hence this order.
    ComputeList();
    m_list.MoveWindowToRect();
    ComputeGrid();
    if (mode != 0) m_grid.MoveWindowToRect();
    ComputeBody();
    m_body.MoveWindowToRect();

    // The offset is how far the body differs from the skin's design height: 700 against 600 gives
    // 100. The buttons, map and status items are then placed again for the final body.
    const int dy = m_body.m_rect.Height() - m_skin->windowSize.y;
    m_buttons.m_rect.SetRect(0, dy, 0, dy);
    ComputeButtons();
    ComputeMap();
    PlaceStatusItems();

    m_owner.SetListColumnWidths(m_columnWidths, kListColumnCount);
    // The number of grid cells follows from the height, so an unchanged height needs no refill.
    if (m_grid.m_rect.Height() != m_lastGridHeight) {
        m_owner.RefillGrid();
        m_lastGridHeight = m_grid.m_rect.Height();
    }

    LockWindowUpdate(nullptr);
    for (HWND popOut : {m_gsensor.Window(), m_map.Window()}) {
        if (!Exists(popOut)) continue;
        ShowWindow(popOut, SW_SHOWNA);
        InvalidateRect(popOut, nullptr, TRUE);
    }
    ComputeSlider();
}

// Docks or floats a pop-out window. Acts on the window's actual state, so a
// repeated relayout does not re-dock and a stale dock state cannot leave a
// window docked in view size mode 0.
void CObjLayout::DockPass(CObjLayoutBase& item, int& dockState, bool isGSensor) {
    if (!item.Enabled() || !Exists(item.Window())) {
        dockState = kDockNone;
        return;
    }
    HWND window = item.Window();
    const bool docked = item.IsDocked(window);
    if (Mode() == 0) {
        if (docked) {
            CObjLayoutBase::DockWindow(window, m_controls.body, false);
            dockState = kDockFloating;
        }
        // In mode 0 ComputeMap returns false, so the map is not moved here, while the G-sensor
        // window is fitted to the body.
        if (isGSensor ? ComputeGSensor() : ComputeMap()) item.MoveWindowToRect();
        return;
    }
    if (!item.Floating()) {
        if (!docked) CObjLayoutBase::DockWindow(window, m_controls.body, true);
        dockState = kDockDocked;
    } else if (docked) {
        CObjLayoutBase::DockWindow(window, m_controls.body, false);
        dockState = kDockFloating;
    } else {
        return;
    }
    // ComputeMap moves the map itself; for the G-sensor window this only sets the rectangle, and
    // Relayout moves it afterwards.
    if (isGSensor) ComputeGSensor();
    else ComputeMap();
}

void CObjLayout::PlaceStatusItems() {
    if (!m_bound) return;
    ComputeMap();
    if (m_gsensor.Enabled() && Mode() != 0 && ComputeGSensor()) m_gsensor.MoveWindowToRect();
    const int h = m_body.m_rect.Height();
    MoveItem(m_controls.volumeIcon, 540, h - 26, 16, 16);
    m_volumeSlider.m_rect.SetRect(560, h - 25, 560 + 100, h - 25 + 13);
    m_volumeSlider.MoveWindowToRect();
    Show(Button(layout_id::kHiddenStatus), false);
}

void CObjLayout::RefreshWindow() {
    if (!m_bound) return;
    LockWindowUpdate(m_controls.body);
    LockWindowUpdate(nullptr);
}

bool CObjLayout::GSensorOpen() const { return Exists(m_gsensor.Window()); }

// The slider, the list and the grid all shift by this answer, so they must see the same dock state
// within one layout.
bool CObjLayout::GSensorStripUnderView() {
    return GSensorOpen() && m_gsensor.IsDocked(m_gsensor.Window()) && !m_smallScreen;
}

void CObjLayout::ComputeView() {
    const int mode = Mode();
    const ViewSize size = ViewSizeForMode(mode);
    const int x = mode == 0 ? 0 : m_skin->videoOrigin.x;
    const int y = mode == 0 ? kMode0ViewTop : m_skin->videoOrigin.y;
    m_view.m_rect.SetRect(x, y, x + size.width, y + size.height);
}

void CObjLayout::ComputeBody() {
    const CRect& v = m_view.m_rect;
    const int listBottom = m_list.m_rect.bottom + kBodyBelowList;
    int w = 0;
    int h = listBottom;
    switch (Mode()) {
    case 0:
        w = v.Width();
        h = v.Height() + kBodyExtraMode0;
        break;
    case 1: w = kMode1BodyWidth; break;
    case 2: w = kMode2BodyWidth; break;
    default: w = v.Width() + m_grid.m_rect.Width() + 16; break;
    }
    RECT now;
    GetWindowRect(m_controls.body, &now);
    int x = now.left;
    int y = now.top;
    if (m_screenWidth > kPullBackMinScreen && m_screenWidth < kPullBackMaxScreen) {
        // An overhang is moved out to the left: x 400 and width 1148 on a 1280 screen give d = 268
        // and x = 132. If d is more than x the window starts at 1 instead.
        const int d = x + w - m_screenWidth;
        if (d > 0) x = d > x ? 1 : x - d;
        const int e = y + h + kTaskbarHeight - m_screenHeight;
        if (e > 0) y = e > y ? 0 : y - e;
    }
    m_body.m_rect.SetRect(x, y, x + w, y + h);
}

void CObjLayout::ComputeProgress() {
    const CRect& v = m_view.m_rect;
    // Mode 0 takes the width from the body, so ComputeBody has to run first. The bar covers the
    // lowest 20 pixels of the view.
    const int w = Mode() == 0 ? m_body.m_rect.Width() - 2 : v.Width();
    m_progress.m_rect.SetRect(v.left, v.bottom - kProgressHeight, v.left + w, v.bottom);
}

void CObjLayout::ComputeSlider() {
    const CRect& v = m_view.m_rect;
    if (v.Width() >= 1280) m_owner.SetSliderBitmaps(343, 346);
    else if (v.Width() >= 848) m_owner.SetSliderBitmaps(342, 345);
    else if (v.Width() >= 640) m_owner.SetSliderBitmaps(341, 344);
    int w = v.Width();
    int y = v.bottom;
    if (Mode() != 0 && GSensorOpen()) {
        // Never wider than the view: in the small view it would run under the grid.
        w = std::min(m_skin->gsensorStrip.x, v.Width());
        if (GSensorStripUnderView()) y += m_skin->gsensorStrip.y;
    }
    m_slider.m_rect.SetRect(v.left, y, v.left + w, y + m_skin->sliderHeight);
    m_slider.MoveWindowToRect();
}

void CObjLayout::ComputeList() {
    const CRect& v = m_view.m_rect;
    int y = v.bottom;
    int h = static_cast<int>(m_list.m_scale * kListDesignHeight);
    if (GSensorStripUnderView()) {
        y += m_gsensor.m_rect.Height();
        // The strip takes its height from the list: 160 becomes 106 with a strip of 54, and the
        // list's bottom edge stays put.
        h -= m_gsensor.m_rect.Height();
    }
    if (m_skin->sliderFlag) y += m_skin->sliderHeight;
    m_list.m_rect.SetRect(v.left, y, v.right, y + h);
    // A width of 640 leaves 258, so each column gains 51 and the remainder stays unused. A view
    // narrower than the base widths can make this negative, which shrinks the columns.
    const int extra = (v.Width() - kColumnBaseSum) / kListColumnCount;
    for (int i = 0; i < kListColumnCount; ++i) m_columnWidths[i] = kColumnBase[i] + extra;
}

void CObjLayout::ComputeGrid() {
    m_owner.PlaceGridVertically();
    if (Mode() == 0) {
        Show(m_controls.grid, false);
        return;
    }
    Show(m_controls.grid, m_grid.Enabled());
    const CRect& v = m_view.m_rect;
    int y = v.top;
    int h = v.Height();
    if (GSensorStripUnderView()) h += m_gsensor.m_rect.Height();
    // This takes the grid down to the list's bottom: a view of 480, strip 54, slider 20 and list
    // 106 make 660.
    if (m_skin->sliderFlag) h += m_skin->sliderHeight + m_list.m_rect.Height();
    if (m_map.IsDocked(m_map.Window())) {
        y = v.top + m_map.m_rect.Height();
        h -= m_map.m_rect.Height();
    }
    if (m_smallScreen && GSensorOpen()) {
        y = m_gsensor.m_rect.bottom;
        h -= m_gsensor.m_rect.Height();
    }
    const int w = kGridRightEdge - v.left;
    m_grid.m_rect.SetRect(v.right, y, v.right + w, y + h);
}

// True means the map was placed and already moved; false leaves both its window and its rectangle
// untouched.
bool CObjLayout::ComputeMap() {
    if (Mode() == 0 || !Exists(m_map.Window()) || !m_map.Enabled() || m_map.Floating()) return false;
    const CRect& v = m_view.m_rect;
    m_map.m_rect.SetRect(v.right, v.top, v.right + kMapSize, v.top + kMapSize);
    m_map.MoveWindowToRect();
    return true;
}

bool CObjLayout::ComputeGSensor() {
    HWND window = m_gsensor.Window();
    if (!Exists(window)) return false;
    const bool framed = (GetWindowLong(window, GWL_STYLE) & WS_THICKFRAME) != 0;
    const int stripHeight = framed ? kGSensorFrameHeight : kGSensorHeight;
    const bool docked = m_gsensor.IsDocked(window);
    const CRect own = PlacedRect(window);
    const CRect& v = m_view.m_rect;
    CRect& r = m_gsensor.m_rect;
    if (Mode() == 0) {
        const CRect& b = m_body.m_rect;
        const int h = docked ? stripHeight : own.Height();
        // A docked window is placed in the main window's client coordinates.
        const int x = docked ? 0 : own.left;
        const int bottom = docked ? b.Height() : b.bottom;
        // The window ends 48 pixels above the body's bottom: with a bottom of 800 and a height of
        // 60 it spans 692 to 752.
        r.SetRect(x, bottom - kGSensorAboveBottom - h, x + b.Width(), bottom - kGSensorAboveBottom);
        return true;
    }
    if (!docked) {
        // A floating window keeps its position and height; only its width follows the view.
        r.SetRect(own.left, own.top, own.left + v.Width() - 3, own.bottom);
    } else if (!m_smallScreen) {
        // The strip leaves 1 pixel free at the left of the view and 2 at the right.
        r.SetRect(v.left + 1, v.bottom, v.left + 1 + v.Width() - 3, v.bottom + stripHeight);
    } else if (m_map.IsDocked(m_map.Window())) {
        const CRect& m = m_map.m_rect;
        r.SetRect(m.left, m.bottom, m.right, m.bottom + stripHeight);
    } else {
        r.SetRect(v.right, v.top, v.right + kGSensorSmallWidth, v.top + stripHeight);
    }
    return true;
}
