// The default handling of messages, including the non-client area: frames,
// client edges and the window scroll bars.

#include <algorithm>
#include <cstring>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Text.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

using namespace detail;

namespace {

struct Frame {
    int border = 0;   // each side
    int caption = 0;  // extra at the top
    int edge = 0;     // client edge, each side
};

Frame FrameOf(DWORD style, DWORD exStyle) {
    Frame f;
    if (style & WS_THICKFRAME) f.border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) f.border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER) f.border = 1;
    if ((style & WS_CAPTION) == WS_CAPTION) f.caption = GetSystemMetrics(SM_CYCAPTION);
    if (exStyle & WS_EX_CLIENTEDGE) f.edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) f.edge += 1;
    return f;
}

void Styles(HWND hwnd, DWORD& style, DWORD& exStyle) {
    style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    exStyle = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
}

// Client rectangle relative to the window's top-left corner.
RECT ClientInWindow(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w ? w->client : RECT{};
}

RECT WindowSize(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

void Fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void PaintFrame(HWND hwnd) {
    DWORD style;
    DWORD exStyle;
    Styles(hwnd, style, exStyle);
    Frame f = FrameOf(style, exStyle);
    RECT whole = WindowSize(hwnd);
    RECT client = ClientInWindow(hwnd);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    RECT r = whole;
    if (f.border == 1) {
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &r, b);
        DeleteObject(b);
    } else if (f.border > 1) {
        Fill(dc, r, GetSysColor(COLOR_3DFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    InflateRect(&r, -f.border, -f.border);
    if (f.caption) {
        RECT cap{r.left, r.top, r.right, r.top + f.caption - 1};
        Fill(dc, cap, GetSysColor(COLOR_ACTIVECAPTION));
        std::string title = GetWindowTextString(hwnd);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        RECT text = cap;
        text.left += 4;
        DrawText(dc, title.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        r.top += f.caption;
    }
    if (f.edge) {
        RECT e = r;
        DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
        InflateRect(&r, -f.edge, -f.edge);
    }
    if (style & WS_VSCROLL) PaintWindowScrollBar(hwnd, dc, true);
    if (style & WS_HSCROLL) PaintWindowScrollBar(hwnd, dc, false);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
        Fill(dc, RECT{client.right, client.bottom, r.right, r.bottom}, GetSysColor(COLOR_3DFACE));
    ReleaseDC(hwnd, dc);
}

LRESULT HitTest(HWND hwnd, POINT screen) {
    RECT wr;
    if (!GetWindowRect(hwnd, &wr) || !PtInRect(&wr, screen)) return HTNOWHERE;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    RECT client = ClientInWindow(hwnd);
    if (PtInRect(&client, p)) return HTCLIENT;
    DWORD style;
    DWORD exStyle;
    Styles(hwnd, style, exStyle);
    Frame f = FrameOf(style, exStyle);
    if ((style & WS_VSCROLL) && p.x >= client.right && p.y >= client.top && p.y < client.bottom) return HTVSCROLL;
    if ((style & WS_HSCROLL) && p.y >= client.bottom && p.x >= client.left && p.x < client.right) return HTHSCROLL;
    if (f.caption && p.y >= f.border && p.y < f.border + f.caption) return HTCAPTION;
    return HTBORDER;
}

HBRUSH ClassBrush(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w ? w->cls->wc.hbrBackground : nullptr;
}

HCURSOR ClassCursor(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w ? w->cls->wc.hCursor : nullptr;
}

LRESULT CtlColor(UINT msg, WPARAM wParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    int bk = window ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(bk));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(bk));
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
        auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (!params) return 0;
        DWORD style;
        DWORD exStyle;
        Styles(hwnd, style, exStyle);
        Frame f = FrameOf(style, exStyle);
        RECT& r = params->rgrc[0];
        int inset = f.border + f.edge;
        r.left += inset;
        r.right -= inset;
        r.top += inset + f.caption;
        r.bottom -= inset;
        if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return 0;
    }
    case WM_NCHITTEST: return HitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: PaintFrame(hwnd); return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(hwnd);
        if (!brush) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        {
            std::lock_guard lock(TreeLock());
            WindowRec* w = Find(hwnd);
            if (!w) return FALSE;
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (!w->parent)
                if (FrontEnd* fe = GetFrontEnd()) fe->TopLevelChanged(hwnd);
        }
        DWORD style;
        DWORD exStyle;
        Styles(hwnd, style, exStyle);
        if ((style & WS_CAPTION) == WS_CAPTION) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!buf || size <= 0) return 0;
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return 0;
        int n = std::min(static_cast<int>(w->text.size()), size - 1);
        std::memcpy(buf, w->text.data(), static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETREDRAW: {
        // As the classic implementation does: the visible bit goes, quietly,
        // so nothing paints until redrawing is allowed again.
        std::lock_guard lock(TreeLock());
        if (WindowRec* w = Find(hwnd)) {
            if (wParam) w->style |= WS_VISIBLE;
            else w->style &= ~WS_VISIBLE;
        }
        return 0;
    }
    case WM_SETCURSOR: {
        HWND parent = GetAncestorParent(hwnd);
        if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
            HCURSOR c = ClassCursor(hwnd);
            SetCursor(c ? c : LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: {
        HWND parent = GetAncestorParent(hwnd);
        return parent ? SendMessage(parent, msg, wParam, lParam) : 0;
    }
    case WM_MOUSEACTIVATE: {
        HWND parent = GetAncestorParent(hwnd);
        if (parent) {
            LRESULT r = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) BeginMoveDrag(GetTopLevel(hwnd));
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
            POINT cursor;
            GetCursorPos(&cursor);
            ScrollBarPress(hwnd, wParam == HTVSCROLL, cursor);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) PostMessage(hwnd, WM_CLOSE, 0, 0);
        else if ((wParam & 0xFFF0) == SC_MOVE) BeginMoveDrag(GetTopLevel(hwnd));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOMOVE)) {
            RECT c = ClientInWindow(hwnd);
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x + c.left, pos->y + c.top));
        }
        if (!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED)) {
            RECT c;
            GetClientRect(hwnd, &c);
            SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
        }
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return CtlColor(msg, wParam);
    default: return 0;
    }
}

}  // namespace platform
