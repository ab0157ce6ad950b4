/*
 * Holds one value for each attribute together with a marker for unset: -1 for format and margin,
 * CLR_DEFAULT for colours, null for the font. The getters for format, font and margin replace the
 * marker with the default cell's value, whereas the colour getters return it as it is and Draw
 * resolves it. The grid and the editor window are only referred to, never freed here.
 */
#pragma once
// The cell the grid makes for every position: it keeps its own attributes
// and takes from its default cell the ones it leaves unset.

#include <memory>
#include <string>

#include "controls/GridCellBase.h"

class CGridCell : public CGridCellBase {
public:
    CGridCell() = default;
    ~CGridCell() override;

    void SetText(const char* text) override { m_strText = text ? text : ""; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetFormat(UINT format) override { m_nFormat = format; }
    void SetTextClr(COLORREF color) override { m_crFgClr = color; }
    void SetBackClr(COLORREF color) override { m_crBkClr = color; }
    void SetFont(const LOGFONT* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    // The cell does not keep its position; calls that need it, such as Edit, receive row and
    // column.
    void SetCoords(int, int) override {}

    // The pointer refers to the cell's own string and is good only until the text changes.
    const char* GetText() const override { return m_strText.c_str(); }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    UINT GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONT* GetFont() const override;
    CFont* GetFontObject() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    CWnd* GetEditWnd() const override { return m_pEditWnd; }
    UINT GetMargin() const override;

    // CopyFrom relies on this to avoid turning an inherited font into one of the cell's own.
    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
    BOOL IsEditing() const override { return m_bEditing; }

    void Reset() override;
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    std::string m_strText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    UINT m_nFormat = static_cast<UINT>(-1);
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    // Null while the cell uses the default font, which also spares such a cell the size of a whole
    // LOGFONT.
    std::unique_ptr<LOGFONT> m_plfFont;
    UINT m_nMargin = static_cast<UINT>(-1);
    BOOL m_bEditing = FALSE;
    CGridCtrl* m_pGrid = nullptr;
    CWnd* m_pEditWnd = nullptr;
};
