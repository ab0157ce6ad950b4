/*
 * Builds a default cell from the system's message font and measures that font on the screen to get
 * the margin and the default cell size.
 */
#include "controls/GridDefaultCell.h"

namespace {
constexpr UINT kDefaultFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
}

CGridDefaultCell::CGridDefaultCell() {
    m_nFormat = kDefaultFormat;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    SetFont(&metrics.lfMessageFont);
}

void CGridDefaultCell::SetFont(const LOGFONT* font) {
    if (!font) return;
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(font);
    CGridCell::SetFont(font);
    HDC screen = ::platform::GetDC(nullptr);
    if (!screen) {
        // Without a screen device context nothing can be measured, so fixed sizes are used.
        SetMargin(3);
        m_Size = CSize(40, 16);
        return;
    }
    CDC* dc = CDC::FromHandle(screen);
    CFont* old = dc->SelectObject(&m_Font);
    SetMargin(static_cast<UINT>(dc->GetTextExtent(" ", 1).cx));
    const CSize size = dc->GetTextExtent(" XXXXXXXXXXXX ", 14);
    // Row height is one and a half text heights: 16 pixels of text give 24.
    m_Size = CSize(size.cx, size.cy * 3 / 2);
    dc->SelectObject(old);
    ::platform::ReleaseDC(nullptr, screen);
}
