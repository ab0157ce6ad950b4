/*
 * Holds the grid's model and its window behaviour in one class: cells sit in m_RowData, with
 * m_arRowHeights and m_arColWidths beside it and the counts in m_nRows and m_nCols. The count
 * setters keep these in step, so code that changes one of them directly has to update the others
 * as well. The selected bit of a cell is mirrored in m_SelectedCellMap through SetItemState. User
 * input arrives through the message handlers, and the owner hears of events through
 * SendMessageToParent. Fixed rows and columns are the first ones in the table and are included in
 * the total counts.
 */
#pragma once
// The recordings grid: a table of cell objects with fixed header rows and
// columns, painted through an off-screen bitmap, scrolled in pixels, with a
// focus cell, a selection and notifications to its owner window.

#include <cstdint>
#include <string>
#include <map>
#include <memory>
#include <vector>

#include "controls/GridCell.h"
#include "controls/GridDefaultCell.h"
#include "controls/GridDropTarget.h"
#include "controls/GridTypes.h"
#include "controls/TitleTip.h"
#include "platform/gui/core/Afx.h"

// The constructor registers a window class of this name, and Create uses it.
inline constexpr const char* GRIDCTRL_CLASSNAME = "MFCGridCtrl";

using GridRow = std::vector<CGridCellBase*>;
using CellFactory = CGridCellBase* (*)();

class CGridCtrl : public CWnd {
public:
    // Needs no window: the table can be built and filled before Create is called.
    CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    // Deletes all the cells, so pointers from GetCell must not outlive the grid.
    ~CGridCtrl() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);

    // Model.
    BOOL DeleteAllItems();
    // Existing cells below the new count keep their contents; those past it are deleted. A
    // negative count gives FALSE and changes nothing.
    BOOL SetRowCount(int count);
    BOOL SetColumnCount(int count);
    // Adds rows if count is larger than the number present. A focus cell inside the new fixed area
    // loses the focus.
    BOOL SetFixedRowCount(int count);
    BOOL SetFixedColumnCount(int count);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    // Also marks the cell and the grid as modified.
    BOOL SetItem(const GridItemInfo* item);
    BOOL SetItemText(int row, int col, const char* text);
    // The way to change the state of a cell in the grid, as it keeps the selection map right.
    // GVIS_SELECTED left out of state deselects the cell.
    BOOL SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col) const;
    // Null for a position outside the table or without a cell, so test the result before use.
    CGridCellBase* GetCell(int row, int col) const;
    CGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
    // The defaults of -1 stand for the grid as a whole; they also end the sorted state.
    void SetModified(BOOL modified = TRUE, int row = -1, int col = -1);
    BOOL GetModified() const { return m_bModified; }
    // Tests against the counts alone; a valid position can still lack a cell after a failed
    // allocation.
    BOOL IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    // Does nothing without a window or while m_bAllowDraw is FALSE, so after turning drawing back
    // on call it once to show the changes made meanwhile.
    void Refresh();
    // Also switches the gradient on through m_bFixedGradient. It does not repaint, so call Refresh
    // to see the new colours at once.
    void SetFixedCellGradient(COLORREF top, COLORREF bottom);
    void SetFixedCellEdgeColors(COLORREF light, COLORREF dark);
    // Sends the same message a scroll bar would, so scrolling from code and by the user takes one
    // path through OnHScroll. A window must exist.
    void SendHScroll(UINT code) { SendMessage(WM_HSCROLL, code, 0); }
    void SendVScroll(UINT code) { SendMessage(WM_VSCROLL, code, 0); }
    // Sends WM_NOTIFY to the owner window and waits for its answer, which becomes the result.
    LRESULT SendMessageToParent(int row, int col, int code) const;
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;
    // The font object of cells with a font of their own; valid until the next request.
    CFont* SharedCellFont(const LOGFONT& font);

    // Drawing and geometry.
    virtual void OnDraw(CDC* dc);
    void EraseBkgnd(CDC* dc);
    BOOL MarkRow(int row, int col, CDC* dc);
    BOOL MarkCell(int row, int col, CDC* dc);
    BOOL InvalidateCellRect(int row, int col);
    CCellID GetTopleftNonFixedCell(BOOL force = FALSE);
    CCellRange GetVisibleNonFixedCellRange(RECT* rect = nullptr, BOOL force = FALSE);
    CCellRange GetVisibleFixedCellRange(RECT* rect = nullptr, BOOL force = FALSE);
    BOOL GetCellOrigin(int row, int col, POINT* p);
    BOOL GetCellRect(int row, int col, RECT* r);
    CCellID GetCellFromPt(CPoint point, BOOL allowFixed = TRUE);
    CPoint GetPointClicked(int row, int col, CPoint point);
    BOOL IsCellVisible(int row, int col);
    void EnsureVisible(int row, int col);
    void ResetScrollBars();
    int GetScrollPos32(int bar, BOOL tracking = FALSE);
    BOOL SetScrollPos32(int bar, int pos, BOOL redraw = TRUE);

    // Focus and selection.
    CCellID SetFocusCell(int row, int col);
    void ResetSelectedRange();
    BOOL SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint = FALSE,
                          BOOL select = TRUE);
    BOOL SelectAllCells();
    BOOL SelectColumns(CCellID cell);
    BOOL SelectRows(CCellID cell);
    BOOL SelectCells(CCellID cell);
    BOOL OnSelecting(const CCellID& cell);
    CCellRange GetSelectedCellRange() const;
    BOOL IsCellSelected(int row, int col) const;
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnFixedColumnClick(CCellID& cell);
    BOOL AutoSizeColumn(int col, UINT style = 0, BOOL resetScroll = TRUE);
    BOOL AutoSizeRow(int row, BOOL resetScroll = TRUE);
    void AutoSizeColumns(UINT style = 0);

    // Clipboard: tab-separated text of the selected range.
    virtual BOOL CopyTextFromGrid(std::string* text);
    virtual BOOL PasteTextToGrid(CCellID cell, const std::string& text, BOOL selectPasted);
    virtual void CutSelectedText();
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();

    // Dropping text on the grid. text: the dropped data's text, null when
    // it offers none. Answers DROPEFFECT_* values.
    virtual DWORD OnDragEnter(const std::string* text, DWORD keyState, CPoint point);
    virtual DWORD OnDragOver(const std::string* text, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(const std::string* text, DWORD effect, CPoint point);

    // Editing.
    virtual void OnEditCell(int row, int col, CPoint point, UINT ch);
    virtual void OnEndEditCell(int row, int col, const char* text);
    virtual BOOL ValidateEdit(int row, int col, const char* text);
    virtual void EndEditing();

    // An override must return a cell allocated with new, since the grid frees cells with delete.
    // Cells made in the constructor of this class do not come from the override.
    virtual CGridCellBase* CreateCell(int row, int col);
    // An override has to clear the cell's place in its row after deleting it, or the row would
    // hold a dangling pointer.
    virtual void DestroyCell(int row, int col);

    // Members the owner reads and writes directly.
    BYTE m_bFixedGradient = 0;
    COLORREF m_crGradientTop;
    COLORREF m_crGradientBottom;
    COLORREF m_crEdgeLight;
    COLORREF m_crEdgeDark;
    // These hold the system colours as last read; OnSysColorChange compares against them to tell
    // which colours still follow the system.
    COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;
    // Initialised from m_crShadow and therefore declared after it, as members are initialised in
    // order of declaration.
    COLORREF m_crGridBkColour;
    COLORREF m_crGridLineColour = 0xC0C0C0;
    COLORREF m_crTTipBackClr = CLR_DEFAULT, m_crTTipTextClr = CLR_DEFAULT;
    int m_nGridLines = 3;
    BOOL m_bEditable = TRUE;
    // The flag of the grid as a whole; marking any cell through SetModified sets it.
    BOOL m_bModified = FALSE;
    BOOL m_bAllowDragAndDrop = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE, m_bSingleColSelection = FALSE;
    // While FALSE, Refresh requests no repaint, which spares work during a long run of changes.
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bFixedRowSelection = TRUE, m_bFixedColumnSelection = TRUE;
    BOOL m_bSortOnClick = FALSE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bTitleTips = TRUE;
    int m_nBarState = 0;
    BOOL m_bHiddenColUnhide = TRUE, m_bHiddenRowUnhide = TRUE;
    BOOL m_bAllowColHide = TRUE, m_bAllowRowHide = TRUE;
    BOOL m_bTrackFocusCell = TRUE;
    UINT m_nAutoSizeColumnStyle = 3;
    int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
    // Sizes by row and column index. They must be resized together with the table, because
    // GetRowHeight and GetColumnWidth check the index against the counts alone.
    std::vector<UINT> m_arRowHeights, m_arColWidths;
    int m_nVScrollMax = 0, m_nHScrollMax = 0;
    // Called by CreateCell for each new cell; if null, no cells are made and their places stay
    // null.
    CellFactory m_pRtcDefault;
    // Supply font, format, colours and sizes for the four areas: ordinary cells, fixed columns,
    // fixed rows, and the corner where both meet.
    CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
    CImageList* m_pImageList = nullptr;
    // Owns both the rows and the cells in them. SetRowCount and DeleteAllItems free the rows, and
    // neither the vector nor its pointers free anything by themselves.
    std::vector<GridRow*> m_RowData;
    int m_MouseMode = 0;
    BOOL m_bLMouseButtonDown = FALSE, m_bRMouseButtonDown = FALSE;
    CPoint m_LeftClickDownPoint, m_LastMousePoint;
    CCellID m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell, m_idTopLeftCell, m_idLastPressedCell;
    UINT_PTR m_nTimerID = 0;
    int m_nTimerInterval = 25;
    int m_nResizeCaptureRange = 3;
    BOOL m_bAllowRowResize = TRUE, m_bAllowColumnResize = TRUE;
    int m_nRowsPerWheelNotch = 3;
    // The selected cells by CellKey, so that they can be found without walking the whole table. An
    // entry must go when its cell is deleted, as DestroyCell does.
    std::map<DWORD, CCellID> m_SelectedCellMap, m_PrevSelectedCellMap;
    CTitleTip m_TitleTip;
    CCellID m_LastDragOverCell;
    CGridDropTarget m_DropTarget;
    BOOL m_bAscending = TRUE;
    // The column the grid is sorted by, or -1 for none. SetModified returns it to -1 when that
    // column or the grid as a whole is touched.
    int m_nSortColumn = -1;
    int m_nDraggedColumn = -1;
    bool m_bDragRowMode = true;
    int m_nDragRow = 0;
    bool m_bQuitFocusOnTab = false;
    bool m_bAllowSelectRowInFixedCol = false;

    // Mouse modes.
    enum { MOUSE_NOTHING, MOUSE_SELECT_ALL, MOUSE_SELECT_COL, MOUSE_SELECT_ROW, MOUSE_SELECT_CELLS,
           MOUSE_SCROLLING_CELLS, MOUSE_OVER_ROW_DIVIDE, MOUSE_SIZING_ROW, MOUSE_OVER_COL_DIVIDE,
           MOUSE_SIZING_COL, MOUSE_PREPARE_EDIT, MOUSE_PREPARE_DRAG, MOUSE_DRAGGING };

protected:
    // Sets up the title tip's parent and, if the window exists, the sunken edge and a first
    // layout.
    void PreSubclassWindow() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnCaptureChanged(CWnd* wnd);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
    UINT OnGetDlgCode();
    // Gives the new font to the four default cells; cells with a font of their own are not
    // changed.
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    void OnSysColorChange();
    void OnEndInPlaceEdit(NMHDR* header, LRESULT* result);
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnUpdateEditCut(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnUpdateEditSelectAll(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // Has to run before any cell is created.
    void SetupDefaultCells();
    CCellID ChangeFocus(CCellID cell);
    void SetLastPressedCell(CCellID cell);
    void MarkFocusTrack(const CCellID& cell, BOOL colChanged, BOOL rowChanged);
    void RepaintCell(int row, int col, CDC* dc);
    BOOL MarkArea(int row, int col, CDC* dc, BOOL wholeRow);
    BOOL InTextArea(const CCellID& cell, CPoint point);
    BOOL MouseOverColumnResizeArea(CPoint point);
    BOOL MouseOverRowResizeArea(CPoint point);
    BOOL IsCellEditable(int row, int col) const;
    BOOL StepScrollPos(int bar, int pos);
    void ChangeTextWithChecks(int row, int col, const std::string& text);
    // Packs a position into one number with the column in the upper 16 bits: row 3, column 2 gives
    // 0x20003. Keys are unique as long as row and column are both below 65536, and in map order
    // they run column by column.
    static DWORD CellKey(int row, int col) { return (static_cast<DWORD>(col) << 16) | (static_cast<DWORD>(row) & 0xFFFF); }

    // A single slot for all cells with their own font, replaced on each SharedCellFont call.
    std::unique_ptr<CFont> m_sharedCellFont;
};
