/*
 * Draws a slider from a channel and a thumb bitmap and turns mouse and keyboard input into a
 * position within a range. Input handlers go through SetPos, which clamps and invalidates, and
 * OnPaint later redraws from the stored position. PosToPixel and PixelToPos hold the shared
 * geometry, so drawing and hit testing agree. A drag lives in m_dragging: OnLButtonDown sets it,
 * and button-up, loss of capture or disabling clears it before the final message is posted.
 * Position changes made by calling SetPos or SetRange directly are not reported to the parent.
 */
#include "platform/gui/controls/BitmapSlider.h"

#include <algorithm>

#include "platform/gui/core/AfxGdi.h"
#include "platform/gui/core/Bitmap.h"

namespace platform {

BEGIN_MESSAGE_MAP(CBitmapSlider, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CBitmapSlider::~CBitmapSlider() {
    // Each Picture owns its bitmap handles, so they are deleted here.
    Free(m_channel);
    Free(m_thumb);
}

BOOL CBitmapSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "", style, rect, parent, id);
}

void CBitmapSlider::Free(Picture& p) {
    if (p.normal) DeleteObject(p.normal);
    if (p.active) DeleteObject(p.active);
    // Resetting the handles lets Load and the destructor call Free again without deleting a bitmap
    // twice.
    p = Picture{};
}

BOOL CBitmapSlider::Load(Picture& p, UINT id, UINT activeId, BOOL transparent, COLORREF key) {
    // The old picture goes first, so a failed load leaves the slider with no picture instead of
    // the previous one.
    Free(p);
    p.normal = LoadBitmap(nullptr, MAKEINTRESOURCE(id));
    p.active = activeId ? LoadBitmap(nullptr, MAKEINTRESOURCE(activeId)) : nullptr;
    BITMAP bm;
    if (!p.normal || !GetObject(p.normal, sizeof bm, &bm)) {
        Free(p);
        return FALSE;
    }
    p.width = bm.bmWidth;
    p.height = bm.bmHeight;
    p.transparent = transparent != 0;
    p.key = key;
    // The key must be resolved before drawing, because Draw compares pixels with a real colour. If
    // the pixel cannot be read, the key becomes 0, which is black.
    if (p.transparent && key == CLR_DEFAULT) {
        const Image* image = BitmapImage(p.normal);
        p.key = image && image->width > 0 && image->height > 0 ? ColorrefFromPixel(image->At(0, 0)) : 0;
    }
    // A missing active twin gives FALSE, yet the normal bitmap stays loaded and painting falls
    // back to it.
    return activeId == 0 || p.active ? TRUE : FALSE;
}

BOOL CBitmapSlider::SetBitmapChannel(UINT id, UINT activeId, BOOL transparent, COLORREF transparentColor) {
    const BOOL ok = Load(m_channel, id, activeId, transparent, transparentColor);
    if (m_hWnd) Invalidate();
    return ok;
}

BOOL CBitmapSlider::SetBitmapThumb(UINT id, UINT activeId, BOOL transparent, COLORREF transparentColor) {
    const BOOL ok = Load(m_thumb, id, activeId, transparent, transparentColor);
    if (m_hWnd) Invalidate();
    return ok;
}

void CBitmapSlider::SetRange(int min, int max, BOOL redraw) {
    m_min = min;
    // An inverted range collapses onto min: SetRange(10, 5) gives 10..10. This matters when the
    // ends are set one at a time: from 0..100, SetRangeMin(200) already moves the maximum to 200.
    m_max = std::max(min, max);
    m_pos = std::clamp(m_pos, m_min, m_max);
    if (redraw && m_hWnd) Invalidate();
}

void CBitmapSlider::SetPos(int pos) {
    const int next = std::clamp(pos, m_min, m_max);
    // An unchanged position causes no repaint, which keeps small mouse moves within one step
    // cheap.
    if (next == m_pos) return;
    m_pos = next;
    if (m_hWnd) Invalidate(FALSE);
}

void CBitmapSlider::DrawFocusRect(BOOL draw, BOOL redraw) {
    m_focusRect = draw != 0;
    if (redraw && m_hWnd) Invalidate();
}

BOOL CBitmapSlider::Enable(BOOL enable) {
    // The drag ends before the window is disabled, so the parent still gets its closing message.
    // With m_dragging cleared, a later button-up or capture change posts nothing more.
    if (!enable && m_dragging) Finish();
    return EnableWindow(enable);
}

// With a client width of 200, a thumb of 20 and a range of 0..100, the span is 180, so position 25
// gives 10 + 25 * 180 / 100 = 55.
int CBitmapSlider::PosToPixel(int pos) const {
    RECT client{};
    if (m_hWnd) ::platform::GetClientRect(m_hWnd, &client);
    const int half = m_thumb.width / 2;
    const int span = std::max(0, static_cast<int>(client.right) - m_thumb.width);
    // An empty range puts the thumb at the left end and avoids a division by zero below.
    if (m_max <= m_min) return half;
    // The product is formed in 64 bits, since a large range times the span could overflow an int.
    const long long offset = static_cast<long long>(std::clamp(pos, m_min, m_max) - m_min) * span / (m_max - m_min);
    return half + static_cast<int>(offset);
}

// Inverse of PosToPixel, rounding to the nearest position by adding half the span. With the same
// sizes, x = 55 gives (45 * 100 + 90) / 180 = 25. Points beyond the ends are clamped, as happens
// when the mouse leaves the window during a drag.
int CBitmapSlider::PixelToPos(int x) const {
    RECT client{};
    if (m_hWnd) ::platform::GetClientRect(m_hWnd, &client);
    const int span = static_cast<int>(client.right) - m_thumb.width;
    if (span <= 0 || m_max <= m_min) return m_min;
    const long long offset = std::clamp(x - m_thumb.width / 2, 0, span);
    return m_min + static_cast<int>((offset * (m_max - m_min) + span / 2) / span);
}

// Copies part of a bitmap; with a transparent picture, pixels of its key
// colour leave the destination as it is.
void CBitmapSlider::Draw(HDC hdc, const Picture& p, HBITMAP bitmap, int x, int y, int srcX, int width) const {
    // OnPaint relies on this check: a missing bitmap or a channel part of zero or negative width
    // is skipped.
    if (!bitmap || width <= 0) return;
    HDC mem = ::platform::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::platform::SelectObject(mem, bitmap);
    if (!p.transparent) {
        ::platform::BitBlt(hdc, x, y, width, p.height, mem, srcX, 0, SRCCOPY);
    } else {
        HBITMAP mask = ::platform::CreateBitmap(width, p.height, 1, 1, nullptr);
        HDC maskDc = ::platform::CreateCompatibleDC(hdc);
        HGDIOBJ oldMask = ::platform::SelectObject(maskDc, mask);
        // When a colour bitmap is copied to a monochrome one, GDI turns pixels of the source's
        // background colour into 1 and others into 0. Setting the key as that colour therefore
        // builds the mask.
        const COLORREF oldBk = ::platform::SetBkColor(mem, p.key);
        ::platform::BitBlt(maskDc, 0, 0, width, p.height, mem, srcX, 0, SRCCOPY);
        ::platform::SetBkColor(mem, oldBk);
        ::platform::SelectObject(maskDc, oldMask);
        ::platform::DeleteDC(maskDc);
        // Mask 1 (the key colour): keep the screen; 0: copy the bitmap.
        ::platform::MaskBlt(hdc, x, y, width, p.height, mem, srcX, 0, mask, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY));
        ::platform::DeleteObject(mask);
    }
    ::platform::SelectObject(mem, old);
    ::platform::DeleteDC(mem);
}

// Claims the erase as done to avoid flicker; OnPaint fills the background where it is needed.
BOOL CBitmapSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CBitmapSlider::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::platform::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::platform::GetClientRect(m_hWnd, &client);
    if (m_channel.transparent || m_thumb.transparent || !m_channel.normal) {
        // What lies under a transparent slider is the parent's background.
        HWND parent = GetAncestorParent(m_hWnd);
        HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(::platform::SendMessage(
                                    parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd)))
                              : nullptr;
        ::platform::FillRect(hdc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    }
    // The active and normal channel parts meet at the thumb's centre, so the thumb, drawn last,
    // covers the seam.
    const int centre = PosToPixel(m_pos);
    const int channelY = (client.bottom - m_channel.height) / 2;
    const bool enabled = IsWindowEnabled();
    if (m_channel.active && enabled) {
        Draw(hdc, m_channel, m_channel.active, 0, channelY, 0, std::min(centre, m_channel.width));
        Draw(hdc, m_channel, m_channel.normal, centre, channelY, centre, m_channel.width - centre);
    } else {
        Draw(hdc, m_channel, m_channel.normal, 0, channelY, 0, m_channel.width);
    }
    HBITMAP thumb = m_dragging && m_thumb.active ? m_thumb.active : m_thumb.normal;
    Draw(hdc, m_thumb, thumb, centre - m_thumb.width / 2, (client.bottom - m_thumb.height) / 2, 0, m_thumb.width);
    if (m_focusRect && ::platform::GetFocus() == m_hWnd) ::platform::DrawFocusRect(hdc, &client);
    ::platform::EndPaint(m_hWnd, &ps);
}

void CBitmapSlider::Post(UINT message) const {
    // The message is queued, so it carries the position at the time of posting, and the parent may
    // handle it after a further move.
    HWND parent = GetAncestorParent(m_hWnd);
    if (parent)
        ::platform::PostMessage(parent, message, static_cast<WPARAM>(::platform::GetDlgCtrlID(m_hWnd)), m_pos);
}

void CBitmapSlider::Track(int x, bool notify) {
    const int old = m_pos;
    SetPos(PixelToPos(x));
    // A press sets notify, so the parent hears of it even if the position stays the same; moves
    // report changes only.
    if (notify || m_pos != old) Post(WM_BITMAPSLIDER_MOVING);
}

void CBitmapSlider::Finish() {
    // Ends a drag without a final mouse point, keeping the last tracked position.
    m_dragging = false;
    Invalidate(FALSE);
    Post(WM_BITMAPSLIDER_MOVED);
}

void CBitmapSlider::OnLButtonDown(UINT, CPoint point) {
    if (!IsWindowEnabled()) return;
    if (::platform::GetFocus() != m_hWnd) ::platform::SetFocus(m_hWnd);
    m_dragging = true;
    ::platform::SetCapture(m_hWnd);
    Track(point.x, true);
    Invalidate(FALSE);
}

void CBitmapSlider::OnMouseMove(UINT, CPoint point) {
    if (m_dragging && ::platform::GetCapture() == m_hWnd) Track(point.x, false);
}

void CBitmapSlider::OnLButtonUp(UINT, CPoint point) {
    if (!m_dragging) return;
    // SetPos is used instead of Track, so the release posts the final message without another
    // moving message before it.
    SetPos(PixelToPos(point.x));
    m_dragging = false;   // so that the capture change below does not finish it again
    ::platform::ReleaseCapture();
    Invalidate(FALSE);
    Post(WM_BITMAPSLIDER_MOVED);
}

void CBitmapSlider::OnCaptureChanged(CWnd*) {
    // A capture change that leaves this window as the owner does not end the drag.
    if (m_dragging && ::platform::GetCapture() != m_hWnd) Finish();
}

void CBitmapSlider::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Keys are ignored during a drag so that they do not compete with the mouse for the position.
    if (!IsWindowEnabled() || m_dragging) return;
    int target = m_pos;
    switch (ch) {
    case VK_LEFT: case VK_DOWN: target = m_pos - 1; break;
    case VK_RIGHT: case VK_UP: target = m_pos + 1; break;
    case VK_PRIOR: target = m_pos - m_page; break;
    case VK_NEXT: target = m_pos + m_page; break;
    case VK_HOME: target = m_min; break;
    case VK_END: target = m_max; break;
    default: CWnd::OnKeyDown(ch, repeat, flags); return;
    }
    const int old = m_pos;
    SetPos(target);
    // SetPos clamps the target, so a key pressed at the end of the range changes nothing and posts
    // nothing. From 95 with a page of 10 and a maximum of 100, VK_NEXT stops at 100 and posts
    // once.
    if (m_pos != old) Post(WM_BITMAPSLIDER_MOVED);
}

// Without this, a dialog would use the arrow keys to move the focus between controls.
UINT CBitmapSlider::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CBitmapSlider::OnSetFocus(CWnd*) {
    if (m_focusRect) Invalidate(FALSE);
}

void CBitmapSlider::OnKillFocus(CWnd*) {
    if (m_focusRect) Invalidate(FALSE);
}

}  // namespace platform
