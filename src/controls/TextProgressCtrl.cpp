/*
 * Draws a progress bar whose split between filled and empty comes from one calculation,
 * FilledWidth, shared by SetPos and OnPaint. SetPos compares the new split with m_nBarWidth to
 * decide on a redraw, and OnSize resets that value. Text set through WM_SETTEXT is kept in
 * m_strText and takes the place of the percentage until it is empty again.
 */
#include "controls/TextProgressCtrl.h"

#include <algorithm>
#include <climits>

#include "controls/MemDC.h"
#include "platform/gui/controls/ControlSupport.h"

BEGIN_MESSAGE_MAP(CTextProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
END_MESSAGE_MAP()

double CTextProgressCtrl::Fraction() const {
    // An empty range fills nothing (it would divide by zero).
    if (m_nMax == m_nMin) return 0.0;
    // Converted before subtracting, so that extreme limits cannot overflow int. Position 50 in 0
    // to 200 gives 0.25.
    return (static_cast<double>(m_nPos) - m_nMin) / (static_cast<double>(m_nMax) - m_nMin);
}

int CTextProgressCtrl::FilledWidth(int width) const {
    // Positions outside the range are drawn as computed, kept inside int.
    const double filled = std::clamp(width * Fraction(), static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2));
    return static_cast<int>(filled);
}

int CTextProgressCtrl::SetPos(int pos) {
    // Without a window the new position is not stored.
    if (!m_hWnd || !IsWindow(m_hWnd)) return -1;
    const int old = m_nPos;
    m_nPos = pos;
    CRect client;
    GetClientRect(&client);
    const int width = FilledWidth(client.Width());
    // With a range of 0 to 1000 on 100 pixels, moving from 500 to 505 stays at 50 pixels and draws
    // nothing.
    if (width != m_nBarWidth) {
        m_nBarWidth = width;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return old;
}

void CTextProgressCtrl::OnPaint() {
    // Must exist even when nothing is drawn: it validates the area, and without that WM_PAINT
    // would keep coming.
    CPaintDC paint(this);
    if (m_nMin >= m_nMax) return;
    CRect client;
    GetClientRect(&client);
    // Declared after paint and so destroyed before it, which copies the buffer while the paint
    // context is still open.
    CMemDC dc(&paint);
    const int right = client.left + FilledWidth(client.Width());
    const CRect filled(client.left, client.top, right, client.bottom);
    const CRect empty(right, client.top, client.right, client.bottom);
    dc.FillSolidRect(&filled, m_crBarClr);
    dc.FillSolidRect(&empty, m_crBgClr);
    if (!m_bShowText) return;

    std::string text = m_strText;
    if (text.empty()) {
        // Clamped because converting a double outside int's range is undefined. The fraction is
        // cut off: 2 of 3 shows 66%.
        const double percent = std::clamp(Fraction() * 100.0, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        text = std::to_string(static_cast<int>(percent)) + "%";
    }
    if (CFont* font = GetFont()) dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    CRect whole = client;
    // The text is drawn twice at the same place, clipped first by the filled part and then by the
    // empty one, so that each pass has its own colour.
    CRgn clip;
    clip.CreateRectRgnIndirect(&filled);
    dc.SelectClipRgn(&clip);
    dc.SetTextColor(m_crBarTextClr);
    dc.DrawText(text, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Selecting a clip region copies it, so the same object can be reshaped and selected again.
    clip.SetRectRgn(empty.left, empty.top, empty.right, empty.bottom);
    dc.SelectClipRgn(&clip);
    dc.SetTextColor(m_crTextClr);
    whole = client;
    dc.DrawText(text, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectClipRgn(nullptr);
}

void CTextProgressCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // No position inside the range gives -1, so the next such SetPos redraws.
    m_nBarWidth = -1;
}

LRESULT CTextProgressCtrl::OnSetText(WPARAM, LPARAM lParam) {
    const LRESULT result = Default();
    const char* text = reinterpret_cast<const char*>(lParam);
    const std::string next = text ? text : "";
    // Setting the same text again causes no repaint; a null text counts as empty.
    if (next != m_strText || (!text && !m_strText.empty())) {
        m_strText = next;
        Invalidate();
    }
    return result;
}

LRESULT CTextProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam) {
    // Cut at a character boundary so the buffer never ends inside one.
    return ::platform::controls::CopyTextOut(m_strText, reinterpret_cast<char*>(lParam), static_cast<size_t>(wParam));
}
