/*
 * Most cases check the grid's data without a window: counts, sizes, state bits, modified marks and
 * the map of selected cells. They change one of these through the grid's setters and read the
 * others, because counts, fixed bits and selection must stay in step with each other. The last two
 * cases need a real window, as they send system messages for colours and fonts and look at how the
 * grid's default cells pass these on.
 */
#include "controls/GridCtrl.h"
#include "ctl_Fixture.h"

using namespace ctltest;

namespace {

class GridModelTest : public ::testing::Test {
protected:
    // A fixture member outlives the grids, which are locals of the test bodies.
    platform::headless::Session m_session;
};

}  // namespace

TEST_F(GridModelTest, NewRowsAndColumnsTakeTheDefaultSizesAndTheFixedBits) {
    CGridCtrl grid(3, 2, 1, 1);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    // A new row takes its height from the ordinary default cell, while a new column takes its
    // width from the default for fixed columns.
    EXPECT_EQ(grid.GetRowHeight(2), grid.m_cellDefault.GetHeight());
    EXPECT_EQ(grid.GetColumnWidth(1), grid.m_cellFixedColDef.GetWidth());
    // The corner belongs to both the fixed row and the fixed column, so it carries both bits
    // beside the common one; a cell in one header has just that header's bit.
    EXPECT_EQ(grid.GetItemState(0, 0) & (GVIS_FIXED | GVIS_FIXED_ROW | GVIS_FIXED_COL), GVIS_FIXED | GVIS_FIXED_ROW | GVIS_FIXED_COL);
    EXPECT_EQ(grid.GetItemState(0, 1) & (GVIS_FIXED | GVIS_FIXED_ROW | GVIS_FIXED_COL), GVIS_FIXED | GVIS_FIXED_ROW);
    EXPECT_EQ(grid.GetItemState(1, 0) & (GVIS_FIXED | GVIS_FIXED_ROW | GVIS_FIXED_COL), GVIS_FIXED | GVIS_FIXED_COL);
    EXPECT_EQ(grid.GetItemState(1, 1) & GVIS_FIXED, 0u);
    // One past the end and below zero both give null, so callers can test the result instead of
    // the range.
    EXPECT_EQ(grid.GetCell(3, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 2), nullptr);
    EXPECT_EQ(grid.GetCell(-1, 0), nullptr);
    EXPECT_NE(grid.GetCell(2, 1), nullptr);
}

TEST_F(GridModelTest, SettingACountToItsValueChangesNothing) {
    CGridCtrl grid(3, 2, 0, 0);
    grid.SetModified(FALSE);
    EXPECT_TRUE(grid.SetRowCount(3));
    EXPECT_TRUE(grid.SetColumnCount(2));
    EXPECT_TRUE(grid.SetFixedRowCount(0));
    EXPECT_FALSE(grid.GetModified());
    // A negative count is refused and leaves the grid as it was.
    EXPECT_FALSE(grid.SetRowCount(-1));
    EXPECT_EQ(grid.GetRowCount(), 3);
}

TEST_F(GridModelTest, FixedCountsAndRowCountsFollowEachOther) {
    CGridCtrl grid(4, 3, 2, 0);
    // Shrinking to one row pulls the two fixed rows down to one. The other way round, three fixed
    // rows or five fixed columns enlarge a grid that has fewer.
    EXPECT_TRUE(grid.SetRowCount(1));
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_TRUE(grid.SetFixedRowCount(3));
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_TRUE(grid.SetFixedColumnCount(5));
    EXPECT_EQ(grid.GetColumnCount(), 5);
    EXPECT_TRUE(grid.GetItemState(2, 4) & GVIS_FIXED_COL);
    EXPECT_TRUE(grid.SetFixedRowCount(1));
    // Row 2 is no longer fixed but column 4 still is, so the common GVIS_FIXED bit has to stay. It
    // goes when the column is released too.
    EXPECT_EQ(grid.GetItemState(2, 4) & (GVIS_FIXED | GVIS_FIXED_ROW | GVIS_FIXED_COL), GVIS_FIXED | GVIS_FIXED_COL);
    EXPECT_TRUE(grid.SetFixedColumnCount(0));
    EXPECT_EQ(grid.GetItemState(2, 4) & GVIS_FIXED, 0u);
    // The same cell column in row 0 keeps GVIS_FIXED, now through its row alone.
    EXPECT_EQ(grid.GetItemState(0, 4) & (GVIS_FIXED | GVIS_FIXED_ROW | GVIS_FIXED_COL), GVIS_FIXED | GVIS_FIXED_ROW);
}

TEST_F(GridModelTest, OnlyMakingAColumnFixedResetsItsColours) {
    CGridCtrl grid(3, 3, 0, 0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            grid.GetCell(row, col)->SetBackClr(RGB(1, 2, 3));
            grid.GetCell(row, col)->SetTextClr(RGB(4, 5, 6));
        }
    grid.SetFixedRowCount(1);
    // Fixing a row leaves the colours of its cells alone; fixing a column sets them back to
    // CLR_DEFAULT, and cells outside it keep theirs.
    EXPECT_EQ(grid.GetCell(0, 2)->GetBackClr(), RGB(1, 2, 3));
    grid.SetFixedColumnCount(1);
    EXPECT_EQ(grid.GetCell(2, 0)->GetBackClr(), CLR_DEFAULT);
    EXPECT_EQ(grid.GetCell(2, 0)->GetTextClr(), CLR_DEFAULT);
    EXPECT_EQ(grid.GetCell(2, 1)->GetBackClr(), RGB(1, 2, 3));
}

TEST_F(GridModelTest, DeleteAllItemsEmptiesEverything) {
    CGridCtrl grid(5, 4, 1, 1);
    grid.SetFocusCell(2, 2);
    EXPECT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount() + grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.m_idCurrentCell, CCellID(-1, -1));
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    // With no cells left, the scroll limits must be zero as well as the counts.
    EXPECT_EQ(grid.m_nVScrollMax, 0);
    EXPECT_EQ(grid.m_nHScrollMax, 0);
}

TEST_F(GridModelTest, SetItemAppliesTheMaskedFieldsAndMarksTheCell) {
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetModified(FALSE);
    GridItemInfo item;
    item.row = 1;
    item.col = 1;
    // An empty mask changes no field, but the call still marks both the cell and the grid as
    // modified.
    item.mask = 0;
    EXPECT_TRUE(grid.SetItem(&item));
    EXPECT_TRUE(grid.GetCell(1, 1)->IsModified());
    EXPECT_TRUE(grid.GetModified());
    EXPECT_STREQ(grid.GetCell(1, 1)->GetText(), "");

    item.mask = GVIF_TEXT | GVIF_PARAM | GVIF_IMAGE | GVIF_BKCLR | GVIF_FGCLR | GVIF_FORMAT | GVIF_MARGIN;
    item.strText = "clip";
    item.lParam = 77;
    item.iImage = 2;
    item.crBkClr = RGB(9, 9, 9);
    item.crFgClr = RGB(8, 8, 8);
    item.nFormat = DT_CENTER;
    item.nMargin = 7;
    EXPECT_TRUE(grid.SetItem(&item));
    const CGridCellBase* cell = grid.GetCell(1, 1);
    EXPECT_STREQ(cell->GetText(), "clip");
    EXPECT_EQ(cell->GetData(), 77);
    EXPECT_EQ(cell->GetImage(), 2);
    EXPECT_EQ(cell->GetBackClr(), RGB(9, 9, 9));
    EXPECT_EQ(cell->GetTextClr(), RGB(8, 8, 8));
    EXPECT_EQ(cell->GetFormat(), DT_CENTER);
    EXPECT_EQ(cell->GetMargin(), 7u);

    // Rows run from 0 to 2, so 3 is the first index outside and the call must fail, as it does for
    // a null item.
    item.row = 3;
    EXPECT_FALSE(grid.SetItem(&item));
    EXPECT_FALSE(grid.SetItem(nullptr));
    EXPECT_FALSE(grid.SetRowHeight(1, -1));
    // Zero is a valid height; a negative one is refused.
    EXPECT_TRUE(grid.SetRowHeight(1, 0));
    EXPECT_EQ(grid.GetRowHeight(1), 0);
    EXPECT_FALSE(grid.SetColumnWidth(5, 10));

    // Clearing the grid's mark clears those of its cells too.
    grid.SetModified(FALSE);
    EXPECT_FALSE(grid.GetCell(1, 1)->IsModified());
}

TEST_F(GridModelTest, SelectionStateFollowsTheSelectedMap) {
    CGridCtrl grid(3, 3, 1, 1);
    EXPECT_TRUE(grid.SetItemState(1, 1, GVIS_SELECTED));
    EXPECT_EQ(grid.m_SelectedCellMap.size(), 1u);
    // The map's key holds the row in the upper 16 bits and the column in the lower 16, so cell
    // (1,1) becomes 65537.
    EXPECT_EQ(grid.m_SelectedCellMap.begin()->first, (1u << 16) | 1u);
    EXPECT_TRUE(grid.SetItemState(1, 1, 0));
    EXPECT_TRUE(grid.m_SelectedCellMap.empty());
    EXPECT_FALSE(grid.SetItemState(5, 1, GVIS_SELECTED));
    grid.SetItemState(2, 2, GVIS_SELECTED);
    // Removing row 2 has to take its entry out of the map, or the selection would name a cell that
    // no longer exists.
    grid.SetRowCount(2);
    EXPECT_TRUE(grid.m_SelectedCellMap.empty());
}

TEST_F(ControlsTest, GridSystemColourChangeMovesOnlyColoursThatFollowedTheSystem) {
    CGridCtrl grid(3, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), &m_parent, 1033));
    // An own colour that differs from the system's must survive the change, as must the gradient
    // set next.
    grid.GetCell(1, 1)->SetBackClr(RGB(10, 20, 30));
    grid.SetFixedCellGradient(RGB(1, 1, 1), RGB(2, 2, 2));
    const COLORREF fixedBack = grid.m_cellFixedRowDef.GetBackClr();
    // Just these two system colours change, so the fixed cells' background, read beforehand, must
    // come out the same.
    const int indexes[] = {COLOR_WINDOW, COLOR_3DSHADOW};
    const COLORREF colors[] = {RGB(250, 240, 230), RGB(90, 90, 90)};
    SetSysColors(2, indexes, colors);
    // The grid picks up the new colours when it handles this message.
    grid.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(grid.m_cellDefault.GetBackClr(), RGB(250, 240, 230));
    EXPECT_EQ(grid.m_cellFixedRowDef.GetBackClr(), fixedBack);
    EXPECT_EQ(grid.m_crGridBkColour, RGB(90, 90, 90));
    EXPECT_EQ(grid.GetCell(1, 1)->GetBackClr(), RGB(10, 20, 30));
    EXPECT_EQ(grid.m_crGradientTop, RGB(1, 1, 1));
    EXPECT_EQ(grid.m_bFixedGradient, 1);
    // The colours are shared by the whole process, so later tests would see the changed ones
    // without this. The checks before it are EXPECTs, which do not leave the test early.
    ResetSysColors();
}

TEST_F(ControlsTest, GridFontGoesToTheDefaultCells) {
    CGridCtrl grid(3, 3, 1, 1);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), &m_parent, 1033));
    CFont font;
    // The size is in tenths of a point, so 200 means 20 points.
    font.CreatePointFont(200, "Arial");
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 0);
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(grid.m_cellFixedRowColDef.GetFont()->lfHeight, lf.lfHeight);
    // The cell has no font of its own and so shows the one now held by its default cell.
    EXPECT_EQ(grid.GetCell(1, 1)->GetFont()->lfHeight, lf.lfHeight);
    EXPECT_EQ(grid.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(grid.m_cellDefault.GetFontObject()->GetSafeHandle()));
    // The default height grows with the font.
    EXPECT_GT(grid.m_cellDefault.GetHeight(), 20);
}
