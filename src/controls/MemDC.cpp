/*
 * Redirects drawing into a bitmap that the destructor copies to the target in one step, or borrows
 * the target's handles when it is printing.
 */
#include "controls/MemDC.h"

CMemDC::CMemDC(CDC* dc) : m_pDC(dc), m_bMemDC(!dc->IsPrinting()) {
    if (!m_bMemDC) {
        m_hDC = dc->m_hDC;
        m_hAttribDC = dc->m_hAttribDC;
        m_bPrinting = dc->m_bPrinting;
        return;
    }
    dc->GetClipBox(&m_rect);
    CreateCompatibleDC(dc);
    m_bitmap.CreateCompatibleBitmap(dc, m_rect.Width(), m_rect.Height());
    m_pOldBitmap = SelectObject(&m_bitmap);
    // Lets callers keep drawing in the target's own coordinates.
    SetWindowOrg(m_rect.left, m_rect.top);
    FillSolidRect(&m_rect, dc->GetBkColor());
}

CMemDC::~CMemDC() {
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
        SelectObject(m_pOldBitmap);
        DeleteDC();
    } else {
        // Borrowed handles are cleared so that the base destructor does not delete them.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}
