/*
 * Pops up a cell's text when it is wider than the cell, and gives mouse and key input back to the
 * windows beneath. Create records the grid, which Show needs for coordinates and the fallback
 * font. Show measures the text, stores what OnPaint draws and captures the mouse. OnMouseMove and
 * PreTranslateMessage hide the tip on a move out of m_rectHover, a click or a key, then post the
 * event on, with the grid standing in wherever the tip itself would be the target.
 */
#include "controls/TitleTip.h"

#include "platform/base/Time.h"

namespace {

void RegisterTitleTipClass() {
    WNDCLASS wc;
    // Lets the system keep the pixels under the tip, so that hiding it need not repaint the
    // windows below.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &::platform::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Win32 takes a system colour as its index plus one here, so that index 0 is not mistaken for
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_INFOBK + 1));
    wc.lpszClassName = TITLETIP_CLASSNAME;
    AfxRegisterClass(&wc);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() : m_dwDblClickMsecs(GetDoubleClickTime()) { RegisterTitleTipClass(); }

CTitleTip::~CTitleTip() { DestroyWindow(); }

BOOL CTitleTip::Create(CWnd* parent) {
    if (m_hWnd && IsWindow(m_hWnd)) return TRUE;
    m_pParentWnd = parent;
    // The window gets no parent or owner; m_pParentWnd is only a pointer for coordinates and
    // forwarding.
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW, TITLETIP_CLASSNAME, "", WS_POPUP | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
    return m_bCreated;
}

BOOL CTitleTip::DestroyWindow() {
    m_bCreated = FALSE;
    return CWnd::DestroyWindow();
}

void CTitleTip::Show(CRect rectTitle, const std::string& text, int xOffset, const RECT* hover, const LOGFONT* font,
                     COLORREF textColor, COLORREF backColor) {
    if (!m_hWnd && !Create(m_pParentWnd)) return;
    if (rectTitle.IsRectEmpty() || IsWindowVisible()) return;
    if (!m_pParentWnd) return;

    m_rectHover = hover ? CRect(*hover) : rectTitle;
    // PtInRect leaves out the right and bottom edges, so one pixel more on each makes them count.
    ++m_rectHover.right;
    ++m_rectHover.bottom;
    m_pParentWnd->ClientToScreen(&m_rectHover);
    ScreenToClient(&m_rectHover);

    // GetFocus is null while none of this thread's windows has the focus; no tip appears then.
    if (!GetFocus()) return;

    m_rectTitle = CRect(-xOffset - 1, -1, rectTitle.Width() - xOffset, rectTitle.Height() + 1);
    m_pParentWnd->ClientToScreen(&rectTitle);

    const std::string shown = " " + text + " ";
    m_font.DeleteObject();
    // Dropped with m_font, whose handle it may hold. It is then set to the new m_font or to the
    // grid's font, which the tip does not own.
    m_hFont = nullptr;
    if (font && m_font.CreateFontIndirect(font)) m_hFont = m_font;
    else if (CFont* gridFont = m_pParentWnd->GetFont()) m_hFont = *gridFont;
    CClientDC dc(this);
    HGDIOBJ oldFont = m_hFont ? dc.SelectObject(m_hFont) : nullptr;
    const CSize size = dc.GetTextExtent(shown);
    if (oldFont) dc.SelectObject(oldFont);

    CRect display(rectTitle.left + xOffset, rectTitle.top, rectTitle.left + size.cx + 2 * xOffset, rectTitle.bottom);
    // Say the cell spans 100 to 180 with an offset of 4, so the limit is 176. Text 60 wide ends at
    // 168 and fits; text 90 wide ends at 198 and gets a tip from 104 to 198.
    if (display.right <= rectTitle.right - xOffset) return;  // the text fits: no tip
    m_strShown = shown;
    m_crShownText = textColor;
    m_crShownBack = backColor;
    // Shown without activation, so the focus stays where it was.
    SetWindowPos(&wndTop, display.left, display.top, display.Width(), display.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
    UpdateWindow();
    // With the capture, mouse moves outside the tip still reach OnMouseMove.
    SetCapture();
}

void CTitleTip::OnPaint() {
    CPaintDC dc(this);
    // CLR_DEFAULT leaves the background that the class brush has painted.
    if (m_crShownBack != CLR_DEFAULT) {
        CBrush brush(m_crShownBack);
        CBrush* old = dc.SelectObject(&brush);
        CRect clip;
        dc.GetClipBox(&clip);
        dc.PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
        dc.SelectObject(old);
    }
    if (m_hFont) dc.SelectObject(m_hFont);
    if (m_crShownText != CLR_DEFAULT) dc.SetTextColor(m_crShownText);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, m_strShown);
}

void CTitleTip::Hide() {
    if (!m_hWnd || !IsWindow(m_hWnd)) return;
    // Releases only the tip's own capture, never one that another window has taken.
    if (GetCapture() == this) ReleaseCapture();
    ShowWindow(SW_HIDE);
}

CWnd* CTitleTip::TargetAt(CPoint screen) const {
    CWnd* target = WindowFromPoint(screen);
    if (target == this) target = m_pParentWnd;
    return target;
}

void CTitleTip::OnMouseMove(UINT flags, CPoint point) {
    if (m_rectHover.PtInRect(point)) return;
    // Hidden first, so that WindowFromPoint can find the window the tip was covering.
    Hide();
    ClientToScreen(&point);
    CWnd* target = TargetAt(point);
    if (!target) return;
    // The target decides which message it gets: client hits take client coordinates, while other
    // hits take screen coordinates and carry the hit code in wParam.
    const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    if (hit == HTCLIENT) {
        target->ScreenToClient(&point);
        target->PostMessage(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
    } else {
        target->PostMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(point.x, point.y));
    }
}

BOOL CTitleTip::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide();
        if (m_pParentWnd) m_pParentWnd->PostMessage(msg->message, msg->wParam, msg->lParam);
        // TRUE ends the handling here, so the key is acted on only by the grid.
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        bool doubleClick = false;
        if (msg->message == WM_LBUTTONDOWN) {
            const DWORD now = ::platform::GetTickCount();
            // The tip's class lacks CS_DBLCLKS and gets no double-click messages, so they are
            // timed here: clicks at 1000 and 1300 ms count when the limit is 500. Unsigned
            // subtraction stays right when the tick count wraps.
            doubleClick = now - m_dwLastLButtonDown <= m_dwDblClickMsecs;
            m_dwLastLButtonDown = now;
        }
        CPoint point(msg->lParam);
        ClientToScreen(&point);
        // Point is converted to screen coordinates before this, and the window lookup comes after,
        // when the tip no longer covers the target.
        Hide();
        CWnd* target = WindowFromPoint(point);
        if (!target) return CWnd::PreTranslateMessage(msg);
        if (target == this) target = m_pParentWnd;
        if (!target) return TRUE;
        const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        UINT message = msg->message;
        WPARAM wParam = msg->wParam;
        if (hit == HTCLIENT) {
            target->ScreenToClient(&point);
        } else {
            message = message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
                      : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                  : WM_NCMBUTTONDOWN;
            wParam = static_cast<WPARAM>(hit);
        }
        target->PostMessage(doubleClick ? WM_LBUTTONDBLCLK : message, wParam, MAKELPARAM(point.x, point.y));
        return TRUE;
    }
    default:
        // Once the focus has left this thread's windows, the next message of another kind takes
        // the tip down.
        if (!GetFocus()) {
            Hide();
            return TRUE;
        }
        return CWnd::PreTranslateMessage(msg);
    }
}
