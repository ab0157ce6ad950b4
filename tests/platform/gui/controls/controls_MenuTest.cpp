/*
 * Builds menus by calls and from a binary template, checks how items are found and changed, and
 * runs popup and system menus to a choice. A script set with SetPopupMenuScript can supply that
 * choice without a click, and the tests remove it after use. For a menu that is really shown,
 * TrackPopupMenu holds the caller until something is chosen, so a timer callback, ClickPopup, has
 * to do the clicking at the place left in g_clickAt.
 */
#include "controls_Fixture.h"

#include <cstring>

#include "platform/gui/controls/Menu.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

// Positions are 0 Play, 1 separator, 2 View, 3 Stop. Once appended, the View menu belongs to the
// outer menu and goes when its item is deleted.
HMENU BuildMenu() {
    HMENU view = CreatePopupMenu();
    AppendMenu(view, MF_STRING, 201, "Large");
    AppendMenu(view, MF_STRING, 202, "Small");
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 101, "Play");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // For MF_POPUP the id argument carries the sub-menu's handle, so this item has no command id
    // of its own.
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "View");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 103, "Stop");
    return menu;
}

HWND OpenPopup() {
    HWND tops[64];
    const int n = EnumTopLevelWindows(tops, 64);
    // "#32768" is the system's window class for popup menus.
    for (int i = 0; i < n; ++i)
        if (GetClassNameString(tops[i]) == "#32768" && IsWindowVisible(tops[i])) return tops[i];
    return nullptr;
}

POINT g_clickAt;
void ClickPopup(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = OpenPopup();
    // The timer may fire before the menu is visible. It is then left running and tries again on
    // the next tick; once the menu is found it is stopped first, so there is one click only.
    if (!popup) return;
    KillTimer(nullptr, id);
    hl::Click(popup, g_clickAt.x, g_clickAt.y);
}

}  // namespace

TEST_F(ControlTest, MenuItemsStatesAndSubMenus) {
    HMENU menu = BuildMenu();
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 101u);
    EXPECT_EQ(GetMenuItemID(menu, 2), kMenuItemMissing) << "a sub-menu";
    HMENU view = GetSubMenu(menu, 2);
    ASSERT_TRUE(IsMenu(view));
    struct Step {
        UINT item;
        UINT by;
        UINT enable;      // flags for EnableMenuItem, or 0xFF to skip
        UINT check;       // flags for CheckMenuItem, or 0xFF to skip
        UINT wantState;
    };
    // State carries over between steps. The first greys item 202; the second enables and checks
    // it, and must leave MF_CHECKED alone, with no grey bit.
    const Step steps[] = {
        {202, MF_BYCOMMAND, MF_GRAYED, 0xFF, MF_GRAYED},         // found inside the sub-menu
        {202, MF_BYCOMMAND, MF_ENABLED, MF_CHECKED, MF_CHECKED},
        {3, MF_BYPOSITION, MF_ENABLED, 0xFF, 0},
        {0, MF_BYPOSITION, MF_DISABLED | MF_GRAYED, MF_CHECKED, MF_DISABLED | MF_GRAYED | MF_CHECKED},
    };
    for (const Step& s : steps) {
        if (s.enable != 0xFF) EnableMenuItem(menu, s.item, s.by | s.enable);
        if (s.check != 0xFF) CheckMenuItem(menu, s.item, s.by | s.check);
        EXPECT_EQ(GetMenuState(menu, s.item, s.by), s.wantState) << s.item;
    }
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND | MF_GRAYED), kMenuItemMissing);
    ASSERT_TRUE(ModifyMenu(menu, 101, MF_BYCOMMAND | MF_STRING, 101, "Pause"));
    EXPECT_EQ(GetMenuText(menu, 0, MF_BYPOSITION), "Pause");
    char buf[4];
    // Four bytes hold three characters and the terminator, so "Pause" is cut to "Pau" and the
    // count excludes the terminator.
    EXPECT_EQ(GetMenuString(menu, 101, buf, sizeof buf, MF_BYCOMMAND), 3);
    EXPECT_STREQ(buf, "Pau");
    ASSERT_TRUE(InsertMenu(menu, 1, MF_BYPOSITION | MF_STRING, 150, "Next"));
    EXPECT_EQ(GetMenuItemID(menu, 1), 150u);
    // The insertion at position 1 moved View from 2 to 3. Five items less this one leaves four.
    ASSERT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));   // the sub-menu goes with it
    EXPECT_FALSE(IsMenu(view));
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(ControlTest, MenuFromATemplate) {
    // popup "View" { 201 "Large", separator, 202 "Small" (last) }, 101 "Play" (last)
    std::vector<uint8_t> t = {0, 0, 0, 0};
    // Words are stored low byte first, so 201 becomes 0xC9, 0x00.
    auto word = [&](unsigned w) { t.push_back(uint8_t(w)); t.push_back(uint8_t(w >> 8)); };
    auto text = [&](const char* s) { for (; *s; ++s) word(static_cast<unsigned char>(*s)); word(0); };
    // A popup entry has no id word: its text follows the flags directly, and its own items come
    // next until one carries MF_END.
    word(MF_POPUP); text("View");
    word(0); word(201); text("Large");
    word(0); word(0); text("");
    word(MF_END | MF_GRAYED); word(202); text("Small");
    word(MF_END); word(101); text("Play");
    HMENU menu = LoadMenuIndirect(t.data(), t.size());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU view = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(view), 3);
    // The entry was written with flags 0 and id 0, and the loader must turn it into a separator.
    EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 202, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(menu, 1), 101u);
    DestroyMenu(menu);
    // Every shorter length must be refused, including 0 and cuts in the middle of a word or a
    // text.
    for (size_t cut = 0; cut < t.size(); ++cut) EXPECT_EQ(LoadMenuIndirect(t.data(), cut), nullptr) << cut;
}

TEST_F(ControlTest, TrackPopupMenuScriptedAndShown) {
    HMENU menu = BuildMenu();
    SetPopupMenuScript([](HMENU, POINT) -> UINT { return 202; });
    // Without TPM_RETURNCMD the result only tells success and the choice arrives as WM_COMMAND
    // with code 0. With the flag, the id itself is returned.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 100, 100, 0, m_parent, nullptr));
    hl::Pump();
    ASSERT_EQ(Count(WM_COMMAND, 0), 1u);
    EXPECT_EQ(NotesOf(WM_COMMAND, 0)[0].id, 202);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, m_parent, nullptr), 202);
    SetPopupMenuScript(nullptr);

    // Shown for real: a click on the first item chooses it; a grey item is not chosen.
    Clear();
    g_clickAt = {30, 12};
    // Must be started before the call below, which runs its own message loop until a choice is
    // made.
    SetTimer(nullptr, 0, 1, ClickPopup);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, m_parent, nullptr), 101);
    EXPECT_EQ(OpenPopup(), nullptr);
    DestroyMenu(menu);
}

TEST_F(ControlTest, SystemMenuItemReachesTheWindowAsSysCommand) {
    HMENU sys = GetSystemMenu(m_parent, FALSE);
    ASSERT_TRUE(IsMenu(sys));
    // Asking again must give the same menu, or the items appended next could go to a different
    // copy.
    EXPECT_EQ(GetSystemMenu(m_parent, FALSE), sys);
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sys, MF_STRING, 0x10, "&About XHPLAY...");
    SetPopupMenuScript([](HMENU, POINT) -> UINT { return 0x10; });
    // Watch WM_SYSCOMMAND by peeking at the queue before it is dispatched.
    ShowSystemMenu(m_parent, POINT{20, 20});
    SetPopupMenuScript(nullptr);
    MSG msg;
    // ParentProc keeps no note of WM_SYSCOMMAND, so the message has to be taken from the queue.
    ASSERT_TRUE(PeekMessage(&msg, m_parent, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    // The system uses the low four bits of this wParam itself, so they are masked off; an id such
    // as 0x10 leaves them free.
    EXPECT_EQ(msg.wParam & 0xFFF0, 0x10u);
    // TRUE drops the window's changed menu and restores the default, so the old handle stops being
    // valid.
    GetSystemMenu(m_parent, TRUE);
    EXPECT_FALSE(IsMenu(sys));
}
