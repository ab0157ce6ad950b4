/*
 * Draws, measures and copies cells through their virtual getters and setters, so a derived class
 * mainly has to store the values. Draw saves the DC and then works in a fixed order, background,
 * edges, image, sort mark and text, with the rectangle narrowing on the way to the text. The
 * measuring methods add up the same parts: text with margins, image, and spare pixels for the
 * edges. Both depend on the grid and on the default cell it supplies; without them nothing is
 * drawn and the text extent is zero.
 */
#include "controls/GridCellBase.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "controls/GradientFill.h"
#include "controls/GridCtrl.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(CellTrace, "gridcell")

namespace {

// The grid's rectangles include their right and bottom edges.
void Grow(CRect& r) { ++r.right, ++r.bottom; }
// Undoes Grow, and has to follow it once the fill is done. GDI fills leave out the right and
// bottom edges, so a cell from 0 to 9 is grown to 10 to cover ten pixels, then set back.
void Shrink(CRect& r) { --r.right, --r.bottom; }
void Deflate(CRect& r, int dx, int dy) { r.left += dx, r.top += dy, r.right -= dx, r.bottom -= dy; }

void FillSolid(CDC* dc, const CRect& r, COLORREF color) {
    CBrush brush(color);
    dc->FillRect(&r, &brush);
}

}  // namespace

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
    CGridCtrl* grid = GetGrid();
    if (!grid) return nullptr;
    // The default depends on whether the cell lies in a fixed row, a fixed column, both or
    // neither.
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

void CGridCellBase::CopyFrom(const CGridCellBase& src) {
    if (&src == this) return;
    // Going through the virtual setters lets source and target be different cell classes.
    SetGrid(src.GetGrid());
    SetText(src.GetText());
    SetImage(src.GetImage());
    SetData(src.GetData());
    SetState(src.GetState());
    SetFormat(src.GetFormat());
    SetTextClr(src.GetTextClr());
    SetBackClr(src.GetBackClr());
    // Null is passed when the source has no font of its own, so the copy goes on following its
    // default cell.
    SetFont(src.IsDefaultFont() ? nullptr : src.GetFont());
    SetMargin(src.GetMargin());
}

BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, COLORREF gradientTop, COLORREF gradientBottom,
                         COLORREF edgeLight, COLORREF edgeDark, BOOL erase, int gradient) {
    CGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
    // The saved state covers the pens, fonts and colours set below, so each exit from here on must
    // restore it.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CGridDefaultCell* def = GetDefaultCell();
    if (!def) {
        dc->RestoreDC(saved);
        return FALSE;
    }

    const COLORREF textColor = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF backColor = GetBackClr();
    // A colour of the cell's own forces the fill, even if the caller asked for no erasing;
    // otherwise the grid's background could show through.
    if (backColor == CLR_DEFAULT) backColor = def->GetBackClr();
    else erase = TRUE;

    if (IsFocused() || IsDropHighlighted()) {
        if (IsSelected()) {
            backColor = GetSysColor(COLOR_HIGHLIGHT);
            erase = TRUE;
        }
        Grow(rect);
        if (erase) FillSolid(dc, rect, backColor);
        Shrink(rect);
    } else if (IsSelected()) {
        Grow(rect);
        FillSolid(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
        Shrink(rect);
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        if (erase) {
            Grow(rect);
            // The gradient is reserved for fixed cells; the others get a solid fill even when it
            // is switched on.
            if (gradient == 1 && IsFixed()) FillGradient(dc, &rect, gradientTop, gradientBottom, FALSE);
            else FillSolid(dc, rect, backColor);
            Shrink(rect);
        }
        dc->SetTextColor(textColor);
    }

    if (IsFixed() && grid->m_nGridLines) {
        const CCellID focus = grid->m_idCurrentCell;
        // With focus tracking on, fixed cells in the row or column of a visible focus cell look
        // pressed in. The others get a light top and left edge and a dark right and bottom one.
        // Either way the rectangle then shrinks by a pixel so the content stays off the edge.
        if (grid->m_bTrackFocusCell && grid->IsCellVisible(focus.row, focus.col) && (focus.row == row || focus.col == col)) {
            Grow(rect);
            dc->DrawEdge(&rect, BDR_SUNKENINNER, BF_RECT);
            Deflate(rect, 1, 1);
        } else {
            CPen light(PS_SOLID, 1, edgeLight);
            CPen* oldPen = dc->SelectObject(&light);
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.left, rect.top);
            dc->LineTo(rect.left, rect.bottom);
            CPen dark(PS_SOLID, 1, edgeDark);
            dc->SelectObject(&dark);
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.right, rect.bottom);
            dc->LineTo(rect.left, rect.bottom);
            dc->SelectObject(oldPen);
            Deflate(rect, 1, 1);
        }
    }

    // When printing, the font already selected into the DC stays in use.
    if (!dc->IsPrinting()) {
        if (CFont* font = GetFontObject()) dc->SelectObject(font);
    }

    const int margin = static_cast<int>(GetMargin());
    Deflate(rect, margin, margin);
    Grow(rect);

    IMAGEINFO info;
    if (grid->m_pImageList && GetImage() >= 0 && grid->m_pImageList->GetImageInfo(GetImage(), &info)) {
        const int w = info.rcImage.right - info.rcImage.left;
        const int h = info.rcImage.bottom - info.rcImage.top;
        // The image is drawn whole or not at all: one 16 pixels wide with its left edge at 5 needs
        // a right edge of at least 21.
        if (w + rect.left <= rect.right && h + rect.top <= rect.bottom)
            grid->m_pImageList->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
    }

    // Comes before the text because, for horizontal text, it takes its space from the right of the
    // rectangle.
    if (col == grid->m_nSortColumn && row == 0) DrawSortMark(dc, rect);

    GetTextRect(&rect);
    Grow(rect);
    // Without DT_NOPREFIX an ampersand in the text would be read as an underline mark.
    dc->DrawText(GetText(), -1, &rect, GetFormat() | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}

void CGridCellBase::DrawSortMark(CDC* dc, CRect& rect) {
    // The mark is sized from a capital M in the current font, so it grows with the text. An M of
    // 10 by 16 gives a mark 10 wide and 12 high; in a rectangle only 12 high, the height drops to
    // 8.
    CSize m = dc->GetTextExtent("M", 1);
    m.cy -= 4;
    if (m.cy >= rect.Height()) m.cy = rect.Height() - 4;
    const LOGFONT* font = GetFont();
    // Escapement is in tenths of a degree, so 900 is text running upwards. The mark is then
    // centred at the bottom instead of standing at the right edge.
    const bool vertical = font && font->lfEscapement == 900;
    // With too little width there is no mark, and the text keeps the full rectangle.
    if (rect.left + m.cx >= rect.right) return;
    const int x = vertical ? (rect.left + rect.right - m.cx) / 2 : rect.right - m.cx;
    const int y = rect.bottom - m.cy - 2;
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen dark(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc->SelectObject(&light);
    const int up = GetGrid()->m_bAscending ? 1 : 0;
    // Up: apex at the top; down: apex at the bottom.
    const int baseY = up ? m.cy : 0, apexY = up ? 0 : m.cy;
    dc->MoveTo(x + 1, y + baseY + 1);
    dc->LineTo(x + m.cx / 2 + 1, y + apexY + 1);
    dc->LineTo(x + m.cx + 1, y + baseY + 1);
    dc->LineTo(x + 1, y + baseY + 1);
    // The dark triangle lies one pixel up and left of the light one, which gives the mark a raised
    // look.
    dc->SelectObject(&dark);
    dc->MoveTo(x, y + baseY);
    dc->LineTo(x + m.cx / 2, y + apexY);
    dc->LineTo(x + m.cx, y + baseY);
    dc->LineTo(x, y + baseY);
    dc->SelectObject(oldPen);
    if (!vertical) rect.right -= m.cy;
}

BOOL CGridCellBase::GetTextRect(RECT* rect) {
    CGridCtrl* grid = GetGrid();
    IMAGEINFO info;
    // Moves the text past the image, its margin and one pixel: 16 pixels of image and a margin of
    // 3 move it by 20. It does not check whether Draw found room for the image.
    if (grid && grid->m_pImageList && GetImage() >= 0 && grid->m_pImageList->GetImageInfo(GetImage(), &info))
        rect->left += (info.rcImage.right - info.rcImage.left) + static_cast<int>(GetMargin()) + 1;
    return TRUE;
}

CSize CGridCellBase::GetTextExtent(const char* text, CDC* dc) {
    CGridCtrl* grid = GetGrid();
    CGridDefaultCell* def = GetDefaultCell();
    if (!grid || !def) return CSize(0, 0);
    const bool hasText = text && *text;
    CDC* windowDC = nullptr;
    // A window DC is borrowed only if there is text to measure and the caller gave none; it must
    // be released on both ways out.
    if (!dc && hasText) dc = windowDC = grid->GetDC();
    if (!dc || !hasText) {
        if (windowDC) grid->ReleaseDC(windowDC);
        // An empty cell takes the size of its default cell.
        return CSize(def->GetWidth(), def->GetHeight());
    }
    CFont* font = GetFontObject();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;

    const UINT format = GetFormat();
    CSize size;
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
        size = dc->GetTextExtent(text, static_cast<int>(std::strlen(text)));
    } else {
        // For wrapped text the width comes from the widest line between line breaks, and DrawText
        // then works out the height for it. The extra pixel keeps that widest line from wrapping
        // itself.
        std::istringstream lines(text);
        std::string line;
        int widest = 0;
        while (std::getline(lines, line, '\n'))
            widest = std::max<int>(widest, dc->GetTextExtent(line.c_str(), static_cast<int>(line.size())).cx);
        CRect r(0, 0, widest + 1, 0);
        dc->DrawText(text, -1, &r, format | DT_CALCRECT);
        size = CSize(r.Width(), r.Height());
    }
    const int margin = static_cast<int>(GetMargin());
    size.cx += 2 * margin;
    size.cy += 2 * margin;
    const LOGFONT* lf = GetFont();
    // Text turned by ninety degrees swaps its width and height. With a margin of 3, a text of 60
    // by 16 becomes 66 by 22, then 22 by 66, and finally 22 by 78.
    if (lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900)) {
        std::swap(size.cx, size.cy);
        size.cy += 4 * margin;
    }
    // The old font goes back before the DC is released.
    if (oldFont) dc->SelectObject(oldFont);
    if (windowDC) grid->ReleaseDC(windowDC);
    return size;
}

CSize CGridCellBase::GetCellExtent(CDC* dc) {
    CSize size = GetTextExtent(GetText(), dc);
    CSize image(0, 0);
    CGridCtrl* grid = GetGrid();
    IMAGEINFO info;
    if (GetImage() >= 0 && grid && grid->m_pImageList && grid->m_pImageList->GetImageInfo(GetImage(), &info)) {
        image = CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
        const int margin = static_cast<int>(GetMargin());
        // The gap beside the image is added only when the extent is wider than its two margins.
        if (size.cx > 2 * margin) image.cx += margin;
        image.cy += 2 * margin;
    }
    // With a margin of 3, a text extent of 46 by 22 and an image of 16 by 16 give 66 by 23. A
    // fixed cell adds one more each way, making 67 by 24.
    CSize result(size.cx + image.cx + 1, std::max(size.cy, image.cy) + 1);
    if (IsFixed()) ++result.cx, ++result.cy;
    return result;
}

// A plain cell cannot be edited; FALSE tells the caller that no edit began.
BOOL CGridCellBase::Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }

void CGridCellBase::OnMouseEnter() { CellTrace("Mouse entered cell\n"); }

BOOL CGridCellBase::OnSetCursor() {
    // The arrow is a shared system cursor, so nothing has to be freed.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}
