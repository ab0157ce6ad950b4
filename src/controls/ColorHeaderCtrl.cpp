/*
 * Gives a header control its own height and paints its owner-drawn items. The layout handler
 * adjusts the size the control works out, and the draw handler fills the item and writes its text.
 * The fill is one solid colour until SetGradient turns the gradient on.
 */
#include "controls/ColorHeaderCtrl.h"

#include "controls/GradientFill.h"

CColorHeaderCtrl::CColorHeaderCtrl()
    : m_crGradientTop(GetSysColor(COLOR_3DDKSHADOW)),
      m_crGradientBottom(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crEdgeLight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crEdgeDark(GetSysColor(COLOR_3DDKSHADOW)) {}

BEGIN_MESSAGE_MAP(CColorHeaderCtrl, CHeaderCtrl)
    ON_MESSAGE(HDM_LAYOUT, OnLayout)
END_MESSAGE_MAP()

void CColorHeaderCtrl::SetGradient(COLORREF top, COLORREF bottom) {
    m_crGradientTop = top;
    m_crGradientBottom = bottom;
    m_bGradient = 1;
}

LRESULT CColorHeaderCtrl::OnLayout(WPARAM, LPARAM lParam) {
    // The default handling fills in the header's position and the area left for the rows. Both
    // then get the same height, so the rows start directly below the header.
    const LRESULT result = Default();
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (result && layout && layout->pwpos && layout->prc) {
        layout->pwpos->cy = m_nHeight;
        layout->prc->top = m_nHeight;
    }
    return result;
}

void CColorHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || dis->CtlType != ODT_HEADER) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    char text[257] = {};
    HDITEM item;
    item.mask = HDI_TEXT;
    item.pszText = text;
    // One less than the zeroed buffer, so a text cut at 256 characters still ends in a null.
    item.cchTextMax = 256;
    GetItem(static_cast<int>(dis->itemID), &item);

    RECT r = dis->rcItem;
    if (m_bGradient) {
        FillGradient(dc, &r, m_crGradientTop, m_crGradientBottom, FALSE);
        CPen light(PS_SOLID, 1, m_crEdgeLight);
        CPen* oldPen = dc->SelectObject(&light);
        dc->MoveTo(r.right, r.top);
        dc->LineTo(r.left, r.top);
        dc->LineTo(r.left, r.bottom);
        CPen dark(PS_SOLID, 1, m_crEdgeDark);
        dc->SelectObject(&dark);
        dc->MoveTo(r.right, r.top);
        dc->LineTo(r.right, r.bottom);
        dc->LineTo(r.left, r.bottom);
        // The old pen goes back before the local pens are destroyed, since a pen must not be
        // deleted while selected.
        dc->SelectObject(oldPen);
    } else {
        CBrush fill(m_crFill);
        CBrush* oldBrush = dc->SelectObject(&fill);
        dc->Rectangle(&r);
        dc->SelectObject(oldBrush);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crText);
    r.left += 5;
    dc->DrawText(text, -1, &r, DT_VCENTER | DT_SINGLELINE);
}
