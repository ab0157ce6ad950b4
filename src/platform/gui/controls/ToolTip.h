#pragma once
// The tool tip class "tooltips_class32": tools are windows (TTF_IDISHWND) or
// rectangles of a window, each with a text. The window that owns the tools
// relays its mouse messages (TTM_RELAYEVENT, from PreTranslateMessage); after
// the initial delay over a tool the tip shows its text near the pointer, and
// it hides on a button press, when the pointer leaves the tool, or after the
// auto-pop delay. (TTF_SUBCLASS is accepted but the relay is still needed.)

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;   // wParam TTDT_x, lParam ms (-1: default)
constexpr UINT TTM_ADDTOOL = WM_USER + 4;
constexpr UINT TTM_DELTOOL = WM_USER + 5;
constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;     // lParam MSG*
constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
constexpr UINT TTM_GETTEXT = WM_USER + 11;
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_POP = WM_USER + 28;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;

constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;      // the window that holds the tool
    UINT_PTR uId = 0;         // an id, or with TTF_IDISHWND the tool's window
    RECT rect;                // in hwnd's client coordinates (not with TTF_IDISHWND)
    HINSTANCE hinst = nullptr;
    char* lpszText = nullptr;
    LPARAM lParam = 0;
};

void RegisterToolTipClass();

}  // namespace platform
