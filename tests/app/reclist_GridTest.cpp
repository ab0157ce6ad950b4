// The grid of groups filled from the clip records, in both arrangements.
#include "app/GroupGrid.h"
#include "reclist_Fixture.h"

using namespace reclisttest;

namespace {

// Each test gets a fresh grid of known height next to the inherited record list. FillGrid loads
// the records first and then the grid from them, and Cell reads the result without regard to the
// arrangement.
class GridTest : public RecordListTest {
protected:
    void SetUp() override {
        RecordListTest::SetUp();
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 300, 263), &m_parent, 1033));
        // A client area 263 high, whatever the border takes.
        CRect client;
        m_grid.GetClientRect(&client);
        // The window grows by what the border took. If a window 263 high has a client area of 259,
        // it is made 263 + 263 - 259 = 267 high. The cell counts below hold only for exactly 263,
        // hence the assertion afterwards.
        m_grid.SetWindowPos(nullptr, 0, 0, 300, 263 + 263 - client.Height(), SWP_NOZORDER | SWP_NOMOVE);
        m_grid.GetClientRect(&client);
        ASSERT_EQ(client.Height(), 263);
    }
    void FillGrid(const std::vector<Rec>& recs, int orientation) {
        // Fill returns 0 for an empty set, so the assertion would fail. A test without clips
        // resets m_records itself before it calls this.
        if (!recs.empty()) {
            ASSERT_EQ(Fill(recs), 1);
        }
        // The orientation must be in place before SetGridDate lays out the cells. Cell() reads the
        // same field later, so changing it without a new fill would swap the indices of the old
        // layout.
        m_gridHost.orientation = orientation;
        SetGridDate(m_gridHost, m_records, m_grid, m_list);
    }
    // Cell i along the long axis, j across it.
    CGridCellBase* Cell(int i, int j) const {
        // Cell(3, 1) is row 3, column 1 when vertical, but row 1, column 3 when horizontal. Index
        // 0 along the long axis is the header.
        return m_gridHost.orientation == kGridVertical ? m_grid.GetCell(i, j) : m_grid.GetCell(j, i);
    }
    std::string CellText(int i, int j) const { return Cell(i, j)->GetText(); }

    CGridCtrl m_grid;
    FakeGridHost m_gridHost;
};

// Three clips a second apart in one group, then one an hour later.
const std::vector<Rec> kFourClips = {{10, 0, 0, 10}, {10, 0, 2, 10}, {10, 0, 4, 10}, {11, 0, 0, 10}};

// The clips start a minute apart and have only 10 frames each, so the gap splits each into a group
// of its own: clip 15 is labelled G15-1.
std::vector<Rec> Clips(int count) {
    std::vector<Rec> recs;
    for (int i = 0; i < count; ++i) recs.push_back({10, i, 0, 10});
    return recs;
}

const SkinGeometry& Skin() { return DefaultSkinGeometry(); }

}  // namespace

TEST(GridCellCountTest, FillsTheHeightAndHoldsEveryClip) {
    // With the heights checked below, a header of 21 and ten cells of 24 take 261 of the 263
    // pixels, which makes 11 cells. Fifteen clips need 15 + 1 = 16, so the clip count wins over
    // the height. At height 0 the header still counts as one cell.
    EXPECT_EQ(GridCellCount(263, 0), 11);
    EXPECT_EQ(GridCellCount(263, 3), 11);
    EXPECT_EQ(GridCellCount(263, 15), 16);
    EXPECT_EQ(GridCellCount(0, 0), 1);
    EXPECT_EQ(GridCellCount(47, 0), 2);
}

TEST_F(GridTest, WithoutClipsOnlyHeadersAndBlanksAndTheGridStaysDisabled) {
    // FillGrid skips Fill for an empty set, so the records are cleared here.
    m_records.Reset();
    FillGrid({}, kGridVertical);
    EXPECT_EQ(m_grid.GetRowCount(), 11);
    EXPECT_EQ(m_grid.GetColumnCount(), 2);
    EXPECT_EQ(CellText(0, 0), "ID");
    EXPECT_EQ(CellText(0, 1), "Date/Time");
    for (int i = 1; i < 11; ++i) EXPECT_EQ(CellText(i, 0) + CellText(i, 1), "") << i;
    EXPECT_FALSE(m_grid.IsWindowEnabled());
    EXPECT_EQ(m_list.GetSelectedCount(), 0u);
    EXPECT_EQ(m_gridHost.listFocusRow, -7);
}

TEST_F(GridTest, VerticalLabelsCountPositionsWithinEachGroup) {
    FillGrid(kFourClips, kGridVertical);
    // Asserted rather than expected, because the loops below read cells up to row 10.
    ASSERT_EQ(m_grid.GetRowCount(), 11);
    EXPECT_EQ(m_grid.GetFixedRowCount(), 1);
    EXPECT_EQ(m_grid.GetFixedColumnCount(), 0);
    const char* labels[] = {"G1-1", "G1-2", "G1-3", "G2-1"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(CellText(i, 0), labels[i - 1]);
    // Eight spaces precede the date when the cell has no image. A cell with an image has one, as
    // the next test shows.
    EXPECT_EQ(CellText(1, 1), "        2012/03/07  10:00:00 ");
    EXPECT_EQ(CellText(4, 1), "        2012/03/07  11:00:00 ");
    for (int i = 5; i < 11; ++i) EXPECT_EQ(CellText(i, 0) + CellText(i, 1), "") << i;
    EXPECT_EQ(m_grid.GetRowHeight(0), 21);
    EXPECT_EQ(m_grid.GetRowHeight(1), 24);
    EXPECT_EQ(m_grid.GetRowHeight(10), 24);
    EXPECT_EQ(m_grid.GetColumnWidth(0), 50);
    EXPECT_EQ(m_grid.GetColumnWidth(1), 228);
    EXPECT_EQ(Cell(0, 0)->GetTextClr(), Skin().gridCellColours[0]);
    EXPECT_EQ(Cell(0, 1)->GetBackClr(), Skin().gridCellColours[1]);
    EXPECT_EQ(Cell(2, 1)->GetTextClr(), COLORREF(0x000080));
    EXPECT_EQ(Cell(2, 1)->GetBackClr(), COLORREF(0xFFFFFF));
    EXPECT_EQ(m_grid.m_crGridLineColour, COLORREF(0xFFFFFF));
    EXPECT_FALSE(m_grid.m_bEditable);
    EXPECT_FALSE(m_grid.m_bEnableSelection);
    // The current cell is the first clip's time cell, below the header, and the list selects the
    // row of that clip's group to match.
    EXPECT_EQ(m_grid.m_idCurrentCell, CCellID(1, 1));
    EXPECT_TRUE(m_grid.IsWindowEnabled());
    EXPECT_EQ(m_list.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_gridHost.listFocusRow, 0);
}

TEST_F(GridTest, VerticalMarksLockedAndDamagedClipsWithImagesInTheTimeColumn) {
    // Locked by both bits, by 0x02, by 0x08, then damaged; an hour apart.
    FillGrid({{10, 0, 0, 10, 0x0A}, {11, 0, 0, 10, 0x02}, {12, 0, 0, 10, 0x08}, {13, 0, 0, 10, 0, 1}, {14, 0, 0, 10}},
             kGridVertical);
    const int images[] = {kCellLockedBoth, kCellLockedBit2, kCellLockedBit8, kCellDamaged};
    // Only the first four clips have a mark. The label column is checked for not carrying the
    // image, since both cells of a marked clip share the colours.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Cell(i, 1)->GetImage(), images[i - 1]) << i;
        EXPECT_NE(Cell(i, 0)->GetImage(), images[i - 1]) << i;
        EXPECT_EQ(CellText(i, 1).substr(0, 2), " 2") << i;
    }
    EXPECT_EQ(Cell(1, 0)->GetBackClr(), Skin().listColours[1]);
    EXPECT_EQ(Cell(1, 1)->GetTextClr(), Skin().listColours[0]);
    EXPECT_EQ(Cell(4, 1)->GetBackClr(), Skin().listColours[3]);
    EXPECT_EQ(Cell(5, 1)->GetBackClr(), COLORREF(0xFFFFFF));
    EXPECT_EQ(CellText(5, 1).substr(0, 9), "        2");
}

TEST_F(GridTest, HorizontalHasLabelRowOverTimeRowWithoutImages) {
    FillGrid({{10, 0, 0, 10, 0x0A}, {10, 0, 2, 10, 0x0A}, {11, 0, 0, 10, 0, 1}}, kGridHorizontal);
    EXPECT_EQ(m_grid.GetRowCount(), 2);
    EXPECT_EQ(m_grid.GetColumnCount(), 11);
    EXPECT_EQ(m_grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(CellText(0, 0), "ID");
    EXPECT_EQ(CellText(0, 1), "");
    // The date moves up into the label row here, which leaves only the time of day for the row
    // below.
    EXPECT_EQ(CellText(1, 0), "G1-1  2012/03/07");
    EXPECT_EQ(CellText(2, 0), "G1-2  2012/03/07");
    EXPECT_EQ(CellText(3, 0), "G2-1  2012/03/07");
    EXPECT_EQ(CellText(3, 1), " 11:00:00 ");
    for (int i = 1; i <= 3; ++i) EXPECT_LT(Cell(i, 1)->GetImage(), kCellDamaged) << i;
    EXPECT_EQ(Cell(1, 1)->GetBackClr(), Skin().listColours[1]);
    EXPECT_EQ(Cell(3, 1)->GetBackClr(), Skin().listColours[3]);
    EXPECT_EQ(Cell(5, 1)->GetTextClr(), COLORREF(0x808080));
    EXPECT_EQ(Cell(5, 0)->GetBackClr(), COLORREF(0x808080));
    EXPECT_EQ(m_grid.GetColumnWidth(0), 44);
    EXPECT_EQ(m_grid.GetColumnWidth(1), 266);
}

TEST_F(GridTest, HorizontalTimeColumnsShareEightHundredPixelsUpToTenClips) {
    // The width is 800 divided by the number of clips, cut to a whole number: 800 / 3 gives 266.
    // From ten clips on it stays at 80, so eleven do not shrink to 72. The same grid is filled
    // four times, so widths of an earlier fill must not survive.
    const std::pair<int, int> cases[] = {{1, 800}, {3, 266}, {10, 80}, {11, 80}};
    for (auto [clips, width] : cases) {
        FillGrid(Clips(clips), kGridHorizontal);
        // A horizontal scroll bar of the last fill may have taken a cell's height.
        EXPECT_GE(m_grid.GetColumnCount(), clips + 1);
        EXPECT_EQ(m_grid.GetColumnWidth(0), 44) << clips;
        for (int col = 1; col <= clips; ++col) EXPECT_EQ(m_grid.GetColumnWidth(col), width) << clips << "," << col;
    }
}

TEST_F(GridTest, FifteenClipsGetSixteenCells) {
    FillGrid(Clips(15), kGridVertical);
    EXPECT_EQ(m_grid.GetRowCount(), 16);
    EXPECT_EQ(CellText(15, 0), "G15-1");
}

TEST_F(GridTest, NarrowLayoutGivesTheTimeColumnFiftyPixels) {
    // The time column's width follows the layout width, and 10 would leave it next to nothing, so
    // the lower bound of 50 applies.
    m_gridHost.layoutWidth = 10;
    FillGrid(Clips(1), kGridVertical);
    EXPECT_EQ(m_grid.GetColumnWidth(1), 50);
}
