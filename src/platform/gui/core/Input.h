#pragma once
// Keyboard focus, mouse capture, key state, mouse-leave tracking, cursors and
// the entry points through which a front end feeds input into the layer.
// Input is turned into messages here, so every front end behaves alike.

#include "platform/gui/core/Messages.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

HWND SetFocus(HWND hwnd);  // sends WM_KILLFOCUS to the old, WM_SETFOCUS to the new window
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
short GetKeyState(int vk);       // high bit: down; low bit: toggled
short GetAsyncKeyState(int vk);
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
BOOL ClipCursor(const RECT* r);  // null: free
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
UINT GetDoubleClickTime();
UINT SetDoubleClickTime(UINT ms);

// Cursors: the standard ones by their integer names.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);
inline const char* const IDC_IBEAM = reinterpret_cast<const char*>(32513);
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(32514);
inline const char* const IDC_CROSS = reinterpret_cast<const char*>(32515);
inline const char* const IDC_SIZENWSE = reinterpret_cast<const char*>(32642);
inline const char* const IDC_SIZENESW = reinterpret_cast<const char*>(32643);
inline const char* const IDC_SIZEWE = reinterpret_cast<const char*>(32644);
inline const char* const IDC_SIZENS = reinterpret_cast<const char*>(32645);
inline const char* const IDC_SIZEALL = reinterpret_cast<const char*>(32646);
inline const char* const IDC_NO = reinterpret_cast<const char*>(32648);
inline const char* const IDC_HAND = reinterpret_cast<const char*>(32649);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int CursorId(HCURSOR cursor);  // 32512... for the standard cursors, 0 otherwise

// Input from a front end (headless tests or GTK). Positions in screen
// coordinates. Buttons: VK_LBUTTON, VK_RBUTTON, VK_MBUTTON. A key press may
// carry the Unicode character it produced (0: none); TranslateMessage
// turns it into WM_CHAR.
void InputMouseMove(POINT screen);
void InputMouseButton(POINT screen, UINT button, bool down);
void InputMouseWheel(POINT screen, int delta);
void InputKey(UINT vk, bool down, uint32_t character);
void InputCancelMode();

}  // namespace platform
