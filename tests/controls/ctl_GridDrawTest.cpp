/*
 * Tests the grid's painting, scrolling, hit testing and row marking through a real window on the
 * headless front end, and cell drawing and CMemDC directly on device contexts. Build makes a grid
 * with known colours and cell sizes and paints it, so the tests can name pixels by plain
 * arithmetic. After a change that should show, a test invalidates and pumps before it reads
 * pixels, since painting waits for the message loop.
 */
#include <vector>

#include "controls/GridCtrl.h"
#include "controls/MemDC.h"
#include "ctl_Fixture.h"

using namespace ctltest;
namespace hl = platform::headless;

namespace {

constexpr COLORREF kTop = RGB(200, 0, 0), kBottom = RGB(0, 0, 200);
constexpr COLORREF kLight = RGB(255, 255, 0), kDark = RGB(0, 255, 255);
constexpr COLORREF kOutside = RGB(30, 30, 30);

// The first line has the pure top colour. At y = 5 of 30, red is 200 * 25 / 30 = 166 and blue is
// 200 - 166 = 34.
COLORREF GradientAt(int y, int height) {
    auto ch = [&](int f, int s) { return s + (f - s) * (height - y) / height; };
    return RGB(ch(GetRValue(kTop), GetRValue(kBottom)), ch(GetGValue(kTop), GetGValue(kBottom)),
               ch(GetBValue(kTop), GetBValue(kBottom)));
}

// A grid that counts its paints and records the scroll codes it gets.
class CProbeGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    void OnDraw(CDC* dc) override {
        ++m_draws;
        CGridCtrl::OnDraw(dc);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before the grid acts on it, so a scroll that moves nothing is recorded too.
        if (message == WM_VSCROLL) m_vscrolls.push_back(LOWORD(wParam));
        return CGridCtrl::WindowProc(message, wParam, lParam);
    }
    int m_draws = 0;
    std::vector<UINT> m_vscrolls;
};

class GridDrawTest : public ControlsTest {
protected:
    // Every cell is 60 wide and 20 high, so while unscrolled, cell (r, c) starts at x = 60c, y =
    // 20r. Calling it again replaces the grid and destroys the earlier window, so settings do not
    // carry over.
    void Build(int rows, int cols, int fixedRows, int fixedCols) {
        m_grid = std::make_unique<CProbeGrid>(0, 0, 0, 0);
        m_grid->SetFixedCellGradient(kTop, kBottom);
        m_grid->SetFixedCellEdgeColors(kLight, kDark);
        m_grid->m_crGridBkColour = kOutside;
        ASSERT_TRUE(m_grid->Create(CRect(10, 10, 310, 210), &m_parent, 1033));
        m_grid->SetRowCount(rows);
        m_grid->SetColumnCount(cols);
        // The totals are set before the fixed counts, which are a part of them.
        m_grid->SetFixedRowCount(fixedRows);
        m_grid->SetFixedColumnCount(fixedCols);
        for (int r = 0; r < rows; ++r) m_grid->SetRowHeight(r, 20);
        for (int c = 0; c < cols; ++c) m_grid->SetColumnWidth(c, 60);
        m_grid->Invalidate();
        // Lets the grid paint, so pixels can be read as soon as Build returns.
        hl::Pump();
    }
    COLORREF At(int x, int y) { return hl::Pixel(*m_grid, x, y); }
    std::unique_ptr<CProbeGrid> m_grid;
};

}  // namespace

TEST_F(GridDrawTest, FixedCellsWithAColourGetTheGradientAndTheirEdges) {
    Build(10, 3, 1, 1);
    // The colour makes the fixed cell paint its background, but what appears is the gradient and
    // not this value.
    m_grid->GetCell(0, 1)->SetBackClr(RGB(9, 9, 9));
    m_grid->GetCell(2, 1)->SetBackClr(RGB(0, 200, 0));
    m_grid->SetItemState(4, 1, GVIS_SELECTED);
    m_grid->Invalidate();
    hl::Pump();
    // Fixed cell (0, 1) covers x 60..119, y 0..19.
    for (int y = 1; y < 19; ++y) EXPECT_EQ(At(90, y), GradientAt(y, 20)) << y;
    // The top and left edges are light, the right and bottom ones dark; each is one pixel wide,
    // which is why the gradient check leaves out y = 0 and 19.
    EXPECT_EQ(At(90, 0), kLight);
    EXPECT_EQ(At(60, 10), kLight);
    EXPECT_EQ(At(119, 10), kDark);
    EXPECT_EQ(At(90, 19), kDark);
    // A fixed cell without a colour of its own keeps the erased background.
    EXPECT_EQ(At(150, 10), GetSysColor(COLOR_3DFACE));
    // Cell (1, 1) has no colour, (2, 1) its own and (4, 1) the selection colour. The last point, x
    // = 250, lies right of the three columns, which end at 180.
    EXPECT_EQ(At(90, 30), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(90, 50), RGB(0, 200, 0));
    EXPECT_EQ(At(90, 90), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(At(250, 50), kOutside);
}

TEST_F(GridDrawTest, VerticalBarIsAlwaysThereAndDisabledWhenAllRowsFit) {
    Build(3, 3, 1, 1);
    EXPECT_TRUE(m_grid->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(m_grid->m_nVScrollMax, 0);
    // Bit 2 of m_nBarState is set while the vertical bar can be used. The style stays on in both
    // cases.
    EXPECT_FALSE(m_grid->m_nBarState & 2);
    Build(30, 3, 1, 1);
    EXPECT_TRUE(m_grid->m_nBarState & 2);
    // The scrolled rows' height, less one.
    EXPECT_EQ(m_grid->m_nVScrollMax, 29 * 20 - 1);
}

TEST_F(GridDrawTest, ScrollPositionsAboveTheMaximumAreRefused) {
    Build(30, 3, 1, 1);
    // A refused position leaves the old one in place instead of being cut to the maximum.
    EXPECT_FALSE(m_grid->SetScrollPos32(SB_VERT, m_grid->m_nVScrollMax + 1));
    EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 0);
    EXPECT_FALSE(m_grid->SetScrollPos32(SB_VERT, -2));
    // -1 is still accepted, while -2 is not.
    EXPECT_TRUE(m_grid->SetScrollPos32(SB_VERT, -1));
    EXPECT_TRUE(m_grid->SetScrollPos32(SB_VERT, 40));
    EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 40);
    // 40 pixels are two rows, so the first scrolled row moves from 1 to 3.
    EXPECT_EQ(m_grid->GetTopleftNonFixedCell(TRUE), CCellID(3, 1));
}

TEST_F(GridDrawTest, LineScrollingMovesByRowsAndStopsAtTheBottomWithoutRepainting) {
    Build(30, 3, 1, 1);
    m_grid->SendVScroll(SB_LINEDOWN);
    // One line is the height of one row, 20 pixels.
    EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 20);
    EXPECT_EQ(m_grid->GetTopleftNonFixedCell(), CCellID(2, 1));
    m_grid->SendVScroll(SB_BOTTOM);
    hl::Pump();
    const int pos = m_grid->GetScrollPos32(SB_VERT);
    EXPECT_GT(pos, 0);
    // Puts the position at the maximum itself, so the next line down has nowhere to go.
    m_grid->SetScrollPos32(SB_VERT, m_grid->m_nVScrollMax);
    hl::Pump();
    // Counted after the pump, so that paints still owed from earlier scrolling are not blamed on
    // the next step.
    const int draws = m_grid->m_draws;
    m_grid->SendVScroll(SB_LINEDOWN);
    hl::Pump();
    EXPECT_EQ(m_grid->m_draws, draws);
    m_grid->SendVScroll(SB_TOP);
    hl::Pump();
    EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 0);
    // Scrolling back does repaint, which shows that the counter was working.
    EXPECT_GT(m_grid->m_draws, draws);
}

TEST_F(GridDrawTest, CellsAndPointsMapBothWays) {
    Build(12, 3, 1, 1);
    // The columns end at x = 180, so this point has no column.
    EXPECT_EQ(m_grid->GetCellFromPt(CPoint(250, 30)).col, -1);
    // A fixed cell is found when the second argument is TRUE; with FALSE the same point has no
    // row.
    EXPECT_EQ(m_grid->GetCellFromPt(CPoint(70, 5), TRUE), CCellID(0, 1));
    EXPECT_EQ(m_grid->GetCellFromPt(CPoint(70, 5), FALSE).row, -1);
    EXPECT_EQ(m_grid->GetCellFromPt(CPoint(125, 45)), CCellID(2, 2));
    CRect r;
    ASSERT_TRUE(m_grid->GetCellRect(2, 2, &r));
    // The rectangle's right and bottom are the last pixels of the cell: 120 + 60 - 1 = 179 and 40
    // + 20 - 1 = 59.
    EXPECT_EQ(r, CRect(120, 40, 179, 59));
    // The result is relative to the cell's corner: 125 - 120 and 45 - 40.
    EXPECT_EQ(m_grid->GetPointClicked(2, 2, CPoint(125, 45)), CPoint(5, 5));
    // The client area is 196 pixels high: row 9 shows in part, row 10 not.
    EXPECT_TRUE(m_grid->IsCellVisible(9, 2));
    EXPECT_FALSE(m_grid->IsCellVisible(10, 2));
    // Scrolling row 11 into view pushes row 1 out at the top, and a cell out of view has no
    // rectangle.
    m_grid->EnsureVisible(11, 2);
    EXPECT_TRUE(m_grid->IsCellVisible(11, 2));
    EXPECT_FALSE(m_grid->IsCellVisible(1, 2));
    EXPECT_FALSE(m_grid->GetCellRect(1, 1, &r));
}

TEST_F(GridDrawTest, MarkRowDarkensOnceAndTheFrameToggles) {
    // No fixed columns here, because rows are not marked while there are some.
    Build(10, 3, 1, 0);
    const COLORREF plain = At(90, 30);
    const COLORREF edge = At(0, 20);
    EXPECT_TRUE(m_grid->MarkRow(1, 1, nullptr));
    // Marking clears these bits, so doing it again changes nothing more. White 0xFFFFFF becomes
    // 0xBFB4B2.
    const COLORREF dark = plain & ~0x404B4Du;
    EXPECT_EQ(At(90, 30), dark);
    // The dotted frame inverts the darkened pixel...
    EXPECT_EQ(At(0, 20), ~(edge & ~0x404B4Du) & 0xFFFFFFu);
    // On a frame pixel the mask meets the inverted value. A white one was darkened to 0xBFB4B2 and
    // inverted to 0x404B4D; now the mask leaves 0, and inverting that gives white again.
    EXPECT_TRUE(m_grid->MarkRow(1, 1, nullptr));
    EXPECT_EQ(At(90, 30), dark);
    // ...and the second frame inverts it back after the mask.
    EXPECT_EQ(At(0, 20), (edge & ~0x404B4Du) | 0x404B4Du);
    // Fixed rows are never marked.
    const COLORREF header = At(90, 10);
    // TRUE is returned even though nothing is marked.
    EXPECT_TRUE(m_grid->MarkRow(0, 1, nullptr));
    EXPECT_EQ(At(90, 10), header);
}

TEST_F(GridDrawTest, NoRowIsMarkedWhileThereAreFixedColumnsButTheFocusRowIsWithout) {
    Build(10, 3, 1, 1);
    const COLORREF plain = At(90, 30);
    EXPECT_TRUE(m_grid->MarkRow(1, 1, nullptr));
    EXPECT_EQ(At(90, 30), plain);
    Build(10, 3, 1, 0);
    // Painting darkens the focus row by itself, without a call to MarkRow. Row 2 covers y 40 to
    // 59, and row 1 above it must keep the plain colour read from the first grid.
    m_grid->SetFocusCell(2, 1);
    m_grid->Invalidate();
    hl::Pump();
    EXPECT_EQ(At(90, 50), plain & ~0x404B4Du);
    EXPECT_EQ(At(90, 30), plain);
}

TEST_F(GridDrawTest, WheelNotchesPostLineOrPageScrolls) {
    Build(30, 3, 1, 1);
    struct Case { int rows; short delta; UINT code; size_t count; };
    // One notch is a delta of 120. With 3 rows per notch, 120 gives 3 lines up and -240 gives 6
    // lines down; -1 rows means whole pages, so -240 gives 2.
    for (const Case k : {Case{3, 120, SB_LINEUP, 3}, Case{3, -240, SB_LINEDOWN, 6}, Case{-1, -240, SB_PAGEDOWN, 2}}) {
        m_grid->m_nRowsPerWheelNotch = k.rows;
        m_grid->m_vscrolls.clear();
        // The delta travels as the unsigned high word, so -240 is sent as 0xFF10.
        m_grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(k.delta)), MAKELPARAM(50, 50));
        // The scrolls are posted and not sent: none has arrived until the queue is pumped.
        EXPECT_TRUE(m_grid->m_vscrolls.empty());
        hl::Pump();
        EXPECT_EQ(m_grid->m_vscrolls, std::vector<UINT>(k.count, k.code)) << k.delta;
    }
}

TEST_F(ControlsTest, MemDCDrawsStraightIntoAPrintingTarget) {
    CClientDC screen(&m_parent);
    CDC printer;
    printer.CreateCompatibleDC(&screen);
    printer.m_bPrinting = TRUE;
    {
        CMemDC mem(&printer);
        // The same handle shows that no bitmap was put in between.
        EXPECT_EQ(mem.m_hDC, printer.m_hDC);
        EXPECT_TRUE(mem.IsPrinting());
    }
    // Ending the CMemDC must not delete or detach the handle it borrowed.
    EXPECT_TRUE(printer.GetSafeHdc());
}

TEST_F(ControlsTest, CellDrawingKeepsTheFocusTextColourAndSkipsUnsetBackgrounds) {
    // No window is created: the cells draw straight into the DC they are given.
    CGridCtrl grid(3, 3, 1, 1);
    CClientDC screen(&m_parent);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 100, 30);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 100, 30, RGB(7, 7, 7));

    CGridCellBase* cell = grid.GetCell(1, 1);
    cell->SetText("WWWW");
    // The rectangle includes its last pixel, so 99 by 29 covers the whole bitmap.
    EXPECT_TRUE(cell->Draw(&mem, 1, 1, CRect(0, 0, 99, 29), kTop, kBottom, kLight, kDark, FALSE, 1));
    // A point clear of the text keeps the fill, so a cell without a colour paints no background.
    EXPECT_EQ(mem.GetPixel(95, 2), RGB(7, 7, 7));

    mem.FillSolidRect(0, 0, 100, 30, RGB(7, 7, 7));
    // Added to the present state, so the other flags stay.
    cell->SetState(cell->GetState() | GVIS_FOCUSED);
    // A focused cell must use the text colour already set in the DC and not choose its own.
    mem.SetTextColor(RGB(250, 0, 250));
    EXPECT_TRUE(cell->Draw(&mem, 1, 1, CRect(0, 0, 99, 29), kTop, kBottom, kLight, kDark, FALSE, 1));
    // Pixels are counted over the whole cell, as the place and shape of the letters depend on the
    // font.
    int own = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 30; ++y) own += mem.GetPixel(x, y) == RGB(250, 0, 250);
    EXPECT_GT(own, 5);

    // A fixed cell with a colour of its own still gets the gradient.
    CGridCellBase* fixed = grid.GetCell(0, 1);
    fixed->SetBackClr(RGB(0, 200, 0));
    EXPECT_TRUE(fixed->Draw(&mem, 0, 1, CRect(0, 0, 99, 29), kTop, kBottom, kLight, kDark, FALSE, 1));
    EXPECT_EQ(mem.GetPixel(95, 5), GradientAt(5, 30));
    // A right edge of -1 leaves no width, and Draw reports that with FALSE.
    EXPECT_FALSE(fixed->Draw(&mem, 0, 1, CRect(0, 0, -1, 29), kTop, kBottom, kLight, kDark, FALSE, 1));
    // The bitmap is destroyed before the DC, so it is taken out first.
    mem.SelectObject(old);

    CGridCellBase* plain = grid.GetCell(2, 2);
    // Without a text or a DC to measure with, the size comes from the grid's default cell.
    const CSize size = plain->GetTextExtent(nullptr, nullptr);
    EXPECT_EQ(size, CSize(grid.m_cellDefault.GetWidth(), grid.m_cellDefault.GetHeight()));
}

TEST_F(ControlsTest, AnImageThatDoesNotFitIsLeftOutButStillMovesTheText) {
    CGridCtrl grid(3, 3, 1, 1);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    CBitmap red;
    // 256 values are the 16 by 16 pixels. Attach hands the bitmap to the CBitmap, which deletes
    // it.
    red.Attach(MakeBitmap(16, 16, std::vector<COLORREF>(256, RGB(255, 0, 0))));
    ASSERT_EQ(images.Add(&red, static_cast<CBitmap*>(nullptr)), 0);
    grid.m_pImageList = &images;
    CGridCellBase* cell = grid.GetCell(1, 1);
    cell->SetImage(0);
    CRect text(10, 0, 100, 10);
    cell->GetTextRect(&text);
    // The text moves right by the image's 16 pixels, the margin and one more, although the
    // rectangle is too low for the image.
    EXPECT_EQ(text.left, static_cast<LONG>(10 + 16 + cell->GetMargin() + 1));

    CClientDC screen(&m_parent);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 100, 40);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 100, 40, RGB(7, 7, 7));
    // A cell 10 pixels high cannot hold the 16-pixel image, so the sampled point keeps the fill;
    // at 40 pixels the image appears.
    cell->Draw(&mem, 1, 1, CRect(0, 0, 99, 9), kTop, kBottom, kLight, kDark, FALSE, 1);
    EXPECT_EQ(mem.GetPixel(static_cast<int>(cell->GetMargin()) + 2, 5), RGB(7, 7, 7));
    cell->Draw(&mem, 1, 1, CRect(0, 0, 99, 39), kTop, kBottom, kLight, kDark, FALSE, 1);
    EXPECT_EQ(mem.GetPixel(static_cast<int>(cell->GetMargin()) + 2, static_cast<int>(cell->GetMargin()) + 2), RGB(255, 0, 0));
    mem.SelectObject(old);
    // The image list is destroyed before the grid, which must not be left pointing at it.
    grid.m_pImageList = nullptr;
}
