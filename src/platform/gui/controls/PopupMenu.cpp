/*
 * Shows a menu as a chain of pop-up windows and runs a message loop until the user picks a command
 * or gives up. Track keeps the state on its stack and points g_tracking at it; the window
 * procedure and the key router then move the highlight, open and close levels and finally set
 * done, which ends the loop. Capture can bring a level mouse messages meant for another, so
 * positions are matched against all open windows in screen coordinates. System menus are kept per
 * window and take the same path, with the choice posted as WM_SYSCOMMAND.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/controls/Menu.h"
#include "platform/gui/controls/MenuModel.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using menus::MenuData;
using menus::MenuItem;

constexpr const char* kPopupClass = "#32768";
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 22;

// Guards g_script and g_systemMenus, not g_tracking. The menu table has a mutex of its own, so
// DestroyMenu and AppendMenu can be called while this one is held.
std::mutex g_mutex;
PopupMenuScript g_script;
std::map<HWND, HMENU> g_systemMenus;

// One open level of the menu being tracked.
struct Level {
    HMENU menu;
    HWND window;
    int hot = -1;
};

struct Tracking {
    std::vector<Level> levels;
    // 0 stands for no choice, so an item with id 0 can't be told from a cancelled menu.
    UINT chosen = 0;
    bool done = false;
};

// Points at the local variable of the running Track and is null otherwise.
Tracking* g_tracking = nullptr;

// Top edge of an item, below a margin of 2 pixels. index may equal the item count, which gives the
// bottom of the last item: command, separator, command ends at 2 + 20 + 8 + 20 = 50.
int ItemTop(const MenuData* data, int index) {
    int y = 2;
    for (int i = 0; i < index; ++i) y += (data->items[static_cast<size_t>(i)].flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    return y;
}

// The width is the widest text plus 22 on the left and 30 on the right, at least 80: a text of 100
// pixels gives 152.
SIZE MenuSize(const MenuData* data) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    int width = 80;
    for (const MenuItem& item : data->items) {
        SIZE s{};
        GetTextExtentPoint32(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &s);
        width = std::max(width, static_cast<int>(s.cx) + kTextLeft + 30);
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{width, ItemTop(data, static_cast<int>(data->items.size())) + 2};
}

// Decides what can be chosen, not what can be highlighted: a greyed item still takes the
// highlight, but its sub-menu stays shut.
bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

int LevelOf(HWND window) {
    if (!g_tracking) return -1;
    for (size_t i = 0; i < g_tracking->levels.size(); ++i)
        if (g_tracking->levels[i].window == window) return static_cast<int>(i);
    return -1;
}

void CloseFrom(size_t level) {
    while (g_tracking && g_tracking->levels.size() > level) {
        HWND w = g_tracking->levels.back().window;
        // The level leaves the list before its window is destroyed, so messages sent during the
        // destruction no longer find it through LevelOf.
        g_tracking->levels.pop_back();
        DestroyWindow(w);
    }
}

void OpenLevel(HMENU menu, POINT at) {
    MenuData* data = menus::Find(menu);
    if (!data || !g_tracking) return;
    const SIZE size = MenuSize(data);
    // Keeps the window on the screen: a menu 120 wide asked for at x 1000 on a screen 1024 wide
    // opens at 904. The inner max stops the upper bound from falling below 0 for an oversized
    // menu, which std::clamp doesn't allow.
    at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
    at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    HWND w = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_BORDER, at.x, at.y, size.cx,
                            size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!w) return;
    // Listed before SetCapture, because WM_CAPTURECHANGED ends the tracking when the new holder of
    // the capture isn't a known level.
    g_tracking->levels.push_back({menu, w, -1});
    ShowWindow(w, SW_SHOWNA);
    SetCapture(w);
}

int ItemAt(HWND window, POINT client) {
    const int level = LevelOf(window);
    if (level < 0) return -1;
    MenuData* data = menus::Find(g_tracking->levels[static_cast<size_t>(level)].menu);
    RECT r;
    GetClientRect(window, &r);
    if (!data || !PtInRect(&r, client)) return -1;
    for (size_t i = 0; i < data->items.size(); ++i)
        if (client.y >= ItemTop(data, static_cast<int>(i)) && client.y < ItemTop(data, static_cast<int>(i) + 1))
            return static_cast<int>(i);
    return -1;
}

void SetHot(size_t level, int hot) {
    Level& l = g_tracking->levels[level];
    // Without this return each mouse move over an entry would close its open sub-menu and build it
    // again.
    if (l.hot == hot) return;
    l.hot = hot;
    InvalidateRect(l.window, nullptr, TRUE);
    CloseFrom(level + 1);
    MenuData* data = menus::Find(l.menu);
    if (!data || hot < 0) return;
    const MenuItem& item = data->items[static_cast<size_t>(hot)];
    if (item.popup && Selectable(item)) {
        RECT r;
        GetWindowRect(l.window, &r);
        OpenLevel(item.popup, POINT{r.right - 2, r.top + ItemTop(data, hot)});
    }
}

void Choose(size_t level, int index) {
    MenuData* data = menus::Find(g_tracking->levels[level].menu);
    if (!data || index < 0) return;
    const MenuItem& item = data->items[static_cast<size_t>(index)];
    if (!Selectable(item) || item.popup) return;
    g_tracking->chosen = item.id;
    g_tracking->done = true;
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    const int level = LevelOf(window);
    MenuData* data = level >= 0 ? menus::Find(g_tracking->levels[static_cast<size_t>(level)].menu) : nullptr;
    if (data) {
        const int hot = g_tracking->levels[static_cast<size_t>(level)].hot;
        for (size_t i = 0; i < data->items.size(); ++i) {
            const MenuItem& item = data->items[i];
            RECT r = {2, ItemTop(data, static_cast<int>(i)), client.right - 2, ItemTop(data, static_cast<int>(i) + 1)};
            if (item.flags & MF_SEPARATOR) {
                RECT line = {r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
                DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
                continue;
            }
            const bool highlighted = static_cast<int>(i) == hot;
            if (highlighted) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            RECT text = {r.left + kTextLeft, r.top, r.right - 16, r.bottom};
            controls::DrawControlText(hdc, nullptr, item.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, Selectable(item));
            if (item.flags & MF_CHECKED) {
                RECT mark = {r.left + 7, (r.top + r.bottom) / 2 - 3, r.left + 13, (r.top + r.bottom) / 2 + 3};
                FillRect(hdc, &mark, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            }
            if (item.popup) {
                const int x = r.right - 10, y = (r.top + r.bottom) / 2;
                for (int k = 0; k < 4; ++k) {
                    // Four columns 7, 5, 3 and 1 pixels high, centred on y, form an arrow that
                    // points right.
                    RECT tri = {x + k, y - 3 + k, x + k + 1, y + 4 - k};
                    FillRect(hdc, &tri, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
                }
            }
        }
    }
    EndPaint(window, &ps);
}

// The level under a screen point, with the point in that level's client coordinates.
int LevelAt(POINT screen, POINT* client) {
    // Goes from the deepest level up, because a sub-menu overlaps its parent's edge by 2 pixels
    // and must win there. client is left untouched when nothing is hit.
    for (int i = static_cast<int>(g_tracking->levels.size()) - 1; i >= 0; --i) {
        HWND w = g_tracking->levels[static_cast<size_t>(i)].window;
        RECT r;
        GetWindowRect(w, &r);
        if (PtInRect(&r, screen)) {
            *client = screen;
            ScreenToClient(w, client);
            return i;
        }
    }
    return -1;
}

void OnKey(WPARAM vk) {
    // Keys act on the deepest open level. At least one level must be open, or the subtraction
    // would wrap; RouteKeys checks this before it calls.
    const size_t level = g_tracking->levels.size() - 1;
    Level& l = g_tracking->levels[level];
    MenuData* data = menus::Find(l.menu);
    if (!data) return;
    const int n = static_cast<int>(data->items.size());
    auto step = [&](int dir) {
        for (int k = 1; k <= n; ++k) {
            // Wraps round the ends and passes over separators. Adding n * 2 keeps the left side of
            // % from going negative: with 5 items, Down from 4 gives (4 + 1 + 10) % 5 = 0, and Up
            // with no highlight gives (0 - 1 + 10) % 5 = 4. In an empty menu the loop doesn't run,
            // so there is no division by zero.
            const int i = ((l.hot < 0 ? (dir > 0 ? -1 : 0) : l.hot) + dir * k + n * 2) % n;
            if (!(data->items[static_cast<size_t>(i)].flags & MF_SEPARATOR)) return i;
        }
        return -1;
    };
    switch (vk) {
    case VK_DOWN: SetHot(level, step(1)); break;
    case VK_UP: SetHot(level, step(-1)); break;
    case VK_RIGHT:
        if (l.hot >= 0 && data->items[static_cast<size_t>(l.hot)].popup && g_tracking->levels.size() > level + 1)
            SetHot(level + 1, 0);
        break;
    case VK_LEFT:
        if (level > 0) CloseFrom(level);
        break;
    case VK_RETURN: Choose(level, l.hot); break;
    case VK_ESCAPE:
        if (level > 0) CloseFrom(level);
        else g_tracking->done = true;
        break;
    default: break;
    }
}

LRESULT PopupProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The handlers below use g_tracking without a check, so messages outside a tracking run must
    // stop here.
    if (!g_tracking) return DefWindowProc(window, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Under capture the position is relative to the capturing window even when the mouse is
        // over another level, so it goes through screen coordinates to find the right one.
        POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &screen);
        POINT client;
        const int level = LevelAt(screen, &client);
        if (level < 0) {
            if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) g_tracking->done = true;   // outside: cancel
            return 0;
        }
        const int item = ItemAt(g_tracking->levels[static_cast<size_t>(level)].window, client);
        if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
            if (item >= 0 || msg == WM_MOUSEMOVE) SetHot(static_cast<size_t>(level), item);
        } else {
            Choose(static_cast<size_t>(level), item);
        }
        return 0;
    }
    case WM_KEYDOWN:
        OnKey(wParam);
        return 0;
    case WM_CAPTURECHANGED:
        if (LevelOf(reinterpret_cast<HWND>(lParam)) < 0) g_tracking->done = true;
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, msg, wParam, lParam);
}

void RegisterPopupClass() { controls::RegisterControlClass(kPopupClass, PopupProc, CS_SAVEBITS, -1); }

bool KeepTracking(void*) { return g_tracking && !g_tracking->done; }

// Keys go to the menu, whatever window has the focus.
BOOL RouteKeys(void*, MSG* msg) {
    if (msg->message != WM_KEYDOWN || !g_tracking || g_tracking->levels.empty()) return FALSE;
    OnKey(msg->wParam);
    return TRUE;
}

UINT Track(HMENU menu, POINT at) {
    if (g_tracking) return 0;   // one menu at a time
    RegisterPopupClass();
    Tracking tracking;
    g_tracking = &tracking;
    OpenLevel(menu, at);
    if (!tracking.levels.empty()) RunMessageLoop(KeepTracking, RouteKeys, nullptr);
    // Has to run while g_tracking is still set, since CloseFrom works through it. The pointer is
    // cleared afterwards, before the local it refers to goes out of scope.
    CloseFrom(0);
    g_tracking = nullptr;
    if (GetCapture() && LevelOf(GetCapture()) >= 0) ReleaseCapture();
    return tracking.chosen;
}

}  // namespace

void SetPopupMenuScript(PopupMenuScript script) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script = std::move(script);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    MenuData* data = menus::Find(menu);
    if (!data) return FALSE;
    // Sent before the menu is measured, so that items the owner changes in answer count towards
    // the size.
    if (owner) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    PopupMenuScript script;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied here and called after the lock is released, because a script may itself call
        // SetPopupMenuScript or GetSystemMenu, which take the same mutex.
        script = g_script;
    }
    const SIZE size = MenuSize(data);
    POINT at = {x, y};
    // The flags say which part of the menu sits at the point: with x 300 and width 120 it starts
    // at 180 when right aligned and at 240 when centred. Right and bottom win if the centre flag
    // is set too.
    if (flags & TPM_RIGHTALIGN) at.x -= size.cx;
    else if (flags & TPM_CENTERALIGN) at.x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) at.y -= size.cy;
    else if (flags & TPM_VCENTERALIGN) at.y -= size.cy / 2;
    UINT chosen = script ? script(menu, POINT{x, y}) : kShowMenu;
    if (chosen == kShowMenu) chosen = Track(menu, at);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && owner && !(flags & TPM_NONOTIFY)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Each call first drops the copies of windows that no longer exist, or they would pile up.
    // erase returns the next iterator, as the erased one can't be advanced.
    for (auto it = g_systemMenus.begin(); it != g_systemMenus.end();) {
        if (!IsWindow(it->first)) {
            DestroyMenu(it->second);
            it = g_systemMenus.erase(it);
        } else {
            ++it;
        }
    }
    auto it = g_systemMenus.find(hwnd);
    if (revert) {
        if (it != g_systemMenus.end()) {
            DestroyMenu(it->second);
            g_systemMenus.erase(it);
        }
        return nullptr;
    }
    if (it != g_systemMenus.end()) return it->second;
    if (!IsWindow(hwnd)) return nullptr;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close");
    g_systemMenus[hwnd] = menu;
    return menu;
}

void ShowSystemMenu(HWND hwnd, POINT screen) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    // For a hwnd that isn't a window menu is null; TrackPopupMenu then answers FALSE, which reads
    // as no choice, and nothing is posted.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, screen.x, screen.y, 0, hwnd, nullptr));
    if (chosen) PostMessage(hwnd, WM_SYSCOMMAND, chosen, MAKELPARAM(screen.x, screen.y));
}

}  // namespace platform
