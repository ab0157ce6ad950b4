/*
 * Attaches an owner-drawn header to a report list: subclassing the list hooks its header child,
 * and InitHeader has to run after the columns are inserted because it marks only those already
 * there.
 */
#include "controls/ColorListCtrl.h"

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

void CColorListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // The header of a report list is a child window with control ID 0.
    if (HWND header = ::platform::GetDlgItem(m_hWnd, 0)) m_Header.SubclassWindow(header);
}

void CColorListCtrl::InitHeader() {
    const int count = m_Header.GetItemCount();
    for (int i = 0; i < count; ++i) {
        HDITEM item;
        // The format is read first so that the owner-draw bit joins the alignment bits instead of
        // replacing them.
        item.mask = HDI_FORMAT;
        if (!m_Header.GetItem(i, &item)) continue;
        item.fmt |= HDF_OWNERDRAW;
        m_Header.SetItem(i, &item);
    }
    SetHeaderTextColor(0xFFFFFF);
    SetHeaderBkColor(0x808080);
}

void CColorListCtrl::SetHeaderGradient(COLORREF top, COLORREF bottom) {
    m_Header.SetGradient(top, bottom);
    SendMessage(LVM_SETOUTLINECOLOR, 0, 0);
}

void CColorListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
    const auto* cd = reinterpret_cast<const NMLVCUSTOMDRAW*>(header);
    const DWORD stage = cd->nmcd.dwDrawStage;
    *result = stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
}
