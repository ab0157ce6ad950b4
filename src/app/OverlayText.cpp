/*
 * Keeps text items that have no window of their own and draws them into the parent's device
 * context. Changing the visibility or text only invalidates the parent's rectangle; the text
 * appears when Draw next runs.
 */
#include "app/OverlayText.h"

void COverlayText::SetRect(int x, int y, int width, int height) { m_rect = RECT{x, y, x + width, y + height}; }

void COverlayText::Repaint(BOOL erase) const {
    // Without a parent window the change is just stored.
    if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->InvalidateRect(&m_rect, erase);
}

void COverlayText::SetVisible(bool visible) {
    m_bVisible = visible ? 1 : 0;
    Repaint(TRUE);
}

void COverlayText::SetText(const std::string& text) {
    m_strText = text;
    Repaint(FALSE);
}

void COverlayText::Draw(HDC dc) const {
    if (!m_bVisible) return;
    const COLORREF old = SetTextColor(dc, m_crText);
    TextOut(dc, m_rect.left, m_rect.top, m_strText.c_str(), static_cast<int>(m_strText.size()));
    SetTextColor(dc, old);
}

void DrawOverlayTexts(HDC dc, HFONT font, bool gpsInfoShown, const std::vector<const COverlayText*>& texts) {
    if (!gpsInfoShown || !dc) return;
    // A null font keeps the one already selected. Everything changed on the context is put back at
    // the end.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const COLORREF oldBack = SetBkColor(dc, RGB(0, 0, 0));
    const int oldMode = SetBkMode(dc, OPAQUE);
    for (const COverlayText* text : texts)
        if (text) text->Draw(dc);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    if (oldFont) SelectObject(dc, oldFont);
}
