/*
 * Fills a two-line grid with a label and a time for each listed clip. SetGridDate empties and
 * disables the grid, measures it, sizes it for the clips and then has a GridFiller write the cells
 * one by one. The filler works in its own coordinates, i along the clips and j across them, and
 * swaps them into row and column by orientation. Group positions are counted while the labels are
 * written, so the cells have to be visited in order. The grid is enabled again only after a fill
 * with at least one clip.
 */
#include "app/GroupGrid.h"

#include <algorithm>
#include <cstdio>

#include "card/LangString.h"

namespace {

constexpr uint32_t kTextId = 453;
constexpr uint32_t kTextDateTime = 440;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kListText = 0x000080;
constexpr int kCellHeight = 24;
constexpr int kHeaderHeight = 21;
constexpr int kHeaderWidth = 44;

bool IsDamaged(const ClipRecord& c) { return c.damaged == 1; }

// Any lock without bit 0x02 ends in kCellLockedBit8, even with neither bit set, so StyleVertical
// tests ClipIsLocked first. Flags of 0x0A give kCellLockedBoth.
int LockImage(const ClipRecord& c) {
    const bool bit2 = c.lockFlags & 0x02, bit8 = c.lockFlags & 0x08;
    return bit2 && bit8 ? kCellLockedBoth : bit2 ? kCellLockedBit2 : kCellLockedBit8;
}

// The whole grid's layout: which clip a cell shows and how it looks.
class GridFiller {
public:
    GridFiller(GroupGridHost& host, const RecordingList& records, CGridCtrl& grid)
        : m_skin(host.Skin()), m_records(records), m_grid(grid), m_vertical(host.GridOrientation() == kGridVertical),
          m_clips(records.ClipCount()) {}

    // Index i counts clips after a header at 0, and j is 0 for the label and 1 for the time. Cells
    // past the last clip get a null clip and a blank text, which fills the rest of the grid.
    void SetCell(int i, int j) {
        GridItemInfo item;
        item.row = m_vertical ? i : j;
        item.col = m_vertical ? j : i;
        item.mask = GVIF_TEXT | GVIF_BKCLR | GVIF_FGCLR;
        item.crFgClr = kWhite;
        item.iImage = 0;
        const ClipRecord* clip = i >= 1 && i - 1 < m_clips ? &m_records.Clip(i - 1) : nullptr;
        item.strText = Text(i, j, clip);
        m_grid.SetRowHeight(item.row, kCellHeight);
        if (m_vertical)
            StyleVertical(item, i, j, clip);
        else
            StyleHorizontal(item, i, j, clip);
        m_grid.SetItem(&item);
    }

private:
    std::string Text(int i, int j, const ClipRecord* clip) {
        if (i == 0) return j == 0 ? LoadLangString(kTextId) : m_vertical ? LoadLangString(kTextDateTime) : "";
        if (!clip) return "";
        const int orientation = m_vertical ? kGridVertical : kGridHorizontal;
        if (j == 1) return GridTimeText(*clip, orientation);
        // The position carries over between calls: groups 0, 0, 1 give G1-1, G1-2, G2-1. This
        // holds only if each label cell is asked for once, with i rising.
        std::string label = GridLabelText(*clip, m_position, orientation);
        // Cell i shows clip i - 1, so Clip(i) is the following one; the bound is tested first to
        // keep from reading past the last clip.
        const bool nextInGroup = i < m_clips && m_records.Clip(i).groupIndex == clip->groupIndex;
        m_position = nextInGroup ? m_position + 1 : 1;
        return label;
    }

    void StyleVertical(GridItemInfo& item, int i, int j, const ClipRecord* clip) {
        if (i == 0) {
            item.crFgClr = m_skin.gridCellColours[0];
            item.crBkClr = m_skin.gridCellColours[1];
            m_grid.SetRowHeight(item.row, kHeaderHeight);
            return;
        }
        m_grid.m_crGridLineColour = kWhite;
        item.crBkClr = kWhite;
        item.crFgClr = kListText;
        if (!clip) return;
        if (ClipIsLocked(*clip)) {
            item.iImage = LockImage(*clip);
            item.crFgClr = m_skin.listColours[0];
            item.crBkClr = m_skin.listColours[1];
            if (j == 1) item.mask |= GVIF_IMAGE;
        }
        // Damage is tested after the lock so that its colours win, while a clip with both keeps
        // the lock image.
        if (IsDamaged(*clip)) {
            item.crFgClr = m_skin.listColours[2];
            item.crBkClr = m_skin.listColours[3];
            if (j == 1 && !ClipIsLocked(*clip)) {
                item.iImage = kCellDamaged;
                item.mask |= GVIF_IMAGE;
            }
        }
    }

    void StyleHorizontal(GridItemInfo& item, int i, int j, const ClipRecord* clip) {
        const bool header = i == 0 || j == 0;
        item.crFgClr = header ? kWhite : kGrey;
        item.crBkClr = header ? kGrey : kWhite;
        if (clip && ClipIsLocked(*clip)) {
            item.crFgClr = m_skin.listColours[0];
            item.crBkClr = m_skin.listColours[1];
        }
        if (clip && IsDamaged(*clip)) {
            item.crFgClr = m_skin.listColours[2];
            item.crBkClr = m_skin.listColours[3];
        }
        // Up to ten clips share 800 pixels, so 4 get 200 each. The label pass first sets every
        // column to 44; the time pass then widens the clip columns, so j = 1 must come second.
        const int timeWidth = m_clips >= 1 && m_clips <= 10 ? 800 / m_clips : 80;
        m_grid.SetColumnWidth(item.col, header ? kHeaderWidth : timeWidth);
    }

    const SkinGeometry& m_skin;
    const RecordingList& m_records;
    CGridCtrl& m_grid;
    const bool m_vertical;
    const int m_clips;
    int m_position = 1;   // the clip's position in its group
};

void ClearGrid(CGridCtrl& grid) {
    grid.DeleteAllItems();
    grid.EnableWindow(FALSE);
    grid.ResetSelectedRange();
    grid.m_bEnableSelection = FALSE;
    grid.m_bTrackFocusCell = FALSE;
    grid.m_bEditable = FALSE;
    grid.m_bAllowDragAndDrop = FALSE;
    grid.m_bAllowRowResize = FALSE;
    grid.m_bAllowColumnResize = FALSE;
    grid.m_nAutoSizeColumnStyle = 3;
}

bool SizeGrid(CGridCtrl& grid, bool vertical, int cells) {
    // A call that fails ends the chain, and the false result makes SetGridDate report it and stop
    // with the grid still disabled.
    const bool sized = vertical ? grid.SetRowCount(cells) && grid.SetColumnCount(2)
                                : grid.SetRowCount(2) && grid.SetColumnCount(cells);
    return sized && grid.SetFixedRowCount(1) && grid.SetFixedColumnCount(vertical ? 0 : 1);
}

}  // namespace

int GridCellCount(int clientHeight, int clipCount) {
    // A height of 263 gives 240 / 24 + 1 = 11 cells; 15 clips raise that to 16, the header
    // included.
    const int cells = (clientHeight - 23) / 24 + 1;
    return clipCount > 0 ? std::max(cells, clipCount + 1) : cells;
}

std::string GridLabelText(const ClipRecord& c, int position, int orientation) {
    char text[64];
    if (orientation == kGridVertical)
        std::snprintf(text, sizeof text, "G%d-%d", c.groupIndex + 1, position);
    else
        std::snprintf(text, sizeof text, "G%d-%d  %s", c.groupIndex + 1, position,
                      ClipTimeText(c.start, "%Y/%m/%d").c_str());
    return text;
}

std::string GridTimeText(const ClipRecord& c, int orientation) {
    if (orientation != kGridVertical) return ClipTimeText(c.start, " %H:%M:%S ");
    // This must match the clips to which StyleVertical gives an image: they get one leading blank,
    // the rest eight.
    const bool marked = ClipIsLocked(c) || IsDamaged(c);
    return ClipTimeText(c.start, marked ? " %Y/%m/%d  %H:%M:%S " : "        %Y/%m/%d  %H:%M:%S ");
}

void SetGridDate(GroupGridHost& host, const RecordingList& records, CGridCtrl& grid, CListCtrl& list) {
    const bool vertical = host.GridOrientation() == kGridVertical;
    // Measured once emptied: the old columns may still need a horizontal bar.
    ClearGrid(grid);
    CRect client;
    grid.GetClientRect(&client);
    const int clips = records.ClipCount();
    const int cells = GridCellCount(client.Height(), clips);
    if (!SizeGrid(grid, vertical, cells)) {
        host.ReportOutOfMemory();
        return;
    }
    if (vertical) {
        const int width = host.GridLayoutWidth();
        grid.SetColumnWidth(0, 50);
        grid.SetColumnWidth(1, width > 10 ? width - 72 : 50);
    }
    GridFiller filler(host, records, grid);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < cells; ++i) filler.SetCell(i, j);
    grid.Refresh();
    if (clips == 0) return;
    grid.SetFocusCell(1, 1);
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetFocus();
    // The row is read back from the list, so the host gets -1 if nothing ended up selected.
    host.SetListFocusRow(list.GetNextItem(-1, LVNI_SELECTED));
    grid.EnableWindow(TRUE);
}
