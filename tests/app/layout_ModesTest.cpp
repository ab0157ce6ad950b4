// Placement of the main window's controls for each view size mode and screen
// size, without pop-out windows.

#include "app/ViewSizeTable.h"
#include "layout_Fixture.h"

using namespace layouttest;

namespace {

struct ModeCase {
    int mode;
    int screenWidth;
    int screenHeight;
    CRect body;  // screen coordinates
    CRect view;
    CRect list;
    bool gridShown;
    CRect grid;
    CRect progress;
    CRect slider;
};

const ModeCase kModes[] = {
    {0, 1280, 1024, {0, 0, 1280, 815}, {0, 36, 1280, 756}, {0, 767, 1280, 927}, false, {}, {0, 736, 1278, 756},
     {0, 756, 1280, 767}},
    {1, 1280, 1024, {0, 0, 1148, 745}, {8, 38, 856, 518}, {8, 529, 856, 689}, true, {856, 38, 1136, 689},
     {8, 498, 856, 518}, {8, 518, 856, 529}},
    {2, 1280, 1024, {0, 0, 936, 625}, {8, 38, 648, 398}, {8, 409, 648, 569}, true, {648, 38, 928, 569},
     {8, 378, 648, 398}, {8, 398, 648, 409}},
    {3, 1920, 1200, {0, 0, 1576, 745}, {8, 38, 1288, 518}, {8, 529, 1288, 689}, true, {1288, 38, 1568, 689},
     {8, 498, 1288, 518}, {8, 518, 1288, 529}},
    {4, 1920, 1200, {0, 0, 1144, 585}, {8, 38, 856, 358}, {8, 369, 856, 529}, true, {856, 38, 1136, 529},
     {8, 338, 856, 358}, {8, 358, 856, 369}},
    {5, 1920, 1200, {0, 0, 936, 505}, {8, 38, 648, 278}, {8, 289, 648, 449}, true, {648, 38, 928, 449},
     {8, 258, 648, 278}, {8, 278, 648, 289}},
    // A small screen changes nothing without pop-out windows.
    {2, 1024, 768, {0, 0, 936, 625}, {8, 38, 648, 398}, {8, 409, 648, 569}, true, {648, 38, 928, 569},
     {8, 378, 648, 398}, {8, 398, 648, 409}},
};

class Modes : public LayoutTest, public ::testing::WithParamInterface<ModeCase> {};

}  // namespace

TEST_P(Modes, PlacesEveryControl) {
    const ModeCase& c = GetParam();
    Start(c.screenWidth, c.screenHeight, c.mode);
    EXPECT_EQ(Placed(controls.body), c.body);
    EXPECT_EQ(Placed(controls.view), c.view);
    EXPECT_EQ(layout.ViewRect(), c.view);
    EXPECT_EQ(Placed(controls.list), c.list);
    EXPECT_EQ(Visible(controls.list), c.mode != 0);
    EXPECT_EQ(Visible(controls.grid), c.gridShown);
    if (c.gridShown) {
        EXPECT_EQ(Placed(controls.grid), c.grid);
    }
    EXPECT_EQ(Placed(controls.progress), c.progress);
    EXPECT_FALSE(Visible(controls.progress));
    EXPECT_EQ(Placed(controls.slider), c.slider);
}

INSTANTIATE_TEST_SUITE_P(Layout, Modes, ::testing::ValuesIn(kModes));

TEST_F(LayoutTest, ToolbarFollowsTheWindowsBottomAndRightEdges) {
    Start(1280, 1024, 2);  // 936 x 625: the toolbar row is at 625 - 32
    const int row = 593;
    struct Expect {
        int id;
        int x;
        int y;
    };
    const Expect kPlaces[] = {
        {1011, 886, 1},    {1015, 861, 1},                                             // exit, minimise
        {1116, 615, 22},   {1117, 590, 22},   {1118, 565, 22},                         // view sizes over the view
        {1095, 298, row},  {1001, 343, row},  {1002, 388, row},  {1096, 433, row},     // playback
        {32786, 16, row},  {1004, 61, row},   {1003, 106, row},  {1112, 151, row},  {1014, 196, row},
        {1126, 752, row},  {1125, 776, row},  {1124, 800, row},  {1115, 824, row},  {1114, 848, row},
        {1121, 872, row},  {1113, 896, row},
    };
    for (const Expect& e : kPlaces) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(Placed(Child(e.id)), CRect(e.x, e.y, e.x + kButtonSize, e.y + kButtonSize));
    }
    EXPECT_GT(owner.playButtonUpdates, 0);
}

TEST_F(LayoutTest, ViewSizeButtonsSitFurtherLeftInTheLargeView) {
    Start(1280, 1024, 0);
    EXPECT_EQ(Placed(Child(1116)).TopLeft(), CPoint(1280 - 253, 20));
    EXPECT_EQ(Placed(Child(1118)).TopLeft(), CPoint(1280 - 253 - 50, 20));
}

TEST_F(LayoutTest, ButtonsAreSkinnedAndShownBySkinFlags) {
    Start(1280, 1024, 2);
    const std::pair<int, int> kBitmaps[] = {{32786, 162}, {1001, 149}, {1002, 152}, {1095, 160}, {1096, 159},
                                            {1004, 1005}, {1003, 154}, {1014, 161}, {1011, 151}, {1015, 155},
                                            {1112, 189},  {1113, 198}, {1114, 196}, {1115, 195}, {1116, 177},
                                            {1117, 178},  {1118, 179}, {1119, 202}, {1120, 203}, {1121, 204},
                                            {1122, 224},  {1123, 224}, {1124, 246}, {1125, 256}, {1126, 257}};
    for (auto [id, bitmap] : kBitmaps) EXPECT_EQ(owner.bitmaps[Child(id)], bitmap) << id;
    for (int id : {1112, 1113, 1114, 1115, 1116, 1117, 1118, 1121, 1124, 1125, 1126}) EXPECT_TRUE(Visible(Child(id))) << id;
    // Speed units are shown by their own commands, the dock buttons never.
    for (int id : {1119, 1120, 1122, 1123}) EXPECT_FALSE(Visible(Child(id))) << id;
    EXPECT_FALSE(Visible(Child(1136)));

    layout.SetRepeatButton(1);
    EXPECT_EQ(owner.bitmaps[Child(1126)], 258);
    layout.Relayout(true);
    EXPECT_EQ(owner.bitmaps[Child(1126)], 258);
    layout.SetRepeatButton(0);
    EXPECT_EQ(owner.bitmaps[Child(1126)], 257);
}

TEST_F(LayoutTest, SkinWithoutSettingsOrGSensorButtonHidesThem) {
    skin.settingsFlag = 0;
    skin.gsensorButtonFlag = 0;
    Start(1280, 1024, 2);
    for (int id : {1114, 1115, 1124}) EXPECT_FALSE(Visible(Child(id))) << id;
}

TEST_F(LayoutTest, ScreenSizeDecidesSmallScreenAndViewSizeButtons) {
    struct Case {
        int w;
        int h;
        bool small;
        bool viewSizeButtons;
    };
    const Case kCases[] = {{1024, 768, true, false}, {1280, 768, false, true}, {1024, 800, false, false},
                           {1280, 720, false, false}, {800, 600, false, false}, {1920, 1080, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Start(c.w, c.h, 2);
        EXPECT_EQ(layout.IsSmallScreen(), c.small);
        EXPECT_EQ(layout.ScreenWidth(), c.w);
        for (int id : {1116, 1117, 1118}) EXPECT_EQ(Visible(Child(id)), c.viewSizeButtons) << id;
        DestroyWindow(controls.body);
    }
}

TEST_F(LayoutTest, ListColumnsShareTheExtraWidth) {
    Start(1280, 1024, 1);  // a list 848 wide
    EXPECT_EQ(owner.columnWidths, (std::vector<int>{153, 143, 223, 163, 163}));
    SetMode(2);  // 640 wide: (640 - 382) / 5 = 51
    EXPECT_EQ(owner.columnWidths, (std::vector<int>{111, 101, 181, 121, 121}));
}

TEST_F(LayoutTest, SliderBitmapsFollowTheViewWidth) {
    Start(1920, 1200, 0);
    EXPECT_EQ(owner.sliderChannel, 343);
    EXPECT_EQ(owner.sliderActive, 346);
    SetMode(4);
    EXPECT_EQ(owner.sliderChannel, 342);
    EXPECT_EQ(owner.sliderActive, 345);
    SetMode(5);
    EXPECT_EQ(owner.sliderChannel, 341);
    EXPECT_EQ(owner.sliderActive, 344);
}

TEST_F(LayoutTest, ViewOfTheSameWidthButAnotherHeightIsResized) {
    Start(1280, 1024, 1);
    SetMode(4);
    EXPECT_EQ(Placed(controls.view), CRect(8, 38, 856, 358));
    SetMode(3);
    SetMode(0);
    EXPECT_EQ(Placed(controls.view), CRect(0, 36, 1280, 756));
}

TEST_F(LayoutTest, MainWindowIsPulledBackOnScreen) {
    struct Case {
        int screenWidth;
        int screenHeight;
        int mode;
        CPoint start;
        CPoint placed;
    };
    const Case kCases[] = {
        {1280, 1024, 3, {200, 50}, {1, 50}},    // 296 + 200 past the edge, more than x
        {1280, 1024, 1, {200, 50}, {132, 50}},  // 68 past the right edge
        {1280, 768, 1, {10, 100}, {10, 0}},     // bottom plus task bar 109 past, more than y
        {1280, 900, 1, {10, 150}, {10, 123}},   // 27 past the bottom
        {2000, 900, 1, {1000, 150}, {1000, 150}},  // no pull-back on very wide screens
        {640, 480, 1, {100, 100}, {100, 100}},     // nor on very narrow ones
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " mode " << c.mode);
        Start(c.screenWidth, c.screenHeight, c.mode);
        SetWindowPos(controls.body, nullptr, c.start.x, c.start.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        layout.Relayout(true);
        EXPECT_EQ(Placed(controls.body).TopLeft(), c.placed);
        DestroyWindow(controls.body);
    }
}

TEST_F(LayoutTest, InitSetsCaptionAndStatusItems) {
    Start(1280, 1024, 2);
    EXPECT_EQ(GetWindowTextString(controls.body), "KTPlayer");
    EXPECT_EQ(Placed(controls.volumeIcon), CRect(540, 625 - 26, 556, 625 - 10));
    EXPECT_EQ(Placed(controls.volumeSlider), CRect(560, 625 - 25, 660, 625 - 12));
    EXPECT_GT(owner.verticalGrid, 0);
}

TEST_F(LayoutTest, GridIsRefilledOnlyWhenItsHeightChanges) {
    Start(1280, 1024, 2);
    const int afterInit = owner.refills;
    EXPECT_GT(afterInit, 0);
    layout.Relayout(true);
    EXPECT_EQ(owner.refills, afterInit);
    SetMode(1);
    EXPECT_EQ(owner.refills, afterInit + 1);
}

TEST_F(LayoutTest, SpeedUnitButtonsTakeTheSkinPlace) {
    Start(1280, 1024, 2);
    EXPECT_EQ(Placed(Child(1119)).TopLeft(), CPoint(710, 19));
    EXPECT_EQ(Placed(Child(1120)).TopLeft(), CPoint(0, 0));  // moved by the speed-unit commands
    // The GPS panel moves the place.
    skin.layoutButtonPositions[kSkinMphPosition].x = 516;
    skin.layoutButtonPositions[kSkinKmhPosition].x = 516;
    layout.Relayout(true);
    EXPECT_EQ(Placed(Child(1119)).TopLeft(), CPoint(516, 19));
}

TEST_F(LayoutTest, NothingBeforeInitOrWithoutMainWindow) {
    layout.Relayout(true);
    layout.PlaceStatusItems();
    layout.RefreshWindow();
    layout.Init(LayoutControls{}, nullptr, nullptr);
    layout.Relayout(true);
    EXPECT_EQ(owner.refills, 0);
}

TEST(ViewSizeTable, SixSizesAndStartModeForBadModes) {
    const ViewSize kSizes[] = {{1280, 720}, {848, 480}, {640, 360}, {1280, 480}, {848, 320}, {640, 240}};
    for (int m = 0; m < kViewSizeModeCount; ++m) {
        EXPECT_EQ(ViewSizeForMode(m).width, kSizes[m].width);
        EXPECT_EQ(ViewSizeForMode(m).height, kSizes[m].height);
    }
    for (int bad : {-1, 6, 1000}) EXPECT_EQ(ViewSizeForMode(bad).width, 640);
    EXPECT_EQ(CObjLayout::ButtonId(0), 1112);
    EXPECT_EQ(CObjLayout::ButtonId(14), 1126);
}
