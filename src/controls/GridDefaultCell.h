#pragma once
// One of the grid's four default cells: the attributes that cells without
// their own take, plus the default column width and row height.

#include "controls/GridCell.h"

class CGridDefaultCell : public CGridCell {
public:
    CGridDefaultCell();

    void SetData(LPARAM) override {}     // refused: a default cell carries no data
    void SetState(UINT) override {}      // refused
    void SetCoords(int, int) override {} // refused
    UINT GetState() const override { return m_nState | GVIS_READONLY; }
    void SetFont(const LOGFONT* font) override;
    const LOGFONT* GetFont() const override { return m_plfFont.get(); }
    CFont* GetFontObject() const override { return const_cast<CFont*>(&m_Font); }

    DWORD GetStyle() const { return m_dwStyle; }
    void SetStyle(DWORD style) { m_dwStyle = style; }
    int GetWidth() const { return m_Size.cx; }
    int GetHeight() const { return m_Size.cy; }
    void SetWidth(int width) { m_Size.cx = width; }
    void SetHeight(int height) { m_Size.cy = height; }

protected:
    CSize m_Size{30, 10};
    CFont m_Font;
    DWORD m_dwStyle = 0;
};
