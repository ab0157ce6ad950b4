/*
 * Real mouse, keyboard, clipboard and drag input is simulated on a small grid, and its focus cell,
 * selection, sizes and notices are checked. Build makes the grid either with the main window's
 * restrictions or with the control's defaults, gives it fixed cell sizes and numbered texts, and
 * then empties the notice list. Each test then acts and compares the notices, turned into short
 * strings so that their order shows in one comparison. Pixel positions in the tests rest on rows
 * 20 high and columns 60 wide with one header row and one header column.
 */
#include <algorithm>

#include "controls/GridCtrl.h"
#include "ctl_Fixture.h"
#include "platform/base/VirtualClock.h"
#include "platform/gui/shell/Clipboard.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

constexpr int kGridId = 1033;

class GridInputTest : public ControlsTest {
protected:
    // The main window's way: no selection, editing, dragging or resizing.
    void Build(int rows, bool mainWindowSettings = true) {
        // Starts empty and is filled after Create, so the switches below are in place before the
        // window exists.
        m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
        if (mainWindowSettings) {
            m_grid->m_bEnableSelection = FALSE;
            m_grid->m_bTrackFocusCell = FALSE;
            m_grid->m_bEditable = FALSE;
            m_grid->m_bAllowDragAndDrop = FALSE;
            m_grid->m_bAllowRowResize = FALSE;
            m_grid->m_bAllowColumnResize = FALSE;
        }
        ASSERT_TRUE(m_grid->Create(CRect(10, 10, 310, 210), &m_parent, kGridId));
        m_grid->SetRowCount(rows);
        m_grid->SetColumnCount(3);
        // The fixed counts come after the totals, because a fixed count larger than the total
        // would enlarge the grid.
        m_grid->SetFixedRowCount(1);
        m_grid->SetFixedColumnCount(1);
        // Equal sizes make positions easy to work out: column 1 covers x from 60 to 119, and row 3
        // starts at y = 60 while nothing is scrolled.
        for (int r = 0; r < rows; ++r) m_grid->SetRowHeight(r, 20);
        for (int c = 0; c < 3; ++c) m_grid->SetColumnWidth(c, 60);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c) m_grid->SetItemText(r, c, (std::to_string(r) + "," + std::to_string(c)).c_str());
        hl::Pump();
        // Drops what building the grid has reported, so that a test sees its own notices alone.
        m_parent.m_notices.clear();
    }
    // Grid notifications as "code@row,col"; WM_COMMAND as "command".
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (const Notice& n : m_parent.m_notices) {
            if (n.message == WM_COMMAND) {
                out.push_back("command");
                continue;
            }
            // The codes are unsigned constants while the recorded code is an int, hence the casts.
            // An unlisted code becomes "other" and still shows up in a comparison.
            const char* name = n.code == static_cast<int>(NM_CLICK)           ? "click"
                               : n.code == static_cast<int>(NM_DBLCLK)        ? "dblclk"
                               : n.code == static_cast<int>(NM_RCLICK)        ? "rclick"
                               : n.code == static_cast<int>(GVN_SELCHANGING)  ? "changing"
                               : n.code == static_cast<int>(GVN_SELCHANGED)   ? "changed"
                               : n.code == static_cast<int>(GVN_BEGINLABELEDIT) ? "beginedit"
                               : n.code == static_cast<int>(GVN_ENDLABELEDIT) ? "endedit"
                                                                              : "other";
            out.push_back(std::string(name) + "@" + std::to_string(n.row) + "," + std::to_string(n.col));
        }
        return out;
    }
    void ClickCell(int row, int col) {
        CRect r;
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // the click.
        ASSERT_TRUE(m_grid->GetCellRect(row, col, &r));
        // Five pixels inside the corner keeps the click off the borders, where a grid that allows
        // resizing would start to size.
        hl::Click(*m_grid, r.left + 5, r.top + 5);
    }
    std::unique_ptr<CGridCtrl> m_grid;
    using Strings = std::vector<std::string>;
};

}  // namespace

TEST_F(GridInputTest, SetFocusCellRefusesCellsOutsideAndLiftsIntoTheScrolledCells) {
    Build(5);
    // The row count is one past the last valid index. This call and the next two must leave the
    // focus at (-1,-1), which stands for no cell.
    m_grid->SetFocusCell(m_grid->m_nRows, 0);
    m_grid->SetFocusCell(0, m_grid->m_nCols);
    m_grid->SetFocusCell(-2, 1);
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(-1, -1));
    // A header cell cannot hold the focus, so (0,0) is lifted to the first cell past the fixed row
    // and column, (1,1).
    m_grid->SetFocusCell(0, 0);
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(1, 1));
    EXPECT_TRUE(m_grid->GetCell(1, 1)->IsFocused());
    m_grid->SetFocusCell(-1, -1);
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(-1, -1));
    EXPECT_FALSE(m_grid->GetCell(1, 1)->IsFocused());
}

TEST_F(GridInputTest, ClickOnACellNotifiesInOrderAndPostsTheCommandLast) {
    Build(5);
    ClickCell(2, 1);
    // The selection notices are sent even though selecting is switched off; the empty map at the
    // end shows that nothing was selected.
    EXPECT_EQ(Notices(), (Strings{"changing@2,1", "changed@2,1", "click@2,1", "command"}));
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(2, 1));
    EXPECT_EQ(m_grid->m_idLastPressedCell, CCellID(2, 1));
    EXPECT_TRUE(m_grid->m_SelectedCellMap.empty());
}

TEST_F(GridInputTest, HeaderClickDropsTheFocusButKeepsTheLastPressedCell) {
    Build(5);
    ClickCell(2, 1);
    hl::Pump();
    m_parent.m_notices.clear();
    SeparateClicks();
    ClickCell(0, 2);
    // The first notice names the header cell that was clicked, the second the focus that results
    // from it, which is none.
    EXPECT_EQ(Notices(), (Strings{"changing@0,2", "changed@-1,-1", "click@0,2", "command"}));
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(-1, -1));
    EXPECT_EQ(m_grid->m_idLastPressedCell, CCellID(2, 1));
}

TEST_F(GridInputTest, ArrowsMoveTheFocusWithinTheScrolledCellsOnly) {
    Build(5);
    m_grid->SetFocus();
    m_grid->SetFocusCell(4, 1);
    // Row 4 is the last and column 1 the first that scrolls, so neither key has anywhere to go. A
    // refused move must send no notice either.
    hl::Key(VK_DOWN);
    hl::Key(VK_LEFT);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(4, 1));
    hl::Key(VK_UP);
    EXPECT_EQ(Notices(), (Strings{"changing@3,1", "changed@3,1"}));
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(3, 1));
    hl::Key(VK_RIGHT);
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(3, 2));
    m_grid->SetFocusCell(1, 1);
    m_parent.m_notices.clear();
    hl::Key(VK_UP);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(1, 1));
}

TEST_F(GridInputTest, PageDownWalksTheFocusAndScrolls) {
    // Forty rows of 20 pixels need 800, and the window is 200 high, so a page down has to scroll.
    Build(40);
    m_grid->SetFocus();
    m_grid->SetFocusCell(1, 1);
    hl::Key(VK_NEXT);
    EXPECT_GT(m_grid->GetScrollPos32(SB_VERT), 0);
    EXPECT_GT(m_grid->m_idCurrentCell.row, 1);
    EXPECT_TRUE(m_grid->IsCellVisible(m_grid->m_idCurrentCell.row, 1));
    hl::Key(VK_END, 0);
    EXPECT_EQ(m_grid->m_idCurrentCell.col, 2);
}

TEST_F(GridInputTest, KeysDoNothingButTheDefaultWithoutAFocusCell) {
    Build(5);
    // With no cells left there is no focus to move from; each key must pass without a notice or an
    // access to a missing cell.
    m_grid->DeleteAllItems();
    m_grid->SetFocus();
    for (UINT key : {VK_DOWN, VK_UP, VK_NEXT, VK_HOME, VK_TAB, VK_F2}) hl::Key(key);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(GridInputTest, DoubleClickNotifiesTheCell) {
    Build(5);
    CRect r;
    m_grid->GetCellRect(3, 2, &r);
    hl::DoubleClick(*m_grid, r.left + 5, r.top + 5);
    const Strings notes = Notices();
    // Searches instead of comparing the whole list, since the clicks that make up the double click
    // send notices of their own.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "dblclk@3,2"), notes.end());
}

TEST_F(GridInputTest, RightClickFocusesTheCellAndNotifies) {
    Build(5);
    CRect r;
    m_grid->GetCellRect(3, 2, &r);
    hl::Click(*m_grid, r.left + 5, r.top + 5, VK_RBUTTON);
    // The right button moves the focus without the changing and changed pair that a left click
    // sends.
    EXPECT_EQ(Notices(), (Strings{"rclick@3,2"}));
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(3, 2));
    m_parent.m_notices.clear();
    // Three columns end at x = 180 and five rows at y = 100, so this point hits no cell and is
    // reported as (-1,-1).
    hl::Click(*m_grid, 250, 150, VK_RBUTTON);
    EXPECT_EQ(Notices(), (Strings{"rclick@-1,-1"}));
}

TEST_F(GridInputTest, DraggingWithTheButtonMovesTheFocusButNeverIntoTheHeader) {
    Build(8);
    CRect r;
    m_grid->GetCellRect(3, 1, &r);
    hl::MouseDown(*m_grid, r.left + 5, r.top + 5);
    // The press was 5 pixels into row 3; 40 pixels further down is 5 pixels into row 5.
    hl::MouseMove(*m_grid, r.left + 5, r.top + 45);
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(5, 1));
    // y = 5 lies in the header row, so the focus stays where the drag last left it.
    hl::MouseMove(*m_grid, r.left + 5, 5);
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(5, 1));
    hl::MouseUp(*m_grid, r.left + 5, 5);
    EXPECT_EQ(m_grid->m_MouseMode, 0);
}

TEST_F(GridInputTest, WithoutResizingTheBordersNeverChangeSizes) {
    Build(5);
    // x = 60 is the border between columns 0 and 1. With resizing off it must neither change the
    // mouse mode nor react to a double click by fitting the width.
    hl::MouseMove(*m_grid, 60, 5);
    EXPECT_EQ(m_grid->m_MouseMode, 0);
    hl::DoubleClick(*m_grid, 60, 5);
    EXPECT_EQ(m_grid->GetColumnWidth(0), 60);
    EXPECT_EQ(m_grid->GetColumnWidth(1), 60);
}

TEST_F(GridInputTest, DraggingAHeaderBorderResizesTheColumn) {
    Build(5, false);
    // 119 is the last pixel of column 1, close enough to its right border to grab it. The press
    // turns hovering into sizing, and the width is set from the column's left edge: 150 - 60 = 90.
    hl::MouseMove(*m_grid, 119, 5);
    EXPECT_EQ(m_grid->m_MouseMode, CGridCtrl::MOUSE_OVER_COL_DIVIDE);
    hl::MouseDown(*m_grid, 119, 5);
    EXPECT_EQ(m_grid->m_MouseMode, CGridCtrl::MOUSE_SIZING_COL);
    hl::MouseMove(*m_grid, 150, 5);
    hl::MouseUp(*m_grid, 150, 5);
    EXPECT_EQ(m_grid->GetColumnWidth(1), 90);
}

TEST_F(GridInputTest, SelectionByClicksShiftAndTheKeyboard) {
    Build(6, false);
    m_grid->m_bEditable = FALSE;
    ClickCell(2, 1);
    EXPECT_TRUE(m_grid->IsCellSelected(2, 1));
    SeparateClicks();
    CRect r;
    m_grid->GetCellRect(4, 2, &r);
    // With Shift held, the click extends the selection from the cell clicked before, (2,1), to
    // (4,2).
    hl::KeyDown(VK_SHIFT);
    hl::Click(*m_grid, r.left + 5, r.top + 5);
    hl::KeyUp(VK_SHIFT);
    const CCellRange range = m_grid->GetSelectedCellRange();
    EXPECT_EQ(range.GetMinRow(), 2);
    EXPECT_EQ(range.GetMaxRow(), 4);
    EXPECT_EQ(range.GetMinCol(), 1);
    EXPECT_EQ(range.GetMaxCol(), 2);
    // Rows 2 to 4 by columns 1 to 2 make six cells, each with its own entry in the map.
    EXPECT_EQ(m_grid->m_SelectedCellMap.size(), 6u);
    m_grid->ResetSelectedRange();
    EXPECT_TRUE(m_grid->m_SelectedCellMap.empty());
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(-1, -1));
    // A click on the top-left header cell selects everything.
    SeparateClicks();
    ClickCell(0, 0);
    // Header cells are left out: five rows by two columns give ten.
    EXPECT_EQ(m_grid->m_SelectedCellMap.size(), 10u);
}

TEST_F(GridInputTest, CopyGivesTabSeparatedLinesAndKeepsEmptyFields) {
    Build(4, false);
    const char* letters[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    m_grid->SetColumnCount(4);
    m_grid->SetColumnWidth(3, 60);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) m_grid->SetItemText(1 + r, 1 + c, letters[r][c]);
    m_grid->SetSelectedRange(1, 1, 2, 3);
    std::string text;
    ASSERT_TRUE(m_grid->CopyTextFromGrid(&text));
    // Tabs part the fields and CR LF parts the lines, with nothing after the last field.
    EXPECT_EQ(text, "a\tb\tc\r\nd\te\tf");
    // Takes one cell out of the middle of the range. Its field stays as an empty one between two
    // tabs, so "c" keeps its column when the text is pasted again.
    m_grid->SetItemState(1, 2, m_grid->GetItemState(1, 2) & ~GVIS_SELECTED);
    ASSERT_TRUE(m_grid->CopyTextFromGrid(&text));
    EXPECT_EQ(text, "a\t\tc\r\nd\te\tf");
    m_grid->OnEditCopy();
    std::string clip;
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, text);
}

TEST_F(GridInputTest, PasteSplitsAtTabsAndCommasAndSkipsReadOnlyCells) {
    Build(4, false);
    m_grid->SetColumnCount(5);
    m_grid->SetItemState(1, 2, m_grid->GetItemState(1, 2) | GVIS_READONLY);
    // The spaces round 1 are trimmed. The 2 is meant for the read-only cell (1,2) and is dropped,
    // but it still uses up that column, so 3 lands in column 3. The line break returns to the
    // start column, which puts 4 in (2,1).
    EXPECT_TRUE(m_grid->PasteTextToGrid(CCellID(1, 1), " 1 ,2\t3\r\n4", FALSE));
    EXPECT_STREQ(m_grid->GetCell(1, 1)->GetText(), "1");
    // This is the text Build wrote, row and column, not something pasted.
    EXPECT_STREQ(m_grid->GetCell(1, 2)->GetText(), "1,2");
    EXPECT_STREQ(m_grid->GetCell(1, 3)->GetText(), "3");
    EXPECT_STREQ(m_grid->GetCell(2, 1)->GetText(), "4");
    EXPECT_TRUE(m_grid->GetCell(1, 3)->IsModified());
}

TEST_F(GridInputTest, MainWindowSettingsRefuseEveryEditingKey) {
    Build(4);
    // The clipboard text serves both ways: a paste would change the cell, and a copy or cut would
    // replace "x\ty".
    SetClipboardText("x\ty");
    m_grid->SetFocus();
    m_grid->SetFocusCell(1, 1);
    hl::KeyDown(VK_CONTROL);
    for (UINT key : {UINT('C'), UINT('X'), UINT('V')}) hl::Key(key);
    hl::KeyUp(VK_CONTROL);
    hl::Key(VK_DELETE);
    hl::Key(VK_F2);
    hl::Type("z");
    EXPECT_STREQ(m_grid->GetCell(1, 1)->GetText(), "1,1");
    EXPECT_FALSE(m_grid->GetCell(1, 1)->IsEditing());
    std::string clip;
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, "x\ty");
}

TEST_F(GridInputTest, DraggedTextMarksTheRowAndOffersAMoveButTheDropIsRefused) {
    Build(5);
    const std::string text = "dropped";
    CRect r;
    m_grid->GetCellRect(2, 1, &r);
    const CPoint over(r.left + 5, r.top + 5);
    // Entering (refused: no dragging) remembers the cell; moving on to the next one marks it.
    EXPECT_EQ(m_grid->OnDragEnter(&text, 0, CPoint(over.x, over.y - 20)), DROPEFFECT_NONE);
    EXPECT_EQ(m_grid->OnDragOver(&text, 0, over), DROPEFFECT_MOVE);
    EXPECT_TRUE(m_grid->GetCell(2, 1)->IsDropHighlighted());
    // Holding Ctrl turns the offered move into a copy.
    EXPECT_EQ(m_grid->OnDragOver(&text, MK_CONTROL, over), DROPEFFECT_COPY);
    // (70,5) is in the header row, which takes no drop, so the mark on the last cell must also go.
    EXPECT_EQ(m_grid->OnDragOver(&text, 0, CPoint(70, 5)), DROPEFFECT_NONE);
    EXPECT_FALSE(m_grid->GetCell(2, 1)->IsDropHighlighted());
    m_grid->OnDragOver(&text, 0, over);
    // Dragging over the cell was answered with a move, yet the drop itself checks the drag switch
    // and leaves the text alone.
    EXPECT_FALSE(m_grid->OnDrop(&text, DROPEFFECT_MOVE, over));
    EXPECT_STREQ(m_grid->GetCell(2, 1)->GetText(), "2,1");
}

TEST_F(GridInputTest, WithoutRowDragModeADropPastesIntoTheCell) {
    Build(5, false);
    // Both switches are needed: the first lets drops in, the second makes a drop paste at the cell
    // under the pointer.
    m_grid->m_bAllowDragAndDrop = TRUE;
    m_grid->m_bDragRowMode = false;
    const std::string text = "a\tb";
    CRect r;
    m_grid->GetCellRect(2, 1, &r);
    const CPoint over(r.left + 5, r.top + 5);
    EXPECT_EQ(m_grid->OnDragEnter(&text, 0, over), DROPEFFECT_MOVE);
    // Without text in the data there is nothing to paste, so no effect is offered even over a good
    // cell.
    EXPECT_EQ(m_grid->OnDragOver(nullptr, 0, over), DROPEFFECT_NONE);
    EXPECT_EQ(m_grid->OnDragOver(&text, 0, over), DROPEFFECT_MOVE);
    EXPECT_TRUE(m_grid->OnDrop(&text, DROPEFFECT_MOVE, over));
    EXPECT_STREQ(m_grid->GetCell(2, 1)->GetText(), "a");
    // The tab in the dropped text carries the paste on into the next column.
    EXPECT_STREQ(m_grid->GetCell(2, 2)->GetText(), "b");
    EXPECT_FALSE(m_grid->GetCell(2, 1)->IsDropHighlighted());
}

TEST_F(GridInputTest, TheDropTargetForwardsOnlyForItsGrid) {
    Build(5, false);
    m_grid->m_bAllowDragAndDrop = TRUE;
    EXPECT_TRUE(m_grid->m_DropTarget.m_bRegistered);
    // The grid registered its target while it was created, so a second registration reports
    // failure.
    EXPECT_FALSE(m_grid->m_DropTarget.Register(m_grid.get()));
    const std::string text = "x";
    CRect r;
    m_grid->GetCellRect(2, 1, &r);
    const CPoint over(r.left + 5, r.top + 5);
    // The target compares the window it is given with its own grid and answers for no other, here
    // the parent.
    EXPECT_EQ(m_grid->m_DropTarget.OnDragEnter(m_parent, &text, 0, over), DROPEFFECT_NONE);
    EXPECT_EQ(m_grid->m_DropTarget.OnDragEnter(*m_grid, &text, 0, over), DROPEFFECT_MOVE);
    // Scrolling answers with the same effects as moving over a cell, Ctrl giving a copy.
    EXPECT_EQ(m_grid->m_DropTarget.OnDragScroll(*m_grid, MK_CONTROL, over), DROPEFFECT_COPY);
    EXPECT_EQ(m_grid->m_DropTarget.OnDragScroll(m_parent, 0, over), DROPEFFECT_NONE);
    m_grid->m_DropTarget.OnDragLeave(*m_grid);
    EXPECT_FALSE(m_grid->GetCell(2, 1)->IsDropHighlighted());
}

TEST_F(GridInputTest, DestroyingTheGridWithAnOpenEditorIsSafe) {
    Build(5, false);
    m_grid->SetFocus();
    m_grid->SetFocusCell(1, 1);
    hl::Type("abc");
    ASSERT_TRUE(m_grid->GetCell(1, 1)->IsEditing());
    // The editor is still open here. Pumping afterwards delivers what is left in the queue once
    // the grid object is gone, and the test passes by getting to its end.
    m_grid.reset();
    hl::Pump();
    SUCCEED();
}

TEST_F(GridInputTest, HoldingTheButtonBelowTheGridWalksTheFocusDown) {
    platform::VirtualClock clock;
    // Puts the normal clock back even when an ASSERT leaves the test early. It is declared after
    // the clock and so is destroyed before it, which keeps the GUI from holding a pointer to a
    // dead clock.
    struct ClockScope {
        explicit ClockScope(platform::Clock* c) { SetGuiClock(c); }
        ~ClockScope() { SetGuiClock(nullptr); }
    } scope(&clock);
    Build(40);
    CRect r;
    m_grid->GetCellRect(2, 1, &r);
    hl::MouseDown(*m_grid, r.left + 5, r.top + 5);
    ASSERT_EQ(m_grid->m_idCurrentCell, CCellID(2, 1));
    // 260 is below the client area, which is 200 high. The move alone does not shift the focus;
    // the timer does.
    hl::MouseMove(*m_grid, r.left + 5, 260);
    // Each advance of 25 ms lets the timer take one step of one row, so twelve steps lead from row
    // 2 to row 14. Pumping each time delivers that step before the clock moves on.
    for (int i = 0; i < 12; ++i) {
        clock.Advance(25);
        hl::Pump();
    }
    EXPECT_EQ(m_grid->m_idCurrentCell, CCellID(14, 1));
    EXPECT_GT(m_grid->GetScrollPos32(SB_VERT), 0);
    hl::MouseUp(*m_grid, r.left + 5, 260);
    const CCellID stopped = m_grid->m_idCurrentCell;
    // Enough time for several more steps if the timer were still running after the release.
    clock.Advance(100);
    hl::Pump();
    EXPECT_EQ(m_grid->m_idCurrentCell, stopped);
    EXPECT_EQ(m_grid->m_nTimerID, 0u);
    // Destroys the grid while the virtual clock is still installed, since the fixture would
    // otherwise do it later.
    m_grid.reset();
}
