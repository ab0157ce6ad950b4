/*
 * Gives the grid, its cells and its in-place editor one set of plain value types. Coordinates
 * start at -1, which both IsValid checks reject, so a default-built CCellID or CCellRange stands
 * for no cell. The notification records begin with an NMHDR and travel by pointer in WM_NOTIFY,
 * with GridItemInfo as the payload of the editor's report.
 */
#pragma once
// Cell coordinates, ranges, the cell record and the notification record of
// the grid, with the cell state bits and the grid's notification codes.

#include <string>

#include "platform/gui/core/Afx.h"

// Each state is a bit of its own, so states combine with |: selected and read-only together are
// 0x0A.
constexpr UINT GVIS_FOCUSED = 0x01;
constexpr UINT GVIS_SELECTED = 0x02;
constexpr UINT GVIS_DROPHILITED = 0x04;
constexpr UINT GVIS_READONLY = 0x08;
constexpr UINT GVIS_FIXED = 0x10;
constexpr UINT GVIS_FIXED_ROW = 0x20;
constexpr UINT GVIS_FIXED_COL = 0x40;
constexpr UINT GVIS_MODIFIED = 0x80;

// GridItemInfo mask bits.
constexpr UINT GVIF_TEXT = 0x001;
constexpr UINT GVIF_IMAGE = 0x002;
constexpr UINT GVIF_PARAM = 0x004;
constexpr UINT GVIF_STATE = 0x008;
constexpr UINT GVIF_BKCLR = 0x010;
constexpr UINT GVIF_FGCLR = 0x020;
constexpr UINT GVIF_FORMAT = 0x040;
constexpr UINT GVIF_FONT = 0x080;
constexpr UINT GVIF_MARGIN = 0x100;

// Notification codes are negative numbers held in an unsigned type: 0u - 100u wraps to 0xFFFFFF9C,
// the 32-bit pattern of -100.
constexpr UINT GVN_SELCHANGING = 0u - 100u;
constexpr UINT GVN_SELCHANGED = 0u - 101u;
constexpr UINT GVN_BEGINDRAG = 0u - 109u;
constexpr UINT GVN_BEGINLABELEDIT = 0u - 175u;
constexpr UINT GVN_ENDLABELEDIT = 0u - 176u;

class CCellID {
public:
    // explicit keeps a bare row number from silently turning into a cell.
    explicit CCellID(int row = -1, int col = -1) : row(row), col(col) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }
    int row;
    int col;
};

class CCellRange {
public:
    explicit CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
        : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol) {}
    bool IsValid() const {
        // The order checks matter as much as the sign checks, because Intersect expresses "no
        // overlap" as a maximum below its minimum.
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMaxRow >= m_nMinRow &&
               m_nMaxCol >= m_nMinCol;
    }
    bool InRange(int row, int col) const {
        // Both ends belong to the range, so rows 2 to 4 are three rows. Validity is not checked
        // here.
        return m_nMinRow <= row && row <= m_nMaxRow && m_nMinCol <= col && col <= m_nMaxCol;
    }
    bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    CCellRange Intersect(const CCellRange& other) const;
    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }

    int m_nMinRow;
    int m_nMinCol;
    int m_nMaxRow;
    int m_nMaxCol;
};

struct GridItemInfo {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    UINT nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONT lfFont;
    UINT nMargin = 0;
    std::string strText;
};

struct GridNotifyInfo {
    // The header has to stay the first member: a WM_NOTIFY receiver sees an NMHDR pointer and
    // casts it to the full record after reading the code.
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

// The in-place editor's report (GVN_ENDLABELEDIT).
struct GridDispInfo {
    NMHDR hdr;
    GridItemInfo item;
};

// The framework's standard edit commands.
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
// Control id of the grid's in-place editor.
constexpr UINT IDC_INPLACE_CONTROL = 8;

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
