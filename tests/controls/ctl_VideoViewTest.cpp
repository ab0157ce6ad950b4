/*
 * Drives two video views through painting, double-clicks and right-clicks, with a fake main dialog
 * in place of the real one. The tests set the fake's fields, such as its state, speed and
 * full-screen flag, send input to a view and then check the calls the fake recorded, the window's
 * place or the menu it offered. A view works with the dialog only once SetOwnerDlg has been called
 * on it. The full-screen flag is shared by the views, so a test that enters full screen has to
 * leave it again.
 */
#include <map>

#include "controls/ColorCStatic.h"
#include "ctl_FakeMainDlg.h"
#include "ctl_Fixture.h"
#include "platform/gui/controls/Menu.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

// Two views of 160 by 120 at x = 10 and x = 210, with the ids 1078 and 1079. Neither has an owner
// yet; each test sets the one it needs.
class VideoViewTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            HWND h = CreateWindowEx(0, WC_STATIC, "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10 + 200 * i, 10, 160, 120, m_parent,
                                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(1078 + i)), nullptr, nullptr);
            ASSERT_TRUE(m_views[i].SubclassWindow(h));
            m_views[i].SetBkColor(RGB(0, 0, 90));
        }
        SetMainDlg(&m_main);
        hl::Pump();
    }
    void TearDown() override {
        // The registered dialog is a member of this fixture and the menu script may refer to
        // locals of a finished call, so both are cleared before the base class tears down the
        // windows.
        SetMainDlg(nullptr);
        SetPopupMenuScript(nullptr);
        ControlsTest::TearDown();
    }
    struct Item {
        std::string text;
        bool grayed;
    };
    // Shows the view's menu and records what it offered.
    std::map<UINT, Item> RightClick(CColorCStatic& view) {
        // Several entries can share one id, as separators do with id 0, so the map may hold fewer
        // entries than the menu. That is why the count is kept apart in m_itemCount; it stays -1
        // if no menu comes up.
        std::map<UINT, Item> items;
        int count = -1;
        // The script runs inside the SendMessage below, while the menu still exists, so texts and
        // states have to be copied out here. It holds references to locals and is valid for this
        // call only.
        SetPopupMenuScript([&](HMENU menu, POINT) -> UINT {
            count = GetMenuItemCount(menu);
            for (int i = 0; i < count; ++i) {
                const UINT id = GetMenuItemID(menu, i);
                items[id] = {GetMenuText(menu, static_cast<UINT>(i), MF_BYPOSITION),
                             (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0};
            }
            // Zero means that no entry was chosen, so looking at the menu sends no command.
            return 0;
        });
        view.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
        m_itemCount = count;
        return items;
    }
    CColorCStatic m_views[2];
    FakeMainDlg m_main{&m_parent};
    int m_itemCount = -1;
};

}  // namespace

TEST_F(VideoViewTest, PaintFillsTheViewAndCallsThePlayerOnlyWithAnOwner) {
    EXPECT_EQ(hl::Pixel(m_views[0], 50, 50), RGB(0, 0, 90));
    EXPECT_EQ(hl::Pixel(m_views[0], 0, 0), RGB(0, 0, 0));
    // The view has already painted once in SetUp, but without an owner that paint made no call to
    // the player.
    EXPECT_EQ(m_main.m_redraws, 0);
    m_views[0].SetOwnerDlg(&m_main);
    m_views[0].Invalidate();
    hl::Pump();
    EXPECT_EQ(m_main.m_redraws, 1);
}

TEST_F(VideoViewTest, DoubleClickGoesToFullScreenAndBackToTheSamePlace) {
    m_views[0].SetOwnerDlg(&m_main);
    m_views[0].OnLButtonDblClk(0, CPoint(0, 0));
    EXPECT_TRUE(CColorCStatic::IsAnyFullScreen());
    EXPECT_TRUE(m_main.m_fullScreen);
    // In full screen the view has no parent, which lets it cover the whole screen instead of being
    // clipped to the dialog.
    EXPECT_EQ(m_views[0].GetParent(), nullptr);
    CRect r;
    m_views[0].GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_TRUE(m_views[0].GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowFullScreen(m_views[0]));

    m_views[0].OnLButtonDblClk(0, CPoint(0, 0));
    EXPECT_FALSE(CColorCStatic::IsAnyFullScreen());
    EXPECT_FALSE(m_main.m_fullScreen);
    EXPECT_EQ(m_views[0].GetParent(), &m_parent);
    m_views[0].GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while the view was placed in client coordinates of
    // the parent. After the conversion the rectangle is 10 + 160 = 170 by 10 + 120 = 130 at its
    // far corner.
    m_parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 10, 170, 130));
    EXPECT_FALSE(m_views[0].GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(IsWindowFullScreen(m_views[0]));
}

// The first view is not in full screen itself but finds the shared flag set by the second. Its
// double-click then asks the dialog for the size named by m_prevMode and clears both flags, while
// the second view stays without a parent.
TEST_F(VideoViewTest, WithTheSecondViewInFullScreenTheMainViewRestoresTheViewSize) {
    for (CColorCStatic& v : m_views) v.SetOwnerDlg(&m_main);
    m_views[1].OnLButtonDblClk(0, CPoint(0, 0));
    struct Case { int prev; const char* call; };
    for (const Case k : {Case{1, "medium"}, Case{2, "small"}, Case{0, "cycle"}}) {
        m_main.m_prevMode = k.prev;
        // The previous round cleared this flag, so it must be set again for each case.
        m_main.m_fullScreen = true;
        m_views[0].OnLButtonDblClk(0, CPoint(0, 0));
        EXPECT_STREQ(m_main.m_last, k.call);
        EXPECT_FALSE(m_main.m_fullScreen);
        EXPECT_FALSE(CColorCStatic::IsAnyFullScreen());
        EXPECT_EQ(m_views[1].GetParent(), nullptr);
        // Put the shared flag back as it is while the second view is in full screen.
        m_views[1].OnLButtonDblClk(0, CPoint(0, 0));
        m_views[1].OnLButtonDblClk(0, CPoint(0, 0));
    }
    // Each pair in the loop leaves the second view in full screen, so one more double-click brings
    // it back to its parent.
    m_views[1].OnLButtonDblClk(0, CPoint(0, 0));
    EXPECT_EQ(m_views[1].GetParent(), &m_parent);
}

TEST_F(VideoViewTest, TheWindowedMenuFollowsTheInterfaceStateAndSpeed) {
    m_views[0].SetOwnerDlg(&m_main);
    // State 0 leaves Stop and the toolbox grayed, while Open can be used.
    m_main.m_state = 0;
    auto items = RightClick(m_views[0]);
    EXPECT_EQ(m_itemCount, 9);
    EXPECT_EQ(items.count(9), 0u);
    EXPECT_EQ(items[ID_VIEW_PAUSE].text, "Pause");
    EXPECT_EQ(items[ID_VIEW_MAP].text, "Map");
    EXPECT_FALSE(items[ID_VIEW_OPEN].grayed);
    EXPECT_TRUE(items[ID_VIEW_STOP].grayed);
    EXPECT_TRUE(items[ID_VIEW_TOOLBOX].grayed);

    m_main.m_state = 3;
    m_main.m_paused = true;
    // At this speed the snapshot entry is grayed, and the paused flag turns the caption from Pause
    // to Play.
    m_main.m_speed = 2;
    items = RightClick(m_views[0]);
    EXPECT_EQ(m_itemCount, 9);
    EXPECT_EQ(items[ID_VIEW_PAUSE].text, "Play");
    EXPECT_FALSE(items[ID_VIEW_STOP].grayed);
    EXPECT_FALSE(items[ID_VIEW_TOOLBOX].grayed);
    EXPECT_TRUE(items[ID_VIEW_SNAPSHOT].grayed);

    // A card job (state 7) keeps what the last right-click left.
    m_main.m_state = 7;
    m_main.m_speed = 4;
    // This step depends on the right-click in state 3 just before it: Stop enabled and the
    // snapshot grayed are what that click left behind.
    items = RightClick(m_views[0]);
    EXPECT_FALSE(items[ID_VIEW_STOP].grayed);
    EXPECT_TRUE(items[ID_VIEW_SNAPSHOT].grayed);
}

TEST_F(VideoViewTest, TheFullScreenMenuNamesTheRatioAndHasNoChannels) {
    m_views[0].SetOwnerDlg(&m_main);
    m_views[0].OnLButtonDblClk(0, CPoint(0, 0));
    m_main.m_state = 0;
    m_main.m_keepRatio = true;
    auto items = RightClick(m_views[0]);
    EXPECT_EQ(m_itemCount, 4);
    EXPECT_EQ(items[ID_FULL_RATIO].text, "Full Screen (to maintain aspect ratio)");
    EXPECT_EQ(items[ID_FULL_FASTPLAY].text, "Fast Forward");
    EXPECT_FALSE(items[ID_FULL_PAUSE].grayed);
    m_main.m_keepRatio = false;
    items = RightClick(m_views[0]);
    EXPECT_EQ(items[ID_FULL_RATIO].text, "Full screen (stretch)");
    // Leaves full screen, because the shared flag belongs to the class and would carry over into
    // the next test.
    m_views[0].OnLButtonDblClk(0, CPoint(0, 0));
}

TEST_F(VideoViewTest, AChosenCommandGoesToTheMainWindow) {
    m_views[0].SetOwnerDlg(&m_main);
    // In state 3 the Stop entry is enabled, so the chosen command is one a user could pick.
    m_main.m_state = 3;
    SetPopupMenuScript([](HMENU, POINT) -> UINT { return ID_VIEW_STOP; });
    m_views[0].SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    // Lets a posted WM_COMMAND reach the parent, which records it in m_notices.
    hl::Pump();
    ASSERT_FALSE(m_parent.m_notices.empty());
    EXPECT_EQ(m_parent.m_notices.back().message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(m_parent.m_notices.back().id, static_cast<int>(ID_VIEW_STOP));
}
