/*
 * Tests drop-down combo boxes through their messages, with simulated keys and clicks for the parts
 * a user would do. The first test covers the item store: sorting, searching, item data and
 * selection by message, none of which notifies the parent. The second goes through the list's
 * life, from opening to a choice or a cancel, and counts the notifications after each stage. Clear
 * separates the stages, since the counts add up.
 */
#include "controls_Fixture.h"

#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/core/Input.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

// CB_GETLBTEXT is given no buffer size, so an item's text must fit in 63 characters and the
// terminator.
std::string ItemText(HWND c, int i) {
    char buf[64] = {};
    SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
}

// The dropped list is a top-level window, not a child of the combo, so it is looked for among all
// of them. Hidden lists are passed over, and the result is null when none is open. Only the first
// 64 windows are examined.
HWND OpenList() {
    HWND tops[64];
    const int n = EnumTopLevelWindows(tops, 64);
    for (int i = 0; i < n; ++i)
        if (GetClassNameString(tops[i]) == "ComboLBox" && IsWindowVisible(tops[i])) return tops[i];
    return nullptr;
}

}  // namespace

TEST_F(ControlTest, ComboSortedItemsAndData) {
    HWND c = Make(WC_COMBOBOX, "", CBS_DROPDOWNLIST | CBS_SORT, 10, 10, 120, 200, 1049);
    for (const char* s : {"pear", "Apple", "fig"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ItemText(c, 0), "Apple");
    EXPECT_EQ(ItemText(c, 1), "fig");
    EXPECT_EQ(ItemText(c, 2), "pear");
    // Inserting at an index bypasses the sorting. The order becomes Apple, zz, fig, pear, which is
    // why the searches below find fig at 2 and pear at 3.
    EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz")), 1);   // explicit place
    EXPECT_EQ(ItemText(c, 1), "zz");
    // A start of -1 searches from the first item. The exact search needs the whole text but
    // ignores case; CB_FINDSTRING is content with the beginning, "pe".
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 2);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pe")), 3);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("none")), CB_ERR);
    SendMessage(c, CB_SETITEMDATA, 2, 77);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 2, 0), 77);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 3, 0), 3);
    EXPECT_EQ(GetWindowTextString(c), "pear");
    // An index out of range is not just refused: it also clears the selection of item 3.
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELCHANGE), 0u);   // only the user's changes notify
    // The window keeps the height of its field; the list gets the rest.
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_LT(r.bottom - r.top, 40);
}

TEST_F(ControlTest, ComboKeysAndDroppedList) {
    HWND c = Make(WC_COMBOBOX, "", CBS_DROPDOWNLIST, 10, 10, 120, 200, 1126);
    for (const char* s : {"one", "two", "three"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    hl::Key(VK_DOWN);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELCHANGE), 1u);
    hl::Key(VK_DOWN);
    hl::Key(VK_DOWN);   // stays on the last
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    // Three key presses but two changes, 0 to 1 and 1 to 2; the press on the last item notifies
    // nobody.
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELCHANGE), 2u);

    Clear();
    hl::Click(c, 60, 8);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Count(WM_COMMAND, CBN_DROPDOWN), 1u);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    const int itemHeight = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    // Half an item's height down is the middle of the first row. The selection was 2, so choosing
    // "one" is a real change and must be notified.
    hl::Click(list, 20, itemHeight / 2);   // "one"
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELCHANGE), 1u);
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELENDOK), 1u);
    EXPECT_EQ(Count(WM_COMMAND, CBN_CLOSEUP), 1u);

    // Escape closes without a change.
    Clear();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    // With the list open, Down only moves the mark inside it. Escape discards that move, so the
    // selection is still the 0 chosen by the click.
    hl::Key(VK_DOWN);
    hl::Key(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELCHANGE), 0u);
    EXPECT_EQ(Count(WM_COMMAND, CBN_SELENDCANCEL), 1u);
}
