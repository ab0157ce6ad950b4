/*
 * Gives a dialog a skin drawn from one bitmap and scaled to the size of the window. SetBitmap
 * stores the picture and its dimensions, each background erase has PaintSkin compose it for the
 * current client area, and a size change repaints it and cuts the window to rounded corners. Mouse
 * presses on the background move the window, and double clicks are passed to the main dialog.
 */
#include "controls/VxSkinDialog.h"

#include "controls/MainDlgLink.h"
#include "controls/SkinBitmap.h"

BEGIN_MESSAGE_MAP(CVxSkinDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CVxSkinDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

BOOL CVxSkinDialog::SetBitmap(UINT resourceId) {
    // The old bitmap has to go first, since Attach expects an object that holds no handle.
    m_bmpBackground.DeleteObject();
    if (HBITMAP bitmap = LoadSkinBitmap(resourceId, "bg.bmp")) m_bmpBackground.Attach(bitmap);
    BITMAP bm;
    if (m_bmpBackground.GetSafeHandle() && m_bmpBackground.GetBitmap(&bm)) {
        m_nBitmapWidth = bm.bmWidth;
        m_nBitmapHeight = bm.bmHeight;
    }
    if (m_hWnd) Invalidate(TRUE);
    return TRUE;
}

BOOL CVxSkinDialog::OnEraseBkgnd(CDC* dc) {
    // Until a skin is loaded the dialog keeps its ordinary background.
    if (!m_bmpBackground.GetSafeHandle()) return CWnd::OnEraseBkgnd(dc);
    PaintSkin(dc);
    return TRUE;
}

void CVxSkinDialog::PaintSkin(CDC* dc) {
    const int w = m_nBitmapWidth, h = m_nBitmapHeight;
    const int w2 = w / 2, h2 = h / 2;
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width(), ch = client.Height();

    // The parts are put together off screen and copied in one go, so the single pieces are not
    // seen being drawn.
    CDC source, picture;
    if (!source.CreateCompatibleDC(dc) || !picture.CreateCompatibleDC(dc)) return;
    CBitmap* oldSource = source.SelectObject(&m_bmpBackground);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(dc, cw, ch);
    CBitmap* oldPicture = picture.SelectObject(&canvas);

    // Corners 1:1; the right and bottom ones sit one pixel inside the edge.
    picture.BitBlt(0, 0, w2, h2, &source, 0, 0, SRCCOPY);
    // With a 200 by 100 bitmap and a 500 by 300 client area, this corner starts at x = 500 - 100 -
    // 1 = 399. The top edge below takes 200 / 10 = 20 columns from x = 100 and stretches them over
    // 500 - 200 = 300 pixels, from 100 to 399.
    picture.BitBlt(cw - w2 - 1, 0, w2, h2, &source, w2, 0, SRCCOPY);
    picture.BitBlt(0, ch - h2 - 1, w2, h2, &source, 0, h2, SRCCOPY);
    picture.BitBlt(cw - w2 - 1, ch - h2 - 1, w2, h2, &source, w2, h2, SRCCOPY);
    // Edges stretched from a thin strip at the middle of the bitmap.
    picture.StretchBlt(w2, ch - h2 - 1, cw - w, h2, &source, w2, h2, w / 10, h2, SRCCOPY);
    picture.StretchBlt(w2, 0, cw - w, h2, &source, w2, 0, w / 10, h2, SRCCOPY);
    picture.StretchBlt(0, h2, w2, ch - h, &source, 0, h2, w2, h / 10, SRCCOPY);
    picture.StretchBlt(cw - w2 - 1, h2, w2, ch - h, &source, w2, h2, w2, h / 10, SRCCOPY);

    dc->BitBlt(client.left, client.top, cw, ch, &picture, 0, 0, SRCCOPY);
    picture.SelectObject(oldPicture);
    source.SelectObject(oldSource);
}

void CVxSkinDialog::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // No region is set before a skin is loaded, so the rounded shape appears with the first size
    // change after SetBitmap.
    if (!m_bmpBackground.GetSafeHandle()) return;
    Invalidate(TRUE);
    CRect client;
    GetClientRect(&client);
    HRGN region = CreateRoundRectRgn(client.left, client.top, client.right, client.bottom, m_nCornerWidth, m_nCornerHeight);
    // The system owns the region once it is set, so it must not be deleted or used here
    // afterwards.
    SetWindowRgn(region, TRUE);
}

void CVxSkinDialog::OnLButtonDown(UINT flags, CPoint point) {
    // A press reported on the caption makes Windows start its own move loop. It is posted, so this
    // handler finishes before that loop begins.
    if (m_bMovable) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CWnd::OnLButtonDown(flags, point);
}

void CVxSkinDialog::OnLButtonDblClk(UINT flags, CPoint point) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Both limits must hold: 1280 by 1024 passes, while 1024 by 768 fails on the width and 1280 by
    // 720 on the height.
    if (width <= 1024 || height < 768) return;
    if (CMainDlgLink* main = GetMainDlg()) {
        if (main->GetViewSizeMode() != 0) main->OnViewSizeLarge();
        else main->OnViewSizeSmall();
    }
    CWnd::OnLButtonDblClk(flags, point);
}
