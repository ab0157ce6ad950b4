#pragma once
// Keyboard handling of dialogs: Tab and Shift+Tab move the focus along the
// WS_TABSTOP controls in z-order, arrows within a WS_GROUP group, Enter
// presses the focused push button or the default button (DM_GETDEFID) or
// sends IDOK, Escape sends IDCANCEL, unless the focused control claims the
// key through WM_GETDLGCODE.

#include "platform/gui/core/WinTypes.h"

namespace platform {

// TRUE when the message belonged to the dialog and was handled (dispatched).
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

}  // namespace platform
