/*
 * Shows labels, frames, etched lines, bitmaps, icons and owner-drawn statics, with the type bits
 * of the window style choosing which. Creation may turn an ordinal caption into an image, and the
 * STM_ messages swap images later; both fill the handles in StaticState that Paint reads. Paint
 * hands owner-drawn types to the parent, draws shapes directly, and fills the background first for
 * images and text. Font and image handles are stored as given and not deleted here, and the image
 * setters answer the handle they replace.
 */
#include "platform/gui/controls/Static.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

struct StaticState {
    HFONT font = nullptr;
    HGDIOBJ bitmap = nullptr;
    HICON icon = nullptr;
};

DWORD Type(DWORD style) { return style & SS_TYPEMASK; }

// A template's ordinal text ("#133") names the image resource of an image static.
void LoadTemplateImage(HWND hwnd, StaticState* s, const char* text, DWORD style) {
    if (!text || text[0] != '#') return;
    // Parses the digits after the '#' as decimal, so "#133" gives 133; text without digits there
    // gives 0.
    const uintptr_t id = std::strtoul(text + 1, nullptr, 10);
    if (Type(style) == SS_BITMAP) s->bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(id));
    else if (Type(style) == SS_ICON) s->icon = LoadIcon(nullptr, MAKEINTRESOURCE(id));
    SetWindowText(hwnd, "");
}

// Makes the control exactly as large as its bitmap. SS_CENTERIMAGE and SS_REALSIZECONTROL keep the
// existing size, as does a missing bitmap or one GetObject cannot describe.
void SizeToBitmap(HWND hwnd, StaticState* s, DWORD style) {
    BITMAP bm;
    if (!s->bitmap || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) || !GetObject(s->bitmap, sizeof bm, &bm)) return;
    // SWP_NOMOVE makes the zero coordinates ignored, so the top left corner stays put and the
    // right and bottom edges move.
    SetWindowPos(hwnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintBitmap(HDC hdc, HGDIOBJ bitmap, const RECT& client, DWORD style) {
    BITMAP bm;
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return;
    int x = 0, y = 0;
    if (style & SS_CENTERIMAGE) {
        // A bitmap 60 wide in a client 100 wide starts at 20. One 140 wide starts at -20, so it is
        // cropped equally on both sides.
        x = (client.right - bm.bmWidth) / 2;
        y = (client.bottom - bm.bmHeight) / 2;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before that is deleted: it outlives this call, and a
    // bitmap can be selected into only one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// An icon static shows the icon's image nearest to its own size.
void PaintIcon(HDC hdc, HICON icon, const RECT& client, DWORD style) {
    // The shorter side decides, so a square image fits whatever the control's proportions.
    const int side = std::min(client.right - client.left, client.bottom - client.top);
    Image image;
    std::vector<uint8_t> alpha;
    // Loaded for its width and height, which the centring needs; the drawing itself is done by
    // DrawIconSized with the same side. If no image can be had, nothing is drawn.
    if (!LoadIconImage(icon, side, &image, &alpha)) return;
    int x = 0, y = 0;
    if (style & SS_CENTERIMAGE) {
        x = (client.right - image.width) / 2;
        y = (client.bottom - image.height) / 2;
    }
    DrawIconSized(hdc, x, y, icon, side);
}

// The rectangle is passed by value, so the etched line cases can trim it without changing the
// caller's copy.
void PaintFrame(HDC hdc, RECT r, DWORD type) {
    switch (type) {
    case SS_BLACKRECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_BLACKFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    // Limits the line to a strip two pixels high at the top of the control, whatever its height.
    case SS_ETCHEDHORZ: r.bottom = r.top + 2; DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: r.right = r.left + 2; DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT); break;
    default: break;
    }
}

// Turns style bits into DrawText flags: the type sets alignment and wrapping, then the modifiers
// adjust them. SS_CENTER with SS_CENTERIMAGE, for example, ends as DT_CENTER | DT_SINGLELINE |
// DT_VCENTER.
UINT TextFormat(DWORD style) {
    UINT format = 0;
    switch (Type(style)) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_SINGLELINE; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DrawText honours DT_VCENTER only for single-line text, so word wrapping has to go.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    // Wrapping is dropped here too, giving one line that is cut with dots at its end. DT_VCENTER
    // from the step above survives, so the two styles combine.
    if (style & SS_ENDELLIPSIS) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
    return format;
}

void Paint(HWND hwnd, StaticState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD type = Type(style);
    if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = client;
        // The structure lives on this stack frame and its DC is valid only until EndPaint, so the
        // parent has to draw during this synchronous call. No background is filled beforehand.
        if (HWND parent = GetAncestorParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else if ((type >= SS_BLACKRECT && type <= SS_WHITEFRAME) || (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME)) {
        // Shape types get no background fill, so an outline leaves its interior as it was.
        PaintFrame(hdc, client, type);
    } else {
        FillControlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, client);
        if (type == SS_BITMAP) {
            PaintBitmap(hdc, s->bitmap, client, style);
        } else if (type == SS_ICON) {
            PaintIcon(hdc, s->icon, client, style);
        } else {
            RECT text = client;
            DrawControlText(hdc, s->font, GetWindowTextString(hwnd), &text, TextFormat(style), IsWindowEnabled(hwnd));
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT StaticMessage(HWND hwnd, StaticState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        LoadTemplateImage(hwnd, s, cs ? cs->lpszName : nullptr, style);
        // Must follow LoadTemplateImage, which may supply the bitmap whose size is needed here.
        SizeToBitmap(hwnd, s, style);
        return 0;
    }
    case WM_NCHITTEST:
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY) NotifyCommand(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) NotifyCommand(hwnd, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (style & SS_NOTIFY) NotifyCommand(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        // Paint passes the enabled state on to the text drawing and the owner-draw item, so a
        // change of state needs a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's redraw flag; without it the new font shows at the
        // next repaint.
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        // The default handling stores the text first, since Paint reads it back from the window.
        const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case STM_SETIMAGE: {
        LRESULT old;
        if (wParam == IMAGE_BITMAP) {
            old = reinterpret_cast<LRESULT>(s->bitmap);
            s->bitmap = reinterpret_cast<HGDIOBJ>(lParam);
            // Removing the bitmap by passing null leaves the control at its current size.
            SizeToBitmap(hwnd, s, style);
        } else {
            // Every image type other than IMAGE_BITMAP is treated as an icon. An icon does not
            // resize the control.
            old = reinterpret_cast<LRESULT>(s->icon);
            s->icon = reinterpret_cast<HICON>(lParam);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap) : reinterpret_cast<LRESULT>(s->icon);
    case STM_SETICON: {
        HICON old = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS is what makes the system deliver WM_LBUTTONDBLCLK, on which STN_DBLCLK depends.
void RegisterStaticClass() { RegisterControlClass(WC_STATIC, ControlProc<StaticState, StaticMessage>, CS_DBLCLKS, -1); }

}  // namespace platform
