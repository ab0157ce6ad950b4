#pragma once
// The grid beside the recording list: one cell per listed clip with its
// group label and start time, coloured and marked by lock and damage.
// Vertical: one row per clip, a label and a date-and-time column;
// horizontal: a label row over a time row, one column per clip.

#include <string>

#include "app/RecordingList.h"
#include "app/SkinGeometry.h"
#include "controls/GridCtrl.h"

enum GridOrientation { kGridHorizontal = 0, kGridVertical = 1 };

// Images of the main window's image list the cells use.
enum GridCellImage { kCellDamaged = 2, kCellLockedBit2 = 3, kCellLockedBit8 = 4, kCellLockedBoth = 5 };

class GroupGridHost {
public:
    virtual ~GroupGridHost() = default;
    virtual int GridOrientation() const = 0;
    // Width of the grid's layout rectangle.
    virtual int GridLayoutWidth() const = 0;
    virtual const SkinGeometry& Skin() const = 0;
    // The grid could not take its cells.
    virtual void ReportOutOfMemory() = 0;
    // The recording list's focus row after the grid selected row 0.
    virtual void SetListFocusRow(int row) = 0;
};

// Cells along the grid's long axis for a client height: enough to fill
// it, and at least one per clip after the header.
int GridCellCount(int clientHeight, int clipCount);

// The label of a clip at `position` (1-based) in its group.
std::string GridLabelText(const ClipRecord& c, int position, int orientation);
// The time text of a clip.
std::string GridTimeText(const ClipRecord& c, int orientation);

// Fills the grid from the records; with at least one clip it selects the
// first row of the recording list and enables the grid, else the grid
// stays disabled.
void SetGridDate(GroupGridHost& host, const RecordingList& records, CGridCtrl& grid, CListCtrl& list);
