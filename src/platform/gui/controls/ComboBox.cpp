/*
 * Runs the drop-down list as two window classes that share one ComboState: the field, whose
 * messages go through ComboMessage, and a popup, whose ListProc reaches the same state through a
 * window property that names its owner. A non-null list handle means the popup is open. While it
 * is open, mouse and keys only move the highlight; Close then either hands that highlight to
 * Select or drops it. While it is closed, keys change the selection directly. Both classes have to
 * be registered before Open can create the popup.
 */
#include "platform/gui/controls/ComboBox.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/config/IniDocument.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

constexpr const char* kListClass = "ComboLBox";
constexpr int kButtonWidth = 17;

struct Item {
    std::string text;
    LPARAM data = 0;
};

// The indices are positions in items, with -1 for none. Painting and WM_GETTEXT test current only
// for being at least 0 before they index items, so code that inserts or removes items has to move
// current along.
struct ComboState {
    std::vector<Item> items;
    int current = -1;
    HFONT font = nullptr;
    int itemHeight = 0;      // 0: from the font
    int listHeight = 100;    // the dropped list's height
    HWND list = nullptr;     // the dropped list while open
    int hot = -1;            // item under the mouse or keys in the open list
    int top = 0;             // first item shown in the list
};

// Open sets the property only after CreateWindowEx returns, so messages sent during creation find
// no owner; PaintList and ListProc therefore test the state for null.
ComboState* ComboOf(HWND list) { return StateOf<ComboState>(reinterpret_cast<HWND>(GetProp(list, "xh.combo.owner"))); }
HWND OwnerOf(HWND list) { return reinterpret_cast<HWND>(GetProp(list, "xh.combo.owner")); }

// Measures on a screen device context. The old font goes back in before the context is released,
// because the selected font does not belong to this function.
int FontHeight(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, ControlFont(font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return tm.tmHeight;
}

// A positive explicit height wins over the font. With a font 13 high, a row is 15 and the field is
// 21.
int ItemHeight(const ComboState* s) { return s->itemHeight > 0 ? s->itemHeight : FontHeight(s->font) + 2; }
int FieldHeight(const ComboState* s) { return ItemHeight(s) + 6; }

// listHeight spans the field, the list and its two border lines. With rows of 15 and a height of
// 100 this gives (100 - 21 - 2) / 15 = 5 rows; a height too small for even one row still gives 1.
int VisibleRows(const ComboState* s) { return std::max(1, (s->listHeight - FieldHeight(s) - 2) / ItemHeight(s)); }

bool Sorted(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & CBS_SORT) != 0; }

// The casts matter because tolower is undefined for negative char values. When one text is the
// start of the other, the shorter sorts first, so "Art" comes before "arthur".
bool LessNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// A negative position means the sorted place with CBS_SORT and the end without it; a position
// equal to the count also appends, and a larger one fails. Null text is stored as an empty string.
LRESULT Insert(HWND hwnd, ComboState* s, intptr_t at, const char* text) {
    Item item{text ? text : "", 0};
    size_t index;
    if (at < 0 && Sorted(hwnd)) {
        // The binary search needs the existing items to be in the same order already. upper_bound
        // puts a text equal to others behind them, so duplicates keep their order of arrival.
        index = static_cast<size_t>(std::upper_bound(s->items.begin(), s->items.end(), item,
                                                     [](const Item& a, const Item& b) { return LessNoCase(a.text, b.text); }) -
                                    s->items.begin());
    } else if (at < 0) {
        index = s->items.size();
    } else if (static_cast<size_t>(at) > s->items.size()) {
        return CB_ERR;
    } else {
        index = static_cast<size_t>(at);
    }
    s->items.insert(s->items.begin() + static_cast<long>(index), item);
    // Keeps the same item selected: with current at 2, an insertion at 2 or before moves it to 3,
    // while one at 3 leaves it alone.
    if (s->current >= static_cast<int>(index)) ++s->current;
    if (s->list) InvalidateRect(s->list, nullptr, TRUE);
    return static_cast<LRESULT>(index);
}

// Searches in a circle that begins behind the given index, so that item itself is tried last. With
// no items the loop does not run and the answer is CB_ERR.
LRESULT Find(const ComboState* s, intptr_t after, const char* text, bool exact) {
    const std::string wanted = text ? text : "";
    const int n = static_cast<int>(s->items.size());
    // With 5 items and after = 3 the order is 4, 0, 1, 2, 3. After the last item, start is 5 and
    // the remainder below turns it into 0.
    const int start = after < 0 || after >= n ? 0 : static_cast<int>(after) + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const std::string& t = s->items[static_cast<size_t>(i)].text;
        if (exact ? EqualNoCase(t, wanted) : (t.size() >= wanted.size() && EqualNoCase(t.substr(0, wanted.size()), wanted)))
            return i;
    }
    return CB_ERR;
}

// Index -1 clears the selection; other indices outside the items are ignored. Choosing the current
// item again sends nothing. The new index is stored before the parent is told, so a handler that
// asks for CB_GETCURSEL gets the new value.
void Select(HWND hwnd, ComboState* s, int index, bool notify) {
    if (index < -1 || index >= static_cast<int>(s->items.size())) return;
    if (index == s->current) return;
    s->current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify) NotifyCommand(hwnd, CBN_SELCHANGE);
}

// Moves the first row just far enough to show the highlight. With 5 rows, top 0 and hot 7, top
// becomes 3 and rows 3 to 7 show. A highlight of -1 leaves top as it is.
void ScrollToHot(ComboState* s) {
    const int rows = VisibleRows(s);
    if (s->hot >= 0 && s->hot < s->top) s->top = s->hot;
    if (s->hot >= s->top + rows) s->top = s->hot - rows + 1;
}

void Open(HWND hwnd, ComboState* s) {
    if (s->list || !IsWindowEnabled(hwnd)) return;
    // The parent's handler runs inside this call, so items it adds here are counted when the list
    // is sized below.
    NotifyCommand(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    // The list is no taller than its items need, but has at least one row: 3 items with room for 5
    // give 3 rows, and an empty list gives 1.
    const int rows = std::min<int>(VisibleRows(s), std::max<size_t>(1, s->items.size()));
    s->hot = s->current;
    s->top = 0;
    ScrollToHot(s);
    HWND list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kListClass, "", WS_POPUP | WS_BORDER, r.left, r.bottom,
                               r.right - r.left, rows * ItemHeight(s) + 2, hwnd, nullptr, nullptr, nullptr);
    if (!list) return;
    // The property has to be in place before the window is shown, since PaintList finds the items
    // through it.
    SetProp(list, "xh.combo.owner", hwnd);
    s->list = list;
    // Shown without activation, so the focus stays on the field and keys keep arriving at OnKey.
    ShowWindow(list, SW_SHOWNA);
    // With the capture, presses outside the popup also reach ListProc, which closes the list on
    // them.
    SetCapture(list);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the list; with accept the highlighted item becomes the selection.
void Close(HWND hwnd, ComboState* s, bool accept) {
    // Does nothing when the list is already closed, so callers need not test first.
    if (!s->list) return;
    HWND list = s->list;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to the popup,
    // and ListProc would call Close a second time if the handle were still set.
    s->list = nullptr;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, TRUE);
    // The parent hears CBN_SELCHANGE only if the selection really changes, then CBN_SELENDOK or
    // CBN_SELENDCANCEL, and CBN_CLOSEUP last. By then the popup is gone.
    if (accept && s->hot >= 0) Select(hwnd, s, s->hot, true);
    NotifyCommand(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyCommand(hwnd, CBN_CLOSEUP);
}

// Sets the text colour in the device context because DrawControlText uses whatever colour is there
// for enabled text; for disabled text it puts grey in its place.
void DrawItemText(HDC hdc, const ComboState* s, const std::string& text, RECT r, bool highlighted, bool enabled) {
    if (highlighted) {
        FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    }
    r.left += 2;
    DrawControlText(hdc, s->font, text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, enabled);
}

void PaintCombo(HWND hwnd, ComboState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd);
    RECT frame = client;
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the background, button and
    // text below stay clear of the border.
    DrawEdge(hdc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillControlBackground(hwnd, hdc, WM_CTLCOLOREDIT, frame, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    RECT button = {frame.right - kButtonWidth, frame.top, frame.right, frame.bottom};
    RECT face = button;
    DrawEdge(hdc, &face, s->list ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillRect(hdc, &face, GetSysColorBrush(COLOR_BTNFACE));
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    // Draws the arrow as four one-pixel lines, 7, 5, 3 and 1 wide, each one lower than the last:
    // for i = 0 from cx - 3 to cx + 4, for i = 3 from cx to cx + 1.
    for (int i = 0; i < 4; ++i) {
        RECT line = {cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i};
        FillRect(hdc, &line, GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    if (s->current >= 0) {
        RECT text = {frame.left + 1, frame.top + 1, button.left - 1, frame.bottom - 1};
        // While the list is open the highlight is shown there, so the field drops its own.
        const bool focused = GetFocus() == hwnd && !s->list;
        DrawItemText(hdc, s, s->items[static_cast<size_t>(s->current)].text, text, focused, enabled);
        if (focused) DrawFocusRect(hdc, &text);
    }
    EndPaint(hwnd, &ps);
}

void PaintList(HWND list) {
    ComboState* s = ComboOf(list);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(list, &ps);
    RECT client;
    GetClientRect(list, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (s) {
        const int h = ItemHeight(s);
        // Starts at the first scrolled row and stops at the first one whose top edge lies below
        // the window.
        for (int i = s->top; i < static_cast<int>(s->items.size()) && (i - s->top) * h < client.bottom; ++i) {
            RECT r = {0, (i - s->top) * h, client.right, (i - s->top + 1) * h};
            DrawItemText(hdc, s, s->items[static_cast<size_t>(i)].text, r, i == s->hot, true);
        }
    }
    EndPaint(list, &ps);
}

// Answers an item index, -1 for the empty area below the last item, or -2 outside the popup. With
// top 3, rows of 15 and y = 32 the item is 3 + 2 = 5.
int ListItemAt(HWND list, ComboState* s, LPARAM lParam) {
    RECT client;
    GetClientRect(list, &client);
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!PtInRect(&client, p)) return -2;   // outside the list
    const int i = s->top + p.y / ItemHeight(s);
    return i < static_cast<int>(s->items.size()) ? i : -1;
}

LRESULT ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* s = ComboOf(list);
    HWND owner = OwnerOf(list);
    switch (msg) {
    case WM_PAINT:
        PaintList(list);
        return 0;
    // PaintList fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // Activating the popup would take the focus from the field, and the field closes the list
        // on WM_KILLFOCUS.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (s) {
            const int i = ListItemAt(list, s, lParam);
            if (i >= 0 && i != s->hot) {
                s->hot = i;
                InvalidateRect(list, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN:
        if (s) {
            const int i = ListItemAt(list, s, lParam);
            // A press outside cancels and a release over an item accepts. The release that ends
            // the opening click falls outside the popup and is ignored, so the list stays open.
            if (i == -2 && msg == WM_LBUTTONDOWN) {
                Close(owner, s, false);
            } else if (i >= 0 && msg == WM_LBUTTONUP) {
                s->hot = i;
                Close(owner, s, true);
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (s) {
            const int rows = VisibleRows(s);
            const int maxTop = std::max(0, static_cast<int>(s->items.size()) - rows);
            // One notch moves three rows. With 12 items and 5 rows maxTop is 7, so a notch down
            // from top 6 aims at 9 and stops at 7.
            s->top = std::clamp(s->top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3, 0, maxTop);
            InvalidateRect(list, nullptr, TRUE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window taking the capture cancels the list. The handle test leaves out the
        // release made by Close, which has cleared the handle by then.
        if (s && s->list == list && reinterpret_cast<HWND>(lParam) != list) Close(owner, s, false);
        return 0;
    default:
        break;
    }
    return DefWindowProc(list, msg, wParam, lParam);
}

// With the list open, keys move only the highlight, and the parent hears of a choice when Enter or
// F4 closes it. With the list closed, each arrow step is a selection of its own.
void OnKey(HWND hwnd, ComboState* s, WPARAM vk) {
    const bool alt = GetKeyState(VK_MENU) < 0;
    // This is -1 for an empty list, which doubles as the value for no highlight.
    const int last = static_cast<int>(s->items.size()) - 1;
    if (s->list) {
        switch (vk) {
        case VK_UP: s->hot = std::max(0, s->hot - 1); break;
        case VK_DOWN: s->hot = std::min(last, s->hot + 1); break;
        case VK_HOME: s->hot = last >= 0 ? 0 : -1; break;
        case VK_END: s->hot = last; break;
        case VK_RETURN: Close(hwnd, s, true); return;
        case VK_ESCAPE: Close(hwnd, s, false); return;
        case VK_F4: Close(hwnd, s, true); return;
        default: return;
        }
        ScrollToHot(s);
        InvalidateRect(s->list, nullptr, TRUE);
        return;
    }
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        Open(hwnd, s);
        return;
    }
    if (last < 0) return;
    switch (vk) {
    // Steps stop at both ends; there Select sees an unchanged index and sends no CBN_SELCHANGE.
    case VK_UP: case VK_LEFT: Select(hwnd, s, std::max(0, s->current - 1), true); break;
    case VK_DOWN: case VK_RIGHT: Select(hwnd, s, std::min(last, s->current + 1), true); break;
    case VK_HOME: Select(hwnd, s, 0, true); break;
    case VK_END: Select(hwnd, s, last, true); break;
    default: break;
    }
}

// The cases use s without a null test, so ControlProc has to supply a valid state.
LRESULT ComboMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // The height asked for at creation has to be kept now, since WM_CREATE shrinks the window
        // to the field.
        if (auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam)) s->listHeight = cs->cy;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
        // Scroll bar styles belong to the dropped list, not to the field.
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        SetWindowPos(hwnd, nullptr, 0, 0, reinterpret_cast<CREATESTRUCT*>(lParam)->cx, FieldHeight(s),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // A height other than the field's is taken as the new list height. With a field of 21, a
        // request for 120 stores 120 and the window stays at 21. A request for exactly 21 leaves
        // the list height alone, which WM_CREATE and WM_SETFONT rely on.
        if (pos && !(pos->flags & SWP_NOSIZE) && pos->cy != FieldHeight(s)) {
            s->listHeight = pos->cy;
            pos->cy = FieldHeight(s);
        }
        return 0;
    }
    case WM_DESTROY:
        if (s->list) {
            DestroyWindow(s->list);
            s->list = nullptr;
        }
        break;
    case WM_GETDLGCODE:
        // While the list is open, Enter and Escape have to come here instead of triggering the
        // dialog's default and cancel buttons.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->list ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        {
            RECT r;
            GetClientRect(hwnd, &r);
            // The field height follows the font unless an item height is set, so it is worked out
            // again.
            SetWindowPos(hwnd, nullptr, 0, 0, r.right, FieldHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETTEXT:
        return CopyTextOut(s->current >= 0 ? s->items[static_cast<size_t>(s->current)].text : std::string(),
                           reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return s->current >= 0 ? static_cast<LRESULT>(s->items[static_cast<size_t>(s->current)].text.size()) : 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintCombo(hwnd, s);
        return 0;
    case WM_ENABLE:
        if (!wParam) Close(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Closing first means the parent gets the cancel and close-up codes before CBN_KILLFOCUS.
        if (msg == WM_KILLFOCUS) Close(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyCommand(hwnd, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if (s->list) Close(hwnd, s, false);
        else Open(hwnd, s);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKey(hwnd, s, wParam);
        return 0;
    case WM_CHAR:
        if (wParam > ' ') {
            const char c[2] = {static_cast<char>(wParam < 0x80 ? wParam : '?'), 0};
            // The search begins behind the present item, so repeating a letter steps through its
            // matches: with Bar, Bat, Car and Bar selected, "b" goes to Bat, then round to Bar.
            const LRESULT i = Find(s, s->list ? s->hot : s->current, c, false);
            if (i >= 0 && s->list) {
                s->hot = static_cast<int>(i);
                ScrollToHot(s);
                InvalidateRect(s->list, nullptr, TRUE);
            } else if (i >= 0) {
                Select(hwnd, s, static_cast<int>(i), true);
            }
        }
        return 0;
    case CB_ADDSTRING:
        return Insert(hwnd, s, -1, reinterpret_cast<const char*>(lParam));
    case CB_INSERTSTRING:
        // Mapping a negative index to the count keeps Insert out of its sorted branch, so this
        // message ignores CBS_SORT.
        return Insert(hwnd, s, static_cast<intptr_t>(wParam) < 0 ? static_cast<intptr_t>(s->items.size())
                                                                  : static_cast<intptr_t>(wParam),
                      reinterpret_cast<const char*>(lParam));
    case CB_DELETESTRING: {
        const size_t i = wParam;
        if (i >= s->items.size()) return CB_ERR;
        s->items.erase(s->items.begin() + static_cast<long>(i));
        // Removing the selected item leaves no selection. Removing an earlier one shifts the
        // index: current 4 becomes 3 after item 2 is deleted.
        if (s->current == static_cast<int>(i)) s->current = -1;
        else if (s->current > static_cast<int>(i)) --s->current;
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(s->items.size());
    }
    case CB_RESETCONTENT:
        Close(hwnd, s, false);
        s->items.clear();
        s->current = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case CB_GETCURSEL:
        return s->current;
    case CB_SETCURSEL: {
        const intptr_t i = static_cast<intptr_t>(wParam);
        if (i < 0 || static_cast<size_t>(i) >= s->items.size()) {
            // Selecting by message passes notify = false, so the parent gets no CBN_SELCHANGE for
            // its own request.
            Select(hwnd, s, -1, false);
            return CB_ERR;
        }
        Select(hwnd, s, static_cast<int>(i), false);
        return i;
    }
    case CB_GETLBTEXT:
        if (wParam >= s->items.size() || !lParam) return CB_ERR;
        s->items[wParam].text.copy(reinterpret_cast<char*>(lParam), s->items[wParam].text.size());
        // std::string::copy writes no terminator.
        reinterpret_cast<char*>(lParam)[s->items[wParam].text.size()] = 0;
        return static_cast<LRESULT>(s->items[wParam].text.size());
    case CB_GETLBTEXTLEN:
        return wParam < s->items.size() ? static_cast<LRESULT>(s->items[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return wParam < s->items.size() ? s->items[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
        if (wParam >= s->items.size()) return CB_ERR;
        s->items[wParam].data = lParam;
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return Find(s, static_cast<intptr_t>(wParam), reinterpret_cast<const char*>(lParam), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const LRESULT i = Find(s, static_cast<intptr_t>(wParam), reinterpret_cast<const char*>(lParam), false);
        if (i >= 0) Select(hwnd, s, static_cast<int>(i), false);
        return i;
    }
    case CB_SHOWDROPDOWN:
        if (wParam) Open(hwnd, s);
        else Close(hwnd, s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->list != nullptr;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT r;
            GetWindowRect(hwnd, &r);
            // The rectangle starts at the top of the field, because listHeight includes the field.
            r.bottom = r.top + s->listHeight;
            *reinterpret_cast<RECT*>(lParam) = r;
        }
        return TRUE;
    case CB_SETITEMHEIGHT:
        // Index -1 addresses the selection field, whose height is derived from the item height, so
        // the request is accepted without effect.
        if (static_cast<intptr_t>(wParam) == -1) return CB_OKAY;
        // Zero or a negative value brings back the height taken from the font.
        s->itemHeight = static_cast<int>(lParam);
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return ItemHeight(s);
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS makes the second of two quick clicks arrive as WM_LBUTTONDBLCLK, which the field
// treats like a plain press. The -1 registers both classes without a background brush, since they
// paint their own.
void RegisterComboBoxClass() {
    RegisterControlClass(WC_COMBOBOX, ControlProc<ComboState, ComboMessage>, CS_DBLCLKS, -1);
    RegisterControlClass(kListClass, ListProc, CS_SAVEBITS, -1);
}

}  // namespace platform
