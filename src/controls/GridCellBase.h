/*
 * Gives the grid one interface to its cells, while derived classes decide where text, colours,
 * font and image are kept. The data held here is the state word: SetState replaces it whole, and
 * the Is... tests read it back through GetState. CGridCtrl::CreateCell first hands a new cell its
 * grid and coordinates, then adds the fixed bits, then copies the format of the matching default
 * cell. The editing and mouse hooks mostly do nothing here, so a derived class overrides just
 * those it needs.
 */
#pragma once
// The abstract grid cell: the state bits and everything that does not
// depend on where a cell keeps its attributes (drawing, measuring, mouse hooks).

#include <string>

#include "controls/GridTypes.h"
#include "platform/gui/core/Afx.h"

class CGridCtrl;
class CGridDefaultCell;

class CGridCellBase {
public:
    CGridCellBase() = default;
    // Virtual because the grid deletes its cells through CGridCellBase pointers.
    virtual ~CGridCellBase() = default;
    // Cells are held by pointer and tied to one grid position, so copying is disabled; CopyFrom is
    // the explicit way to take over another cell.
    CGridCellBase(const CGridCellBase&) = delete;
    CGridCellBase& operator=(const CGridCellBase&) = delete;

    virtual void SetText(const char* text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    // Replaces all the bits, so read GetState first to change one. For a cell already in a grid,
    // change the selected bit through CGridCtrl::SetItemState, which also updates the grid's
    // selection map.
    virtual void SetState(UINT state) { m_nState = state; }
    virtual void SetFormat(UINT format) = 0;
    virtual void SetTextClr(COLORREF color) = 0;
    virtual void SetBackClr(COLORREF color) = 0;
    virtual void SetFont(const LOGFONT* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual const char* GetText() const = 0;
    virtual const char* GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual UINT GetState() const { return m_nState; }
    virtual UINT GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const LOGFONT* GetFont() const = 0;
    virtual CFont* GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual CWnd* GetEditWnd() const = 0;
    virtual UINT GetMargin() const = 0;
    virtual CGridDefaultCell* GetDefaultCell() const;

    virtual BOOL IsDefaultFont() const = 0;
    virtual BOOL IsEditing() const = 0;
    // These tests go through the virtual GetState, so an override of it changes their answers too.
    BOOL IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
    BOOL IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
    BOOL IsFixedCol() const { return (GetState() & GVIS_FIXED_COL) != 0; }
    BOOL IsFixedRow() const { return (GetState() & GVIS_FIXED_ROW) != 0; }
    BOOL IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
    BOOL IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
    BOOL IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
    BOOL IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }

    virtual void CopyFrom(const CGridCellBase& src);
    virtual void Reset() { m_nState = 0; }

    // rect is inclusive of its right and bottom edges.
    virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, COLORREF gradientTop, COLORREF gradientBottom,
                      COLORREF edgeLight, COLORREF edgeDark, BOOL erase, int gradient);
    virtual BOOL GetTextRect(RECT* rect);
    virtual BOOL GetTipTextRect(RECT* rect) { return GetTextRect(rect); }
    virtual CSize GetTextExtent(const char* text, CDC* dc);
    virtual CSize GetCellExtent(CDC* dc);

    virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch);
    // Accepts any text; an override returns FALSE to refuse an edit.
    virtual BOOL ValidateEdit(const char* /*text*/) { return TRUE; }
    virtual void EndEdit() {}
    virtual void OnEndEdit() {}

    virtual void OnMouseEnter();
    virtual void OnMouseLeave() {}
    virtual void OnMouseOver() {}
    virtual void OnClick(CPoint) {}
    virtual void OnClickDown(CPoint) {}
    virtual void OnRClick(CPoint) {}
    virtual void OnDblClick(CPoint) {}
    virtual BOOL OnSetCursor();

protected:
    // A combination of GVIS_ bits; 0 means not fixed, selected, focused or modified.
    UINT m_nState = 0;

private:
    void DrawSortMark(CDC* dc, CRect& rect);
};
