#pragma once
// The window tree: classes by name, creation and destruction, parent and
// owner, styles, ids, text, geometry, visibility, window regions and the
// default window procedure. Every window belongs to the thread that created
// it; only that thread calls its procedure.

#include <string>

#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using ATOM = WORD;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Integer resource names ("MAKEINTRESOURCE") travel as small pointer values.
inline const char* MAKEINTRESOURCE(uintptr_t id) { return reinterpret_cast<const char*>(id); }
inline bool IS_INTRESOURCE(const char* name) { return reinterpret_cast<uintptr_t>(name) >> 16 == 0; }

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    // A brush, or a system colour index + 1 given as (HBRUSH)(COLOR_x + 1).
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// Class names compare without case. Registering a name twice fails (0).
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);
int GetClassName(HWND hwnd, char* buf, int size);
std::string GetClassNameString(HWND hwnd);
DWORD GetClassLong(HWND hwnd, int index);  // GCL_STYLE only
constexpr int GCL_STYLE = -26;

// hMenu is the control id for child windows. Sends WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE (a -1 answer destroys the window and gives null), then WM_SIZE
// and WM_MOVE; WS_VISIBLE shows the window at the end.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param);
// Sends WM_DESTROY to the window and then to its children, then WM_NCDESTROY
// to the children and last to the window; releases capture and focus held by
// them, kills their timers and drops their queued messages.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

HWND GetParent(HWND hwnd);       // the parent of a child, else the owner
HWND GetAncestorParent(HWND hwnd);  // the parent of a child, null for a top-level window
HWND SetParent(HWND hwnd, HWND newParent);  // null parent: top level (keeps coordinates)
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND GetTopLevel(HWND hwnd);  // the top-level window that holds it (itself when top level)

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}
// The current procedure; SetWindowLongPtr(GWL_WNDPROC) subclasses.
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

BOOL SetWindowText(HWND hwnd, const char* text);  // sends WM_SETTEXT
int GetWindowText(HWND hwnd, char* buf, int size);  // sends WM_GETTEXT
int GetWindowTextLength(HWND hwnd);
std::string GetWindowTextString(HWND hwnd);

// Geometry. Window rectangles are in screen coordinates; a child's position
// is kept in its parent's client coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* r);
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);  // it and all its ancestors have WS_VISIBLE
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible, enabled-or-not window under a screen point whose
// WM_NCHITTEST does not answer HTTRANSPARENT.
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
// Takes ownership of the region (null: no region). Coordinates relative to
// the window's top-left corner.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN region);  // copies into an existing region
BOOL BringWindowToTop(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();

// While locked, no painting reaches the window's image (one window at a time).
BOOL LockWindowUpdate(HWND hwnd);

// Full screen: a top-level window that covers the screen for video. The flag
// is explicit so the video output can tell a full-screen view from a large one.
void SetWindowFullScreen(HWND hwnd, bool fullScreen);
bool IsWindowFullScreen(HWND hwnd);

// Scroll bars of windows with WS_HSCROLL / WS_VSCROLL (bar SB_HORZ or SB_VERT).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);
constexpr UINT ESB_ENABLE_BOTH = 0;
constexpr UINT ESB_DISABLE_BOTH = 3;

// The default handling of every message a window does not handle itself.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Arbitrary named properties (SetProp/GetProp/RemoveProp).
BOOL SetProp(HWND hwnd, const char* name, void* value);
void* GetProp(HWND hwnd, const char* name);
void* RemoveProp(HWND hwnd, const char* name);

// Every top-level window, in z-order (topmost first). For front ends and tests.
int EnumTopLevelWindows(HWND* out, int max);

}  // namespace platform
