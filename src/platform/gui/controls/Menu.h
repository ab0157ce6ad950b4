#pragma once
// Menus: pop-up menus built in code or loaded from a menu resource, their
// items (text, id, grey, check, separators, sub-menus), TrackPopupMenu, and
// the window's system menu. A script (tests) may choose an item instead of
// showing the menu.

#include <functional>
#include <string>

#include "platform/gui/core/WinTypes.h"

namespace platform {

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_END = 0x0080;        // last item of a level in a menu resource
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr UINT kMenuItemMissing = 0xFFFFFFFFu;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);   // with its sub-menus
BOOL IsMenu(HMENU menu);
// idOrPopup is the command id, or with MF_POPUP the sub-menu (then owned).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);   // destroys a sub-menu
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);   // keeps it
// Items by command search the sub-menus too. Answer the old state or kMenuItemMissing.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);   // kMenuItemMissing for a sub-menu
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, char* buf, int size, UINT flags);
std::string GetMenuText(HMENU menu, UINT item, UINT flags);

// A menu resource (RT_MENU, the standard menu template). Null when missing or damaged.
HMENU LoadMenu(HINSTANCE instance, const char* name);
HMENU LoadMenuIndirect(const void* data, size_t size);

// Shows the menu at the screen point and waits for a choice. The chosen
// command is posted to the owner as WM_COMMAND, or returned with
// TPM_RETURNCMD (0: nothing chosen). WM_INITMENUPOPUP goes to the owner first.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);

// Chooses instead of showing: answer a command id, 0 for none, or
// kShowMenu to show the menu after all.
constexpr UINT kShowMenu = 0xFFFFFFFFu;
using PopupMenuScript = std::function<UINT(HMENU menu, POINT screen)>;
void SetPopupMenuScript(PopupMenuScript script);

// The window's own copy of the system menu (revert: drop the copy).
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Shows it (front ends: Alt+Space, a click on the caption icon); a choice
// reaches the window as WM_SYSCOMMAND.
void ShowSystemMenu(HWND hwnd, POINT screen);

}  // namespace platform
