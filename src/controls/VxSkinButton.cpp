/*
 * Paints a button from one frame of a bitmap strip and keeps the check state itself.
 * PreSubclassWindow works out the kind of button, SetSkin loads the strip and fits the window to
 * one frame, and DrawItem picks the frame from the current state. The mouse handlers maintain
 * m_bHover and m_bTracking, which choose between the hover look and following the cursor during a
 * press. A click or the space key goes through ToggleOrSet to BM_SETCHECK, and a radio button that
 * becomes checked posts an uncheck to the others in its group.
 */
#include "controls/VxSkinButton.h"

#include <algorithm>
#include <set>
#include <string>

#include "controls/SkinBitmap.h"

namespace {

struct SkinFile {
    UINT id;
    const char* file;
};
constexpr SkinFile kSkinFiles[] = {
    {149, "Stop.bmp"},  {151, "Exit.bmp"},    {152, "Pause.bmp"}, {153, "Play.bmp"},
    {154, "Save.bmp"},  {155, "Min.bmp"},     {159, "Next.bmp"},  {160, "Back.bmp"},
    {161, "ToolBox.bmp"}, {162, "Open.bmp"},  {189, "Delete.bmp"}, {1005, "Snapshot.bmp"},
};

// Gives null for an id outside the table, and SetSkin passes that on to LoadSkinBitmap as it is.
const char* SkinFileOf(UINT id) {
    for (const SkinFile& f : kSkinFiles)
        if (f.id == id) return f.file;
    return nullptr;
}

}  // namespace

// An owner-drawn button has no check state of its own in the system control, so BM_SETCHECK and
// BM_GETCHECK are answered here from m_bChecked.
BEGIN_MESSAGE_MAP(CVxSkinButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(WM_SKINBUTTON_UNCHECK, OnUncheck)
END_MESSAGE_MAP()

CVxSkinButton::CVxSkinButton() : m_crText(GetSysColor(COLOR_BTNTEXT)) {}

CVxSkinButton::~CVxSkinButton() {
    if (m_hRegion) DeleteObject(m_hRegion);
}

void CVxSkinButton::PreSubclassWindow() {
    // The style is read before BS_OWNERDRAW goes in. That value is 0x0B, and 0x0B & 3 is 3, so a
    // later reading would turn each button into a check box. An automatic radio button has type 9:
    // 9 & 3 is 1, so it falls through to the second test.
    const DWORD style = GetStyle();
    if ((style & 3) == 3) m_nCheckKind = 2;
    else if ((style & 9) == 9) m_nCheckKind = 4;
    else m_nCheckKind = 0;
    CButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW);
}

void CVxSkinButton::SetSkin(UINT bitmapId, short mode, short border, short margin, BOOL mask) {
    m_bmpSkin.DeleteObject();
    if (HBITMAP bitmap = LoadSkinBitmap(bitmapId, SkinFileOf(bitmapId))) m_bmpSkin.Attach(bitmap);
    m_nDrawMode = static_cast<short>(std::clamp<int>(mode, 0, 2));
    m_nBorder = border;
    m_nMargin = std::max<short>(margin, 0);
    m_bMask = mask;
    BITMAP bm;
    if (!m_bmpSkin.GetSafeHandle() || !m_bmpSkin.GetBitmap(&bm)) bm = BITMAP{};
    // The mask is a fifth frame: a strip 400 pixels wide gives frames of 80 with it and 100
    // without. With no bitmap the frame is 0 by 0, and an existing window is shrunk to that.
    m_sizeFrame = CSize(bm.bmWidth / (mask ? 5 : 4), bm.bmHeight);
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, m_sizeFrame.cx, m_sizeFrame.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CVxSkinButton::GetFrameSize(int* width, int* height) const {
    BITMAP bm;
    if (!m_bmpSkin.GetSafeHandle() || !m_bmpSkin.GetBitmap(&bm)) bm = BITMAP{};
    if (width) *width = bm.bmWidth / 4;
    if (height) *height = bm.bmHeight;
}

bool CVxSkinButton::CursorOverSelf() const {
    CPoint cursor;
    if (!GetCursorPos(&cursor)) return false;
    return WindowFromPoint(cursor) == this;
}

void CVxSkinButton::CopyFrame(CDC* dc, int index, int x, int y) {
    const int fw = m_sizeFrame.cx, fh = m_sizeFrame.cy;
    CDC strip;
    if (!strip.CreateCompatibleDC(dc)) return;
    CBitmap* oldStrip = strip.SelectObject(&m_bmpSkin);
    if (!m_bMask) {
        dc->BitBlt(x, y, fw, fh, &strip, index * fw, 0, SRCCOPY);
    } else {
        CDC work;
        CBitmap workBitmap;
        if (work.CreateCompatibleDC(dc) && workBitmap.CreateCompatibleBitmap(dc, x + fw, y + fh)) {
            CBitmap* oldWork = work.SelectObject(&workBitmap);
            work.BitBlt(x, y, fw, fh, dc, 0, 0, SRCCOPY);
            // XOR, AND, XOR puts the frame where the mask is black and keeps the background where
            // it is white. Take background 0x0F and frame 0x3C: the first XOR gives 0x33. Mask
            // 0x00 makes that 0, and the last XOR yields 0x3C, the frame. Mask 0xFF leaves 0x33,
            // and the last XOR yields 0x0F, the background. The three steps must stay in this
            // order.
            work.BitBlt(x, y, fw, fh, &strip, index * fw, 0, SRCINVERT);
            work.BitBlt(x, y, fw, fh, &strip, 4 * fw, 0, SRCAND);
            work.BitBlt(x, y, fw, fh, &strip, index * fw, 0, SRCINVERT);
            dc->BitBlt(x, y, fw, fh, &work, x, y, SRCCOPY);
            work.SelectObject(oldWork);
        }
    }
    strip.SelectObject(oldStrip);
}

void CVxSkinButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    // During a press the pushed state has to match the cursor position before anything is drawn.
    // If they differ, BM_SETSTATE corrects the state and makes the button draw again, so this pass
    // ends without painting the outdated look.
    if (m_bTracking && GetCapture() == this) {
        CPoint cursor;
        if (GetCursorPos(&cursor)) {
            const bool inside = WindowFromPoint(cursor) == this;
            const bool pushed = (GetState() & BST_PUSHED) != 0;
            if (inside && !pushed) {
                SendMessage(BM_SETSTATE, TRUE);
                return;
            }
            if (!inside && pushed) {
                SendMessage(BM_SETSTATE, FALSE);
                return;
            }
        }
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    std::string caption;
    GetWindowText(caption);
    dc->SetBkMode(TRANSPARENT);
    CRect item(dis->rcItem);
    CRect text(item.left + m_nMargin + 2, item.top, item.right - m_nMargin - 2, item.bottom);

    int frame = 0;
    UINT edge = EDGE_RAISED;
    // The order of the tests is the precedence: disabled wins over pressed or checked, and those
    // win over hover. A checked button under the mouse therefore shows frame 2.
    if (dis->itemState & ODS_DISABLED) {
        frame = 3;
    } else if ((dis->itemState & ODS_SELECTED) || m_bChecked) {
        frame = 2;
        // The caption moves with the pressed look, 2 pixels right and 1 down.
        text.OffsetRect(2, 1);
        edge = EDGE_SUNKEN;
    } else if (m_bHover) {
        frame = 1;
    }
    CopyFrame(dc, frame, item.left, item.top);
    if (m_nBorder) dc->DrawEdge(&item, edge, BF_RECT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (frame == 3) {
        // The disabled caption looks engraved: a light copy goes down first, then a grey one on
        // top, shifted one pixel up and left. The early return leaves out the focus rectangle and
        // the normal text.
        dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->DrawText(caption, &text, format);
        text.OffsetRect(-1, -1);
        dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc->DrawText(caption, &text, format);
        return;
    }
    if ((dis->itemState & ODS_FOCUS) && m_nMargin > 0) {
        CRect focus = item;
        focus.DeflateRect(m_nMargin, m_nMargin);
        dc->DrawFocusRect(&focus);
    }
    dc->SetTextColor(m_crText);
    dc->DrawText(caption, &text, format);
}

void CVxSkinButton::OnMouseMove(UINT flags, CPoint point) {
    if (m_bTracking && GetCapture() == this) {
        const bool inside = CursorOverSelf();
        const bool pushed = (GetState() & BST_PUSHED) != 0;
        // A state message is sent just when the cursor crosses the button's border, not on each
        // move.
        if (inside != pushed) {
            SendMessage(BM_SETSTATE, inside);
            Invalidate();
        }
    } else if (!m_bHover) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        if (TrackMouseEvent(&tme)) {
            m_bHover = true;
            Invalidate();
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CVxSkinButton::OnMouseLeave() {
    m_bHover = false;
    Invalidate();
}

void CVxSkinButton::OnLButtonDown(UINT flags, CPoint point) {
    if (m_bHover) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_CANCEL | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        // With the leave request cancelled no WM_MOUSELEAVE would clear the flag, so it is cleared
        // here. The first move after the press can then start hovering anew.
        if (TrackMouseEvent(&tme)) m_bHover = false;
    }
    CWnd::OnLButtonDown(flags, point);
    m_bTracking = true;
}

void CVxSkinButton::ToggleOrSet() {
    if (m_nCheckKind == 2) SendMessage(BM_SETCHECK, !m_bChecked);
    else if (m_nCheckKind == 4) SendMessage(BM_SETCHECK, TRUE);
}

void CVxSkinButton::OnLButtonUp(UINT flags, CPoint point) {
    if (m_nCheckKind != 0) {
        CPoint screen = point;
        ClientToScreen(&screen);
        // The check state changes before the base handler runs, because that handler notifies the
        // parent of the click and the parent may ask for the state. A release outside the button
        // changes nothing.
        if (WindowFromPoint(screen) == this) ToggleOrSet();
    }
    m_bTracking = false;
    CWnd::OnLButtonUp(flags, point);
}

void CVxSkinButton::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (m_nCheckKind != 0 && ch == VK_SPACE) ToggleOrSet();
    CWnd::OnKeyDown(ch, repeat, flags);
}

void CVxSkinButton::OnKillFocus(CWnd* newWnd) {
    // Losing the focus in the middle of a press ends it: without capture and tracking, later moves
    // no longer change the pushed state.
    if (GetCapture() == this) {
        ReleaseCapture();
        m_bTracking = false;
    }
    CWnd::OnKillFocus(newWnd);
}

LRESULT CVxSkinButton::OnSetCheck(WPARAM wParam, LPARAM) {
    m_bChecked = wParam != 0;
    // A push button cannot stay checked, whatever the message asks for.
    if (m_nCheckKind == 0) m_bChecked = false;
    if (m_nCheckKind == 4 && m_bChecked) {
        if (CWnd* parent = GetParent()) {
            // The walk stops when it comes back to this button, or at any
            // window seen before, so a group that never leads back ends too.
            std::set<HWND> seen{m_hWnd};
            // With A, B and C in a group and A being set, B and C are each posted an uncheck, then
            // the walk meets A, which is already in the set, and ends. OnUncheck clears the flag
            // without walking the group again.
            for (CWnd* other = parent->GetNextDlgGroupItem(this); other && seen.insert(other->m_hWnd).second;
                 other = parent->GetNextDlgGroupItem(other))
                other->PostMessage(WM_SKINBUTTON_UNCHECK);
        }
    }
    Invalidate();
    return 0;
}

LRESULT CVxSkinButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked ? 1 : 0; }

LRESULT CVxSkinButton::OnUncheck(WPARAM, LPARAM) {
    if (m_bChecked) {
        m_bChecked = false;
        Invalidate();
    }
    return 0;
}
