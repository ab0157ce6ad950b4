// The map and G-sensor windows: docked into the main window, floating on
// their own, and how the other controls make room for them.

#include "layout_Fixture.h"

using namespace layouttest;

namespace {

bool ChildOf(HWND window, HWND parent) { return GetAncestorParent(window) == parent; }

}  // namespace

TEST_F(LayoutTest, DockedGSensorStripSitsUnderTheView) {
    Start(1280, 1024, 2);
    HWND gs = MakeChildPopOut(300, 300);
    OpenGSensor(gs);
    EXPECT_EQ(layout.GSensorDockState(), kDockDocked);
    EXPECT_TRUE(ChildOf(gs, controls.body));
    EXPECT_FALSE(Framed(gs));
    EXPECT_TRUE(Visible(gs));
    EXPECT_EQ(Placed(gs), CRect(9, 398, 646, 452));
    EXPECT_EQ(Placed(controls.slider), CRect(8, 452, 648, 463));  // beside the strip: the view's width
    EXPECT_EQ(Placed(controls.list), CRect(8, 463, 648, 569));    // gives the strip its height
    EXPECT_EQ(Placed(controls.grid), CRect(648, 38, 928, 569));
    EXPECT_EQ(Placed(controls.body), CRect(0, 0, 936, 625));

    // A repeated relayout leaves everything where it is.
    layout.Relayout(true);
    EXPECT_EQ(Placed(gs), CRect(9, 398, 646, 452));
    EXPECT_TRUE(ChildOf(gs, controls.body));
}

TEST_F(LayoutTest, LargeViewFloatsAndOtherModesDockAgain) {
    Start(1280, 1024, 2);
    HWND gs = MakeChildPopOut(300, 300);
    OpenGSensor(gs);

    SetMode(0);
    EXPECT_EQ(layout.GSensorDockState(), kDockFloating);
    EXPECT_TRUE(TopLevel(gs));
    EXPECT_TRUE(Framed(gs));
    EXPECT_FALSE(layout.GSensorItem().Floating());  // the user's choice is kept
    // The main window's width, 48 pixels above its bottom, its own height
    // (the strip plus the caption it got back).
    EXPECT_EQ(Placed(gs), CRect(9, 815 - 48 - 84, 9 + 1280, 815 - 48));
    EXPECT_FALSE(Visible(controls.list));
    EXPECT_FALSE(Visible(controls.grid));

    SetMode(2);
    EXPECT_EQ(layout.GSensorDockState(), kDockDocked);
    EXPECT_TRUE(ChildOf(gs, controls.body));
    EXPECT_FALSE(Framed(gs));
    EXPECT_EQ(Placed(gs), CRect(9, 398, 646, 452));
    EXPECT_TRUE(Visible(controls.list));
}

TEST_F(LayoutTest, GSensorCreatedFloatingIsDockedWhenItsItemSaysSo) {
    Start(1280, 1024, 1);
    HWND gs = MakeFloatingPopOut(500, 500, 300, 300);
    layout.SetGSensorWindow(gs);
    layout.GSensorItem().SetEnabled(true);
    layout.Relayout(true);
    EXPECT_TRUE(ChildOf(gs, controls.body));
    EXPECT_FALSE(Framed(gs));
    EXPECT_EQ(Placed(gs), CRect(9, 518, 854, 572));
}

TEST_F(LayoutTest, FloatingGSensorKeepsItsPlaceAndTakesTheViewWidth) {
    Start(1280, 1024, 1);
    HWND gs = MakeChildPopOut(300, 300);
    OpenGSensor(gs);
    layout.GSensorItem().SetFloating(gs, true, controls.body);
    layout.Relayout(false);
    EXPECT_TRUE(TopLevel(gs));
    const CRect r = Placed(gs);
    EXPECT_EQ(r.Width(), 848 - 3);
    EXPECT_EQ(r.Height(), 54 + 30);
    // Nothing makes room for it, but the slider stays 848 wide while it is open.
    EXPECT_EQ(Placed(controls.list), CRect(8, 529, 856, 689));
    EXPECT_EQ(Placed(controls.slider), CRect(8, 518, 856, 529));

    SetWindowPos(gs, nullptr, 300, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetMode(4);
    EXPECT_TRUE(TopLevel(gs));
    EXPECT_EQ(Placed(gs), CRect(300, 40, 300 + 845, 40 + 84));
}

TEST_F(LayoutTest, ClosingTheGSensorGivesTheRoomBack) {
    Start(1280, 1024, 2);
    HWND gs = MakeChildPopOut(300, 300);
    OpenGSensor(gs);
    layout.GSensorItem().SetEnabled(false);
    layout.SetGSensorWindow(nullptr);
    DestroyWindow(gs);
    layout.Relayout(true);
    EXPECT_EQ(layout.GSensorDockState(), kDockNone);
    EXPECT_EQ(Placed(controls.slider), CRect(8, 398, 648, 409));
    EXPECT_EQ(Placed(controls.list), CRect(8, 409, 648, 569));
}

TEST_F(LayoutTest, DockedMapTopsTheGridColumn) {
    Start(1280, 1024, 1);
    HWND map = MakeChildPopOut(400, 400);
    OpenMap(map);
    EXPECT_EQ(layout.MapDockState(), kDockDocked);
    EXPECT_EQ(Placed(map), CRect(856, 38, 1136, 318));
    EXPECT_EQ(Placed(controls.grid), CRect(856, 318, 1136, 689));

    // The user floats it: the grid takes the whole column again.
    layout.MapItem().SetFloating(map, true, controls.body);
    layout.Relayout(false);
    EXPECT_TRUE(TopLevel(map));
    EXPECT_TRUE(Framed(map));
    EXPECT_EQ(Placed(controls.grid), CRect(856, 38, 1136, 689));
    layout.Relayout(true);
    EXPECT_TRUE(TopLevel(map));

    // And docks it again.
    layout.MapItem().SetFloating(map, false, controls.body);
    layout.Relayout(false);
    EXPECT_TRUE(ChildOf(map, controls.body));
    EXPECT_EQ(Placed(map), CRect(856, 38, 1136, 318));
    EXPECT_EQ(Placed(controls.grid), CRect(856, 318, 1136, 689));

    SetMode(0);
    EXPECT_TRUE(TopLevel(map));
    EXPECT_EQ(layout.MapDockState(), kDockFloating);
}

TEST_F(LayoutTest, SmallScreenPutsTheGSensorStripInTheRightColumn) {
    struct Case {
        bool map;
        CRect gsensor;
        CRect grid;
    };
    const Case kCases[] = {
        {false, {648, 38, 948, 92}, {648, 92, 928, 569}},
        {true, {648, 318, 928, 372}, {648, 372, 928, 569}},  // under the docked map, its width
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.map ? "with map" : "without map");
        Start(1024, 768, 2);
        ASSERT_TRUE(layout.IsSmallScreen());
        if (c.map) OpenMap(MakeChildPopOut(400, 400));
        HWND gs = MakeChildPopOut(300, 300);
        OpenGSensor(gs);
        EXPECT_EQ(Placed(gs), c.gsensor);
        EXPECT_EQ(Placed(controls.grid), c.grid);
        // The view's column keeps its slider and list.
        EXPECT_EQ(Placed(controls.slider), CRect(8, 398, 648, 409));
        EXPECT_EQ(Placed(controls.list), CRect(8, 409, 648, 569));
        layout.SetGSensorWindow(nullptr);
        layout.SetMapWindow(nullptr);
        layout.MapItem().SetEnabled(false);
        DestroyWindow(controls.body);
    }
}

TEST_F(LayoutTest, InitTakesCaptionAndFrameOffAnOpenGSensor) {
    SetScreenSize(1280, 1024);
    HWND body = MakeStandIn(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr);
    HWND gs = MakeStandIn(WS_CHILD | WS_CAPTION | WS_THICKFRAME, 0, 0, 300, 300, body);
    LayoutControls only;
    only.body = body;
    layout.Init(only, nullptr, gs);
    EXPECT_EQ(GetWindowLong(gs, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    EXPECT_TRUE(layout.GSensorItem().Enabled());  // the skin's default
}

TEST_F(LayoutTest, DockWindowMovesBetweenParentAndScreen) {
    HWND parent = MakeStandIn(WS_POPUP | WS_VISIBLE, 100, 50, 800, 600, nullptr);
    HWND w = MakeStandIn(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 300, 200, 200, 120, nullptr);
    CObjLayoutBase item;
    bool floating = false;
    EXPECT_TRUE(item.AttachWindow(w, &floating));
    EXPECT_TRUE(floating);
    EXPECT_FALSE(item.IsDocked(w));

    CObjLayoutBase::DockWindow(w, parent, true);
    EXPECT_TRUE(ChildOf(w, parent));
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), 0);
    EXPECT_FALSE(Visible(w));
    EXPECT_EQ(Placed(w), CRect(196, 120, 396, 240));
    EXPECT_TRUE(item.IsDocked(w));

    RECT before;
    GetWindowRect(w, &before);
    CObjLayoutBase::DockWindow(w, parent, false);
    EXPECT_TRUE(TopLevel(w));
    EXPECT_TRUE(Framed(w));
    EXPECT_EQ(Placed(w), CRect(before.left, before.top, before.right, before.bottom + 30));

    EXPECT_FALSE(item.AttachWindow(nullptr, &floating));
    EXPECT_FALSE(floating);
    EXPECT_FALSE(item.IsDocked(nullptr));
    item.SetFloating(nullptr, true, parent);  // no window: nothing happens
    EXPECT_FALSE(item.Floating());
}
