/*
 * Draws a row of column headings that can be resized at their dividers or clicked as buttons.
 * Items lie side by side from x 0, so an item's place is the sum of the widths before it;
 * ItemRect, HitTest and Paint each add them up. A press goes through HitTest and starts a drag
 * (tracking) or a button press (pressed) under mouse capture; moves resize through SetWidth, and
 * release or loss of capture ends it. Width and item changes are first offered to the parent
 * through Notify, and a nonzero answer refuses them.
 */
#include "platform/gui/controls/Header.h"

#include <algorithm>
#include <vector>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

// Reach to each side of a divider in pixels: one at x 50 is hit from 46 to 53.
constexpr int kDividerZone = 4;

struct HeaderItem {
    std::string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM data = 0;
    // Image and bitmap are only stored and handed back by HDM_GETITEM; Paint does not draw them,
    // and nothing here deletes the bitmap.
    int image = -1;
    HBITMAP bitmap = nullptr;
};

struct HeaderState {
    std::vector<HeaderItem> items;
    HFONT font = nullptr;
    int tracking = -1;     // item whose divider is being dragged
    int trackStart = 0;    // its width when the drag began
    int trackFrom = 0;     // pointer x when the drag began
    int pressed = -1;      // item pressed as a button
};

// The index must be valid, as it is used unchecked; HDM_GETITEMRECT tests it first.
RECT ItemRect(HWND hwnd, const HeaderState* s, int index) {
    RECT client;
    GetClientRect(hwnd, &client);
    int x = 0;
    for (int i = 0; i < index; ++i) x += s->items[static_cast<size_t>(i)].width;
    return RECT{x, 0, x + s->items[static_cast<size_t>(index)].width, client.bottom};
}

// Looks at pt.x only; pt.y plays no part in the result.
void HitTest(const HeaderState* s, HDHITTESTINFO* info) {
    info->flags = HHT_NOWHERE;
    info->iItem = -1;
    int x = 0;
    for (size_t i = 0; i < s->items.size(); ++i) {
        const int right = x + s->items[i].width;
        // The left half of a zone settles the hit at once, while the right half lets later items
        // claim it. With widths 50, 0 and 60, x 48 gives item 0, but x 51 first gives item 0 and
        // then item 1, whose divider is also at 50. This is how a column of width 0 can be dragged
        // open again.
        if (info->pt.x >= right - kDividerZone && info->pt.x < right + kDividerZone) {
            info->flags = HHT_ONDIVIDER;
            info->iItem = static_cast<int>(i);
            // Past the end, a divider zone belongs to the last item only.
            if (i + 1 == s->items.size() || info->pt.x < right) return;
        } else if (info->pt.x >= x && info->pt.x < right && info->flags == HHT_NOWHERE) {
            info->flags = HHT_ONHEADER;
            info->iItem = static_cast<int>(i);
        }
        x = right;
    }
}

// Returns the parent's answer, which callers read as a refusal when it is nonzero. The parent gets
// the caller's own HDITEM and can therefore change it.
LRESULT Notify(HWND hwnd, UINT code, int item, HDITEM* hdi = nullptr) {
    NMHEADER nm;
    nm.iItem = item;
    nm.pitem = hdi;
    return NotifyParent(hwnd, &nm.hdr, code);
}

void FillItem(const HeaderItem& item, HDITEM* out) {
    if (out->mask & HDI_WIDTH) out->cxy = item.width;
    if (out->mask & HDI_FORMAT) out->fmt = item.format;
    if (out->mask & HDI_LPARAM) out->lParam = item.data;
    if (out->mask & HDI_IMAGE) out->iImage = item.image;
    if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
    // A negative buffer size becomes 0 here; converted directly to size_t it would turn into a
    // huge one.
    if ((out->mask & HDI_TEXT) && out->pszText) CopyTextOut(item.text, out->pszText, static_cast<size_t>(std::max(0, out->cchTextMax)));
}

// Touches only the fields named in the mask. A new item inserted without HDI_WIDTH therefore keeps
// width 0 and takes no space, and a null text pointer with HDI_TEXT clears the text.
void ApplyItem(HeaderItem& item, const HDITEM* in) {
    if (in->mask & HDI_WIDTH) item.width = std::max(0, in->cxy);
    if (in->mask & HDI_FORMAT) item.format = in->fmt;
    if (in->mask & HDI_LPARAM) item.data = in->lParam;
    if (in->mask & HDI_IMAGE) item.image = in->iImage;
    if (in->mask & HDI_BITMAP) item.bitmap = in->hbm;
    if (in->mask & HDI_TEXT) item.text = in->pszText ? in->pszText : "";
}

// Measures on the screen's device context, so the height depends on the font alone; a font 13
// pixels high gives 19.
int HeightFor(const HeaderState* s) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, ControlFont(s->font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return tm.tmHeight + 6;
}

void Paint(HWND hwnd, HeaderState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    int x = 0;
    for (size_t i = 0; i < s->items.size(); ++i) {
        const HeaderItem& item = s->items[i];
        RECT r = {x, 0, x + item.width, client.bottom};
        x = r.right;
        if (item.format & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_HEADER;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = static_cast<int>(i) == s->pressed ? ODS_SELECTED : 0;
            dis.hwndItem = hwnd;
            dis.hDC = hdc;
            dis.rcItem = r;
            dis.itemData = static_cast<UINT_PTR>(item.data);
            // The parent may change font, colours or clipping while it draws, so the context is
            // saved and restored to keep that from reaching the following items.
            const int saved = SaveDC(hdc);
            if (HWND parent = GetAncestorParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            RestoreDC(hdc, saved);
            continue;
        }
        RECT edge = r;
        // BF_ADJUST shrinks the rectangle to the inside of the border, and the text margins below
        // are taken from that smaller area.
        DrawEdge(hdc, &edge, static_cast<int>(i) == s->pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
        RECT text = {edge.left + 4, edge.top, edge.right - 4, edge.bottom};
        const int justify = item.format & HDF_JUSTIFYMASK;
        const UINT align = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawControlText(hdc, s->font, item.text, &text, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                        IsWindowEnabled(hwnd));
    }
    EndPaint(hwnd, &ps);
}

bool SetWidth(HWND hwnd, HeaderState* s, int index, int width) {
    HDITEM hdi;
    hdi.mask = HDI_WIDTH;
    hdi.cxy = std::max(0, width);
    if (Notify(hwnd, HDN_ITEMCHANGING, index, &hdi)) return false;
    // The width is read back from hdi after the parent has seen it, so a value the parent adjusted
    // during HDN_ITEMCHANGING is the one stored.
    s->items[static_cast<size_t>(index)].width = hdi.cxy;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, HDN_ITEMCHANGED, index, &hdi);
    return true;
}

LRESULT HeaderMessage(HWND hwnd, HeaderState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETCURSOR: {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        HDHITTESTINFO info;
        info.pt = p;
        HitTest(s, &info);
        // The sizing cursor stays during a drag even when the pointer is no longer over the
        // divider, for example once the width has stopped at 0.
        SetCursor(LoadCursor(nullptr, info.flags == HHT_ONDIVIDER || s->tracking >= 0 ? IDC_SIZEWE : IDC_ARROW));
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        HDHITTESTINFO info;
        info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HitTest(s, &info);
        if (info.flags == HHT_ONDIVIDER) {
            // A refused drag sets no state and takes no capture, so the moves that follow do
            // nothing.
            if (Notify(hwnd, HDN_BEGINTRACK, info.iItem)) return 0;
            s->tracking = info.iItem;
            s->trackStart = s->items[static_cast<size_t>(info.iItem)].width;
            s->trackFrom = info.pt.x;
            SetCapture(hwnd);
        } else if (info.flags == HHT_ONHEADER && (GetWindowLong(hwnd, GWL_STYLE) & HDS_BUTTONS)) {
            s->pressed = info.iItem;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    // The second press of a double-click arrives as this message and takes no capture, so the
    // button release after it starts neither an end of drag nor a click.
    case WM_LBUTTONDBLCLK: {
        HDHITTESTINFO info;
        info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HitTest(s, &info);
        if (info.flags == HHT_ONDIVIDER) Notify(hwnd, HDN_DIVIDERDBLCLICK, info.iItem);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->tracking >= 0 && GetCapture() == hwnd) {
            HDITEM hdi;
            hdi.mask = HDI_WIDTH;
            // Counted from the start of the drag and not from the last move, so steps that were
            // refused or clamped add no error. A drag begun at x 100 on a width of 80 gives 110 at
            // x 130, and 0 at x 10.
            hdi.cxy = std::max(0, s->trackStart + GET_X_LPARAM(lParam) - s->trackFrom);
            if (!Notify(hwnd, HDN_TRACK, s->tracking, &hdi)) SetWidth(hwnd, s, s->tracking, hdi.cxy);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            // Copied before ReleaseCapture, because losing the capture sends WM_CAPTURECHANGED,
            // which resets the same two fields. Clearing them first also leaves that handler
            // nothing to do.
            const int tracking = s->tracking, pressed = s->pressed;
            s->tracking = s->pressed = -1;
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, TRUE);
            if (tracking >= 0) {
                Notify(hwnd, HDN_ENDTRACK, tracking);
            } else if (pressed >= 0) {
                HDHITTESTINFO info;
                info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                HitTest(s, &info);
                // A click counts only when the button is released over the item it was pressed on,
                // and not over a divider.
                if (info.iItem == pressed && info.flags == HHT_ONHEADER) Notify(hwnd, HDN_ITEMCLICK, pressed);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        // When the capture is taken away in mid-drag, the width reached so far stays and neither
        // HDN_ENDTRACK nor a click is sent.
        if (s->tracking >= 0 || s->pressed >= 0) {
            s->tracking = s->pressed = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case HDM_INSERTITEM: {
        if (!lParam) return -1;
        HeaderItem item;
        ApplyItem(item, reinterpret_cast<const HDITEM*>(lParam));
        // An index past the end appends; the answer is the position really used.
        const size_t at = std::min<size_t>(wParam, s->items.size());
        s->items.insert(s->items.begin() + static_cast<long>(at), item);
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(at);
    }
    case HDM_DELETEITEM:
        if (wParam >= s->items.size()) return FALSE;
        s->items.erase(s->items.begin() + static_cast<long>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case HDM_GETITEM:
        if (wParam >= s->items.size() || !lParam) return FALSE;
        FillItem(s->items[wParam], reinterpret_cast<HDITEM*>(lParam));
        return TRUE;
    case HDM_SETITEM: {
        if (wParam >= s->items.size() || !lParam) return FALSE;
        auto* hdi = reinterpret_cast<HDITEM*>(lParam);
        // The parent sees the change before it is applied and may refuse it or edit the HDITEM;
        // ApplyItem then uses what is left there.
        if (Notify(hwnd, HDN_ITEMCHANGING, static_cast<int>(wParam), hdi)) return FALSE;
        ApplyItem(s->items[wParam], hdi);
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, HDN_ITEMCHANGED, static_cast<int>(wParam), hdi);
        return TRUE;
    }
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!layout || !layout->prc || !layout->pwpos) return FALSE;
        // The header takes a strip off the top of the caller's rectangle: at height 19, a
        // rectangle from 0,0 to 300,200 gives a header of 300 by 19 and leaves the top at 19. A
        // hidden header takes 0 and leaves the rectangle whole. The window is not moved here; the
        // caller applies pwpos.
        const int height = (GetWindowLong(hwnd, GWL_STYLE) & HDS_HIDDEN) ? 0 : HeightFor(s);
        layout->pwpos->hwnd = hwnd;
        layout->pwpos->hwndInsertAfter = nullptr;
        layout->pwpos->x = layout->prc->left;
        layout->pwpos->y = layout->prc->top;
        layout->pwpos->cx = layout->prc->right - layout->prc->left;
        layout->pwpos->cy = height;
        layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
        layout->prc->top += height;
        return TRUE;
    }
    case HDM_HITTEST:
        if (!lParam) return -1;
        HitTest(s, reinterpret_cast<HDHITTESTINFO*>(lParam));
        return reinterpret_cast<HDHITTESTINFO*>(lParam)->iItem;
    case HDM_GETITEMRECT:
        if (wParam >= s->items.size() || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, static_cast<int>(wParam));
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterHeaderClass() { RegisterControlClass(WC_HEADER, ControlProc<HeaderState, HeaderMessage>, CS_DBLCLKS, -1); }

}  // namespace platform
