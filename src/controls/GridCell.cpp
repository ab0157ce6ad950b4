/*
 * Resolves a cell's attributes and runs its in-place edit. A format or margin of -1 and a missing
 * font count as unset, and the getters then ask the default cell the grid supplies. An edit begins
 * when Edit creates the editor window and lasts until OnEndEdit clears the flag and the pointer.
 */
#include "controls/GridCell.h"

#include "controls/GridCtrl.h"
#include "controls/InPlaceEdit.h"

CGridCell::~CGridCell() = default;

void CGridCell::SetFont(const LOGFONT* font) {
    // Null removes the cell's own font, so the default cell's applies again.
    if (!font) {
        m_plfFont.reset();
        return;
    }
    if (!m_plfFont) m_plfFont = std::make_unique<LOGFONT>();
    *m_plfFont = *font;
}

UINT CGridCell::GetFormat() const {
    if (m_nFormat != static_cast<UINT>(-1)) return m_nFormat;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFormat() : static_cast<UINT>(-1);
}

const LOGFONT* CGridCell::GetFont() const {
    if (m_plfFont) return m_plfFont.get();
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
    if (!m_plfFont) {
        const CGridDefaultCell* def = GetDefaultCell();
        return def ? def->GetFontObject() : nullptr;
    }
    // The font object comes from the grid, so a cell with its own font but no grid has none to
    // give.
    return m_pGrid ? m_pGrid->SharedCellFont(*m_plfFont) : nullptr;
}

UINT CGridCell::GetMargin() const {
    if (m_nMargin != static_cast<UINT>(-1)) return m_nMargin;
    const CGridDefaultCell* def = GetDefaultCell();
    return def ? def->GetMargin() : static_cast<UINT>(-1);
}

void CGridCell::Reset() {
    CGridCellBase::Reset();
    m_strText.clear();
    m_nImage = -1;
    m_nFormat = static_cast<UINT>(-1);
    m_nMargin = static_cast<UINT>(-1);
    m_lParam = 0;
    // After a reset the cell reaches no default cell until SetGrid is called again.
    m_pGrid = nullptr;
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_plfFont.reset();
}

BOOL CGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT ch) {
    if (m_bEditing) {
        // A key that arrives during an edit goes to the open editor instead of starting a second
        // one.
        if (m_pEditWnd) m_pEditWnd->SendMessage(WM_CHAR, ch, 0);
        return TRUE;
    }
    const UINT format = GetFormat();
    DWORD style = ES_LEFT;
    if (format & DT_RIGHT) style = ES_RIGHT;
    else if (format & DT_CENTER) style = ES_CENTER;
    // Set before the editor is made, so the cell already counts as editing while the constructor
    // runs.
    m_bEditing = TRUE;
    auto* editor = new CInPlaceEdit(m_pGrid, rect, style, id, row, col, GetText(), ch);
    if (!editor->GetSafeHwnd()) {
        // No window: nothing would ever end the edit or free the editor.
        delete editor;
        m_bEditing = FALSE;
        return FALSE;
    }
    m_pEditWnd = editor;
    return TRUE;
}

void CGridCell::EndEdit() {
    // Only asks the editor to finish; the cell's own state is cleared in OnEndEdit.
    if (auto* editor = dynamic_cast<CInPlaceEdit*>(m_pEditWnd)) editor->EndEdit();
}

void CGridCell::OnEndEdit() {
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
}
