/*
 * Draws a static control, text or bitmap, over whatever its parent painted beneath it. The first
 * erase copies those pixels into m_bmpBack, and later erases put them back before the text or the
 * masked bitmap goes on top. Without a bitmap the standard static paints the text, using the
 * colour and the empty brush that CtlColor hands it.
 */
#include "controls/TransStatic.h"

namespace {

// COLORREF holds blue, green and red from high to low byte, so 0x0000FF is full red.
constexpr COLORREF kTransparentRed = 0x0000FF;
// Where the mask is 1 the screen stays, elsewhere the source is copied.
constexpr DWORD kKeepScreenWhereMasked = 0xCCAA0020;

}  // namespace

BEGIN_MESSAGE_MAP(CTransStatic, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CTransStatic::CaptureParentBackground() {
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    CDC* parentDC = parent->GetDC();
    if (!parentDC) return;
    CDC mem;
    if (mem.CreateCompatibleDC(parentDC) && m_bmpBack.CreateCompatibleBitmap(parentDC, r.Width(), r.Height())) {
        CBitmap* old = mem.SelectObject(&m_bmpBack);
        mem.BitBlt(0, 0, r.Width(), r.Height(), parentDC, r.left, r.top, SRCCOPY);
        mem.SelectObject(old);
    }
    parent->ReleaseDC(parentDC);
}

BOOL CTransStatic::OnEraseBkgnd(CDC* dc) {
    if (!m_bmpBack.GetSafeHandle()) {
        // Nothing is drawn on this erase, so the parent's pixels are still on the screen to be
        // copied. If no bitmap could be made, the handle stays null and the next erase tries
        // again.
        CaptureParentBackground();
        return TRUE;
    }
    CRect client;
    GetClientRect(&client);
    CDC mem;
    if (mem.CreateCompatibleDC(dc)) {
        CBitmap* old = mem.SelectObject(&m_bmpBack);
        dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    return TRUE;
}

HBRUSH CTransStatic::CtlColor(CDC* dc, UINT) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crText);
    // The empty brush keeps the static from filling its rectangle over the restored background.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

LRESULT CTransStatic::OnSetText(WPARAM, LPARAM) {
    // The new text has to be stored before the redraw. The erase then wipes the old letters, which
    // transparent text would leave showing.
    const LRESULT result = Default();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return result;
}

void CTransStatic::OnPaint() {
    HBITMAP bitmap = GetBitmap();
    if (!bitmap) {
        // The default handler calls BeginPaint itself, so no CPaintDC may be made before it: that
        // would validate the area and leave nothing to draw.
        Default();
        return;
    }
    CPaintDC dc(this);
    PaintMaskedBitmap(&dc, bitmap);
}

void CTransStatic::PaintMaskedBitmap(CDC* dc, HBITMAP bitmap) {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();

    CDC imageDC, bitmapDC, maskDC;
    CBitmap image, mask;
    if (!imageDC.CreateCompatibleDC(dc) || !bitmapDC.CreateCompatibleDC(dc) || !maskDC.CreateCompatibleDC(dc)) return;
    if (!image.CreateCompatibleBitmap(dc, w, h) || !mask.CreateBitmap(w, h, 1, 1, nullptr)) return;

    // The image: red everywhere, the static's bitmap at the top left.
    CBitmap* oldImage = imageDC.SelectObject(&image);
    imageDC.FillSolidRect(0, 0, w, h, kTransparentRed);
    HGDIOBJ oldBitmap = bitmapDC.SelectObject(bitmap);
    BITMAP bm;
    ::platform::GetObject(bitmap, sizeof bm, &bm);
    imageDC.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &bitmapDC, 0, 0, SRCCOPY);
    bitmapDC.SelectObject(oldBitmap);

    // The mask: 1 where the image is red.
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    // A copy from colour to monochrome gives 1 where a pixel equals the source's background colour
    // exactly, so (254, 0, 0) still counts as picture. A 32 by 32 bitmap in a 100 by 40 control
    // leaves the rest red, hence 1.
    imageDC.SetBkColor(kTransparentRed);
    maskDC.BitBlt(0, 0, w, h, &imageDC, 0, 0, SRCCOPY);
    maskDC.SelectObject(oldMask);

    dc->MaskBlt(0, 0, w, h, &imageDC, 0, 0, mask, 0, 0, kKeepScreenWhereMasked);
    imageDC.SelectObject(oldImage);
}
