/*
 * Builds, resizes and tears down the grid's table of cells, and keeps its sizes, fixed areas,
 * selection map and modified flag in step with it. The setters for row and column counts create or
 * destroy cells as the counts change, and the setters for fixed counts then rewrite the fixed bits
 * of the cells that cross the border. Code that needs a cell goes through GetCell, which answers
 * null for a position without one. Changes to the table end by resetting the scroll bars,
 * requesting a repaint or both. The default cells must be set up before the first row or column is
 * added, because sizes and formats are read from them.
 */
#include "controls/GridCtrl.h"

#include <algorithm>
#include <new>



namespace {

// The default cell factory; pointing m_pRtcDefault at another function makes later cells a
// different type.
CGridCellBase* MakeGridCell() { return new CGridCell; }

// Runs for each grid constructed, before Create can name the window class.
BOOL RegisterGridClass() {
    WNDCLASS wc;
    // Without CS_DBLCLKS the window would get no double-click messages, and OnLButtonDblClk would
    // not run.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &::platform::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour index as a background brush only with 1 added, so that index 0
    // is not mistaken for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_3DFACE + 1));
    wc.lpszClassName = GRIDCTRL_CLASSNAME;
    return AfxRegisterClass(&wc);
}

}  // namespace

// A handler runs for a message only if it has an entry here, so a new one needs both its
// declaration in the class and a line in this map. The GVN_ENDLABELEDIT entry brings the result of
// the in-place editor back to the grid.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_NCCALCSIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_IME_CHAR, OnImeChar)
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_SYSCOLORCHANGE()
    ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_CONTROL, OnEndInPlaceEdit)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : m_crGradientTop(GetSysColor(COLOR_3DDKSHADOW)),
      m_crGradientBottom(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crEdgeLight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crEdgeDark(GetSysColor(COLOR_3DDKSHADOW)),
      m_crWindowText(GetSysColor(COLOR_WINDOWTEXT)),
      m_crWindowColour(GetSysColor(COLOR_WINDOW)),
      m_cr3DFace(GetSysColor(COLOR_3DFACE)),
      m_crShadow(GetSysColor(COLOR_3DSHADOW)),
      m_crGridBkColour(m_crShadow),
      m_pRtcDefault(&MakeGridCell) {
    // Calls to CreateCell made from this constructor use the version of this class, because
    // overrides in a derived class are not active yet.
    RegisterGridClass();
    UINT lines = 3;
    // Falls back to 3 lines if the query fails. The system's setting for scrolling a page at a
    // time, UINT_MAX, becomes -1 in the cast.
    m_nRowsPerWheelNotch = SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0) ? static_cast<int>(lines) : 3;
    // Has to come before the counts: new rows take their height from m_cellDefault and new columns
    // their width from m_cellFixedColDef.
    SetupDefaultCells();
    // Rows are made empty first and SetColumnCount then fills them: for 3 rows and 2 columns,
    // three empty rows, then six cells. The fixed counts follow, since they mark cells that must
    // already exist.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
    m_bFixedGradient = 0;
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
}

CGridCtrl::~CGridCtrl() {
    // The window is destroyed while the object is still a CGridCtrl, so messages sent during
    // destruction still reach the handlers of this class and find a grid with no rows or columns.
    DeleteAllItems();
    if (m_bTitleTips) m_TitleTip.DestroyWindow();
    DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    if (!CWnd::Create(GRIDCTRL_CLASSNAME, "", style, rect, parent, id)) return FALSE;
    ResetScrollBars();
    return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    // MoveWindow below sends messages that could lead back here, and the flag makes a nested call
    // return early. Being static, it is shared by all grids.
    static bool initialising = false;
    if (initialising) return;
    initialising = true;
    m_TitleTip.m_pParentWnd = this;
    if (m_hWnd) {
        ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        // A one-pixel round trip makes the grid lay itself out.
        CRect r;
        GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, but MoveWindow places a child relative to
        // its parent's client area, so the rectangle is converted first.
        if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
        MoveWindow(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2, FALSE);
        MoveWindow(&r, FALSE);
    }
    initialising = false;
}

// Ties the four default cells to this grid and gives them the system colours read by the
// constructor. The three fixed ones get the button face colour as background, the normal one the
// window colour.
void CGridCtrl::SetupDefaultCells() {
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
        cell->SetGrid(this);
    m_cellDefault.SetTextClr(m_crWindowText);
    m_cellDefault.SetBackClr(m_crWindowColour);
    for (CGridDefaultCell* cell : {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
        cell->SetTextClr(m_crWindowText);
        cell->SetBackClr(m_cr3DFace);
    }
}

// Picks the default cell by the area a position lies in: a corner cell, fixed both ways, has its
// own, and is tested first because it would also match the two single tests.
CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
    auto* self = const_cast<CGridCtrl*>(this);
    if (fixedRow && fixedCol) return &self->m_cellFixedRowColDef;
    if (fixedRow) return &self->m_cellFixedRowDef;
    if (fixedCol) return &self->m_cellFixedColDef;
    return &self->m_cellDefault;
}

// Besides the range check it tests the stored sizes, because after a failed allocation a row can
// be missing or shorter than the column count. The grid keeps ownership of the cell returned.
CGridCellBase* CGridCtrl::GetCell(int row, int col) const {
    if (!IsValid(row, col) || static_cast<size_t>(row) >= m_RowData.size()) return nullptr;
    const GridRow* data = m_RowData[static_cast<size_t>(row)];
    if (!data || static_cast<size_t>(col) >= data->size()) return nullptr;
    return (*data)[static_cast<size_t>(col)];
}

// Makes a cell but does not store it; the caller puts it in the row. Answers null if there is no
// factory or the factory gives nothing.
CGridCellBase* CGridCtrl::CreateCell(int row, int col) {
    CGridCellBase* cell = m_pRtcDefault ? m_pRtcDefault() : nullptr;
    if (!cell) return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    // With one fixed row and one fixed column, cell (0,0) gets both the row and column bits, (0,3)
    // the row bit, and (2,3) none. The state is set on the cell directly, since SetItemState could
    // not find it in the table yet.
    UINT state = cell->GetState();
    if (col < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXED_COL;
    if (row < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXED_ROW;
    cell->SetState(state);
    cell->SetFormat(cell->GetDefaultCell()->GetFormat());
    return cell;
}

void CGridCtrl::DestroyCell(int row, int col) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return;
    // Clearing the state first takes the cell out of m_SelectedCellMap, which would otherwise keep
    // an entry for a deleted cell.
    SetItemState(row, col, 0);
    delete cell;
    (*m_RowData[static_cast<size_t>(row)])[static_cast<size_t>(col)] = nullptr;
}

// Replaces the whole state word and keeps m_SelectedCellMap in step with its selected bit. To
// change one bit, pass the result of GetItemState with that bit altered.
BOOL CGridCtrl::SetItemState(int row, int col, UINT state) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) return FALSE;
    const DWORD key = CellKey(row, col);
    const bool inMap = m_SelectedCellMap.count(key) != 0;
    if (inMap && !(state & GVIS_SELECTED)) m_SelectedCellMap.erase(key);
    else if (!inMap && (state & GVIS_SELECTED)) m_SelectedCellMap[key] = CCellID(row, col);
    cell->SetState(state);
    return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const {
    const CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

// Empties the grid completely: rows, columns and both fixed counts go to 0. Both selection maps
// are cleared up front, so the cells can be deleted directly without DestroyCell updating the map
// for each.
BOOL CGridCtrl::DeleteAllItems() {
    ResetSelectedRange();
    m_SelectedCellMap.clear();
    m_PrevSelectedCellMap.clear();
    for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row) {
        GridRow* data = m_RowData[static_cast<size_t>(row)];
        if (!data) continue;
        for (CGridCellBase* cell : *data) delete cell;
        delete data;
    }
    m_RowData.clear();
    m_arRowHeights.clear();
    m_arColWidths.clear();
    m_idCurrentCell = CCellID();
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    ResetScrollBars();
    SetModified();
    return TRUE;
}

BOOL CGridCtrl::SetRowCount(int count) {
    if (count == m_nRows) return TRUE;
    if (count < 0) return FALSE;
    m_idTopLeftCell.col = -1;
    if (count < m_nFixedRows) m_nFixedRows = count;
    // The focus is moved off a row that is about to go while its cell still exists.
    if (m_idCurrentCell.row >= count) SetFocusCell(-1, -1);
    if (count < m_nRows) {
        // m_nRows keeps its old value during this loop, because DestroyCell finds cells through
        // GetCell, which rejects rows at or past m_nRows.
        for (int row = count; row < m_nRows; ++row) {
            for (int col = 0; col < m_nCols; ++col) DestroyCell(row, col);
            delete m_RowData[static_cast<size_t>(row)];
            m_RowData[static_cast<size_t>(row)] = nullptr;
        }
        m_nRows = count;
    }
    try {
        m_arRowHeights.resize(static_cast<size_t>(count));
        m_RowData.resize(static_cast<size_t>(count), nullptr);
        // Adds nothing when shrinking, as m_nRows already equals count by then. Going from 2 to 5
        // creates rows 2, 3 and 4.
        for (int row = m_nRows; row < count; ++row) {
            m_arRowHeights[static_cast<size_t>(row)] = static_cast<UINT>(m_cellDefault.GetHeight());
            auto* data = new GridRow(static_cast<size_t>(m_nCols), nullptr);
            m_RowData[static_cast<size_t>(row)] = data;
            for (int col = 0; col < m_nCols; ++col) (*data)[static_cast<size_t>(col)] = CreateCell(row, col);
            // Counted only once complete, so the count always matches whole rows.
            ++m_nRows;
        }
    } catch (const std::bad_alloc&) {
        // The rows completed before memory ran out stay in the grid, so after a FALSE the row
        // count may lie between the old and the requested one.
        return FALSE;
    }
    SetModified();
    ResetScrollBars();
    Refresh();
    return TRUE;
}

// Works across all rows: shrinking destroys the cells past count before the rows are cut, as
// resizing a vector of plain pointers would not delete them.
BOOL CGridCtrl::SetColumnCount(int count) {
    if (count == m_nCols) return TRUE;
    if (count < 0) return FALSE;
    m_idTopLeftCell.row = -1;
    if (count < m_nFixedCols) m_nFixedCols = count;
    if (m_idCurrentCell.col >= count) SetFocusCell(-1, -1);
    if (count < m_nCols) {
        for (int row = 0; row < m_nRows; ++row)
            for (int col = count; col < m_nCols; ++col) DestroyCell(row, col);
    }
    const int old = m_nCols;
    try {
        m_arColWidths.resize(static_cast<size_t>(count));
        // New places start as null, so a position is readable through GetCell even before its cell
        // is made.
        for (int row = 0; row < m_nRows; ++row) m_RowData[static_cast<size_t>(row)]->resize(static_cast<size_t>(count), nullptr);
        for (int col = old; col < count; ++col) {
            m_arColWidths[static_cast<size_t>(col)] = static_cast<UINT>(m_cellFixedColDef.GetWidth());
            for (int row = 0; row < m_nRows; ++row) (*m_RowData[static_cast<size_t>(row)])[static_cast<size_t>(col)] = CreateCell(row, col);
        }
    } catch (const std::bad_alloc&) {
        // Cells that could not be made stay null; GetCell answers null for them.
        m_nCols = std::min<int>(count, static_cast<int>(m_arColWidths.size()));
        return FALSE;
    }
    m_nCols = count;
    SetModified();
    ResetScrollBars();
    Refresh();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int count) {
    if (count == m_nFixedRows) return TRUE;
    if (count < 0) return FALSE;
    ResetSelectedRange();
    m_idTopLeftCell.col = -1;
    // Asking for more fixed rows than there are adds the missing ones. They are created as
    // ordinary rows under the old fixed count and get their bits in the loop below.
    if (count > m_nRows && !SetRowCount(count)) return FALSE;
    if (m_idCurrentCell.row < count) SetFocusCell(-1, -1);
    // Visits just the rows that change sides. From 1 to 3, rows 1 and 2 become fixed; from 3 to 1,
    // the same two rows become ordinary. m_nFixedRows is updated after the loop because the bounds
    // need its old value.
    for (int row = std::min(count, m_nFixedRows); row < std::max(count, m_nFixedRows); ++row) {
        const bool becomesFixed = row < count;
        for (int col = 0; col < m_nCols; ++col) {
            const UINT state = GetItemState(row, col);
            // A row that stops being fixed keeps GVIS_FIXED in the fixed columns, because those
            // cells are still header cells on account of their column.
            if (becomesFixed) SetItemState(row, col, state | GVIS_FIXED | GVIS_FIXED_ROW);
            else if (col < m_nFixedCols) SetItemState(row, col, state & ~GVIS_FIXED_ROW);
            else SetItemState(row, col, state & ~(GVIS_FIXED | GVIS_FIXED_ROW));
        }
    }
    m_nFixedRows = count;
    Refresh();
    return TRUE;
}

// The counterpart of SetFixedRowCount for columns, which also drops the cells' own colours so that
// they follow the defaults of their new area.
BOOL CGridCtrl::SetFixedColumnCount(int count) {
    if (count == m_nFixedCols) return TRUE;
    if (count < 0) return FALSE;
    if (count > m_nCols && !SetColumnCount(count)) return FALSE;
    if (m_idCurrentCell.col < count) SetFocusCell(-1, -1);
    ResetSelectedRange();
    m_idTopLeftCell.row = -1;
    for (int col = std::min(count, m_nFixedCols); col < std::max(count, m_nFixedCols); ++col) {
        const bool becomesFixed = col < count;
        for (int row = 0; row < m_nRows; ++row) {
            const UINT state = GetItemState(row, col);
            CGridCellBase* cell = GetCell(row, col);
            if (becomesFixed) {
                SetItemState(row, col, state | GVIS_FIXED | GVIS_FIXED_COL);
            } else if (row < m_nFixedRows) {
                SetItemState(row, col, state & ~GVIS_FIXED_COL);
                // Cells in the fixed rows remain fixed and keep their own colours, so the reset
                // below is skipped.
                continue;
            } else {
                SetItemState(row, col, state & ~(GVIS_FIXED | GVIS_FIXED_COL));
            }
            if (cell) {
                cell->SetBackClr(CLR_DEFAULT);
                cell->SetTextClr(CLR_DEFAULT);
            }
        }
    }
    m_nFixedCols = count;
    Refresh();
    return TRUE;
}

// Height 0 is accepted; a negative height or an unknown row changes nothing and gives FALSE.
BOOL CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= m_nRows || height < 0) return FALSE;
    m_arRowHeights[static_cast<size_t>(row)] = static_cast<UINT>(height);
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols || width < 0) return FALSE;
    m_arColWidths[static_cast<size_t>(col)] = static_cast<UINT>(width);
    ResetScrollBars();
    return TRUE;
}

int CGridCtrl::GetRowHeight(int row) const {
    // Answers -1 for an unknown row, which sets it apart from a row of height 0.
    return row >= 0 && row < m_nRows ? static_cast<int>(m_arRowHeights[static_cast<size_t>(row)]) : -1;
}

int CGridCtrl::GetColumnWidth(int col) const {
    return col >= 0 && col < m_nCols ? static_cast<int>(m_arColWidths[static_cast<size_t>(col)]) : -1;
}

// Copies into the cell just the fields whose bits are set in mask and leaves the others alone.
// Gives FALSE for a null item or a position without a cell.
BOOL CGridCtrl::SetItem(const GridItemInfo* item) {
    if (!item) return FALSE;
    CGridCellBase* cell = GetCell(item->row, item->col);
    if (!cell) return FALSE;
    SetModified(TRUE, item->row, item->col);
    if (item->mask & GVIF_TEXT) cell->SetText(item->strText.c_str());
    if (item->mask & GVIF_PARAM) cell->SetData(item->lParam);
    if (item->mask & GVIF_IMAGE) cell->SetImage(item->iImage);
    // State goes through the grid and not straight to the cell, so that the selection map follows.
    if (item->mask & GVIF_STATE) SetItemState(item->row, item->col, item->nState);
    if (item->mask & GVIF_FORMAT) cell->SetFormat(item->nFormat);
    if (item->mask & GVIF_BKCLR) cell->SetBackClr(item->crBkClr);
    if (item->mask & GVIF_FGCLR) cell->SetTextClr(item->crFgClr);
    if (item->mask & GVIF_FONT) cell->SetFont(&item->lfFont);
    if (item->mask & GVIF_MARGIN) cell->SetMargin(item->nMargin);
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int row, int col, const char* text) {
    GridItemInfo item;
    item.row = row;
    item.col = col;
    item.mask = GVIF_TEXT;
    // A null text is stored as an empty one.
    item.strText = text ? text : "";
    return SetItem(&item);
}

// With a valid position it marks or clears one cell; with the default -1, -1 it sets the flag of
// the grid as a whole.
void CGridCtrl::SetModified(BOOL modified, int row, int col) {
    if (col < 0 || col == m_nSortColumn) {
        // A call for the sorted column, or for no column in particular, ends the sorted state. The
        // header cell is invalidated first, while the column number is still known.
        if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
        m_nSortColumn = -1;
    }
    if (CGridCellBase* cell = GetCell(row, col)) {
        const UINT state = cell->GetState();
        if (modified) {
            cell->SetState(state | GVIS_MODIFIED);
            m_bModified = TRUE;
        } else {
            cell->SetState(state & ~GVIS_MODIFIED);
        }
    } else {
        m_bModified = modified;
    }
    // SetModified(FALSE) with no position unmarks all cells. SetModified(FALSE, 2, 3) in a
    // modified grid unmarks one cell and leaves m_bModified TRUE, so this loop does not run.
    if (!m_bModified) {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if (CGridCellBase* each = GetCell(r, c)) each->SetState(each->GetState() & ~GVIS_MODIFIED);
    }
}

void CGridCtrl::Refresh() {
    if (m_hWnd && m_bAllowDraw) Invalidate();
}

void CGridCtrl::SetFixedCellGradient(COLORREF top, COLORREF bottom) {
    m_crGradientTop = top;
    m_crGradientBottom = bottom;
    m_bFixedGradient = 1;
}

void CGridCtrl::SetFixedCellEdgeColors(COLORREF light, COLORREF dark) {
    m_crEdgeLight = light;
    m_crEdgeDark = dark;
}

// Gives 0 when there is no window or owner, which a caller cannot tell from an owner that answered
// 0. The notify structure lives on the stack, so the owner must copy what it wants to keep.
LRESULT CGridCtrl::SendMessageToParent(int row, int col, int code) const {
    if (!m_hWnd || !IsWindow(m_hWnd)) return 0;
    CWnd* owner = GetOwner();
    if (!owner || !owner->m_hWnd) return 0;
    GridNotifyInfo info;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(code);
    info.iRow = row;
    info.iColumn = col;
    return owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

int CGridCtrl::GetFixedRowHeight() const {
    int h = 0;
    for (int row = 0; row < m_nFixedRows; ++row) h += GetRowHeight(row);
    return h;
}

int CGridCtrl::GetFixedColumnWidth() const {
    int w = 0;
    for (int col = 0; col < m_nFixedCols; ++col) w += GetColumnWidth(col);
    return w;
}

// Sums all rows, fixed ones included. With heights 20, 30 and 40 and one fixed row this gives 90,
// while GetFixedRowHeight gives 20.
int CGridCtrl::GetVirtualHeight() const {
    int h = 0;
    for (UINT each : m_arRowHeights) h += static_cast<int>(each);
    return h;
}

int CGridCtrl::GetVirtualWidth() const {
    int w = 0;
    for (UINT each : m_arColWidths) w += static_cast<int>(each);
    return w;
}

// The new font object is made before the previous one is destroyed, so a pointer from an earlier
// call must no longer be in use.
CFont* CGridCtrl::SharedCellFont(const LOGFONT& font) {
    m_sharedCellFont = std::make_unique<CFont>();
    m_sharedCellFont->CreateFontIndirect(&font);
    return m_sharedCellFont.get();
}

LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM) {
    const LRESULT result = Default();
    LOGFONT lf;
    // A null font handle, or one that cannot be read, leaves the cell fonts as they were.
    if (wParam && ::platform::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof lf, &lf)) {
        for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
            cell->SetFont(&lf);
        Refresh();
    }
    return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_cellDefault.GetFontObject()->GetSafeHandle());
}

// A colour counts as following the system if it equals the stored old system colour; one chosen by
// the owner differs and is kept. The stored values are therefore replaced only after the
// comparisons.
void CGridCtrl::OnSysColorChange() {
    CWnd::OnSysColorChange();
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
        if (cell->GetTextClr() == m_crWindowText) cell->SetTextClr(GetSysColor(COLOR_WINDOWTEXT));
        if (cell->GetBackClr() == m_crWindowColour) cell->SetBackClr(GetSysColor(COLOR_WINDOW));
    }
    if (m_crGridBkColour == m_crShadow) m_crGridBkColour = GetSysColor(COLOR_3DSHADOW);
    m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = GetSysColor(COLOR_WINDOW);
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crShadow = GetSysColor(COLOR_3DSHADOW);
}
