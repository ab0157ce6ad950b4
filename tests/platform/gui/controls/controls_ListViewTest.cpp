/*
 * Tests a report-style list view: its contents, mouse selection, check boxes, custom drawing and
 * header. Each test begins with MakeList, which builds the same three columns and five rows and
 * clears the notes last, so later counts come from the test's own actions. The tests then act by
 * message or simulated mouse, and compare the control's answers with what the parent recorded.
 * RowPoint finds where to click, while CellText and State read the control back.
 */
#include "controls_Fixture.h"

#include "platform/gui/controls/Header.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/controls/ListView.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

class ListViewTest : public ControlTest {
protected:
    HWND MakeList(DWORD style, DWORD exStyle) {
        HWND list = Make(WC_LISTVIEW, "", LVS_REPORT | style, 10, 10, 300, 200, 1034);
        // A mask of 0 makes the message replace the whole set of extended styles, not just chosen
        // bits.
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle);
        const char* names[] = {"Start", "Length", "Size"};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMN col;
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            col.pszText = const_cast<char*>(names[i]);
            col.cx = 90;
            col.fmt = i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col)), i);
        }
        for (int i = 0; i < 5; ++i) {
            std::string t = "row " + std::to_string(i);
            LVITEM it;
            it.mask = LVIF_TEXT | LVIF_PARAM;
            it.iItem = i;
            it.pszText = t.data();
            // Gives each row a value that differs from its index, so row 4 must return 104 when
            // its parameter is read back.
            it.lParam = 100 + i;
            EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)), i);
            std::string sub = "sub " + std::to_string(i);
            // The same structure is reused for column 2. Column 1 gets no text, and a test relies
            // on it reading back empty.
            it.iSubItem = 2;
            it.pszText = sub.data();
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
        }
        hl::Pump();
        Clear();
        return list;
    }

    // Centre of a row's first column, in the list's client coordinates.
    POINT RowPoint(HWND list, int item, int x = 45) {
        RECT r;
        // LVM_GETITEMRECT reads the wanted part from left on entry and then overwrites the
        // rectangle, so this must be set before each call.
        r.left = LVIR_BOUNDS;
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
        // The default x of 45 is the middle of the 90-pixel first column. The check box test
        // passes 8 to hit the box instead.
        return POINT{x, (r.top + r.bottom) / 2};
    }
};

std::string CellText(HWND list, int item, int sub) {
    // Zero-filled, so a call that writes nothing reads as an empty text.
    char buf[64] = {};
    LVITEM it;
    it.iSubItem = sub;
    it.pszText = buf;
    it.cchTextMax = sizeof buf;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return buf;
}

UINT State(HWND list, int item, UINT mask) {
    return static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

}  // namespace

TEST_F(ListViewTest, ItemsColumnsAndTexts) {
    HWND list = MakeList(0, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(CellText(list, 3, 0), "row 3");
    EXPECT_EQ(CellText(list, 3, 2), "sub 3");
    EXPECT_EQ(CellText(list, 3, 1), "");
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 90);
    SendMessage(list, LVM_SETCOLUMNWIDTH, 1, 40);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(GetDlgCtrlID(header), 0);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = 4;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(it.lParam, 104);
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    // The rows below a deleted one move up, so index 0 now shows what was row 1.
    EXPECT_EQ(CellText(list, 0, 0), "row 1");
    EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, ClicksSelectAndNotifyByControlId) {
    HWND list = MakeList(LVS_SINGLESEL | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
    struct Step { int item; size_t clicks; };
    // Row 4 is clicked twice to cover a click on a row that is already selected.
    const Step steps[] = {{2, 1}, {4, 1}, {4, 1}};
    int selected = -1;
    for (const Step& s : steps) {
        // Without the wait, the second click on row 4 could count as a double click and the
        // NM_CLICK count would be off.
        SeparateClicks();
        Clear();
        const POINT p = RowPoint(list, s.item);
        hl::Click(list, p.x, p.y);
        const auto clicks = NotesOf(WM_NOTIFY, NM_CLICK);
        // An assertion, because the next lines read element 0.
        ASSERT_EQ(clicks.size(), s.clicks);
        EXPECT_EQ(clicks[0].item, s.item);
        EXPECT_EQ(clicks[0].id, 1034);
        // Moving from row 2 to row 4 may report both rows: row 4 must gain the selected bit and
        // row 2 must lose it. In the first step nothing was selected, so selected is -1.
        for (const Note& n : NotesOf(WM_NOTIFY, LVN_ITEMCHANGED)) {
            if (n.item == s.item) {
                EXPECT_TRUE(n.newState & LVIS_SELECTED);
            }
            if (n.item == selected && selected != s.item) {
                EXPECT_FALSE(n.newState & LVIS_SELECTED);
            }
        }
        if (selected == s.item) {
            EXPECT_EQ(Count(WM_NOTIFY, LVN_ITEMCHANGED), 0u) << "no change, no notification";
        }
        selected = s.item;
        // Starting at -1 makes the search include row 0.
        EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), s.item);
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    }
    Clear();
    const POINT p = RowPoint(list, 1);
    hl::DoubleClick(list, p.x, p.y);
    const auto dbl = NotesOf(WM_NOTIFY, NM_DBLCLK);
    ASSERT_EQ(dbl.size(), 1u);
    EXPECT_EQ(dbl[0].item, 1);
    // A click below the rows reports item -1.
    SeparateClicks();
    Clear();
    hl::Click(list, 40, 190);
    ASSERT_EQ(Count(WM_NOTIFY, NM_CLICK), 1u);
    EXPECT_EQ(NotesOf(WM_NOTIFY, NM_CLICK)[0].item, -1);
}

TEST_F(ListViewTest, CheckBoxesToggleTheStateImage) {
    HWND list = MakeList(0, LVS_EX_CHECKBOXES);
    // State image 1 is the empty box and 2 the checked one.
    EXPECT_EQ(State(list, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    const POINT p = RowPoint(list, 3, 8);
    hl::Click(list, p.x, p.y);
    EXPECT_EQ(State(list, 3, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    const auto changes = NotesOf(WM_NOTIFY, LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(changes[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(State(list, 3, LVIS_SELECTED), 0u) << "the box does not select";
    // There is no SeparateClicks before this, so the press can fall within the double-click time;
    // it must toggle the box all the same.
    hl::Click(list, p.x, p.y);
    EXPECT_EQ(State(list, 3, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    // Programmatic check by state.
    LVITEM it;
    // The mask limits the change to the state image bits, leaving selection and focus as they are.
    it.stateMask = LVIS_STATEIMAGEMASK;
    it.state = INDEXTOSTATEIMAGEMASK(2);
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&it));
    EXPECT_EQ(State(list, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
}

TEST_F(ListViewTest, CustomDrawStagesFollowTheAnswer) {
    struct Case { LRESULT answer; size_t itemStages; };
    // With the default answer the list asks once per paint. With CDRF_NOTIFYITEMDRAW it also asks
    // for each of the five rows.
    const Case cases[] = {{CDRF_DODEFAULT, 0}, {CDRF_NOTIFYITEMDRAW, 5}};
    for (const Case& c : cases) {
        HWND list = MakeList(0, 0);
        // Set after MakeList, whose painting is not part of the count; SetUp puts the answer back
        // to 0 for the next test.
        g_customDrawAnswer = c.answer;
        InvalidateRect(list, nullptr, TRUE);
        hl::Pump();
        size_t pre = 0, items = 0;
        for (const Note& n : NotesOf(WM_NOTIFY, NM_CUSTOMDRAW)) {
            // For custom-draw notes newState holds the draw stage, not item state bits.
            if (n.newState == CDDS_PREPAINT) ++pre;
            if (n.newState == CDDS_ITEMPREPAINT) ++items;
        }
        EXPECT_EQ(pre, 1u);
        EXPECT_EQ(items, c.itemStages);
        DestroyWindow(list);
    }
}

TEST_F(ListViewTest, HeaderLayoutAndOwnerDrawnItems) {
    HWND list = MakeList(0, 0);
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    RECT area = {0, 0, 300, 200};
    WINDOWPOS pos;
    HDLAYOUT layout;
    // The header takes its strip from the top of this area: it reports its own place in pos and
    // moves area.top down by its height, leaving the rest for the rows.
    layout.prc = &area;
    layout.pwpos = &pos;
    ASSERT_TRUE(SendMessage(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(pos.cx, 300);
    EXPECT_GT(pos.cy, 10);
    EXPECT_EQ(area.top, pos.cy);

    HDITEM hdi;
    hdi.mask = HDI_FORMAT;
    // The format is read first so that adding the owner-draw flag keeps the column's other format
    // bits.
    ASSERT_TRUE(SendMessage(header, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&hdi)));
    hdi.fmt |= HDF_OWNERDRAW;
    SendMessage(header, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&hdi));
    Clear();
    InvalidateRect(header, nullptr, TRUE);
    hl::Pump();
    // ParentProc leaves the code at 0 for WM_DRAWITEM, so 0 is what to filter by.
    const auto draws = NotesOf(WM_DRAWITEM, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].ctlType, ODT_HEADER);
    EXPECT_EQ(draws[0].item, 1);
    // Column 1 starts at 90 and is 90 wide, so x = 135 is its middle.
    EXPECT_EQ(hl::Pixel(header, 90 + 45, 5), RGB(0, 0, 0));   // drawn by the parent
}
