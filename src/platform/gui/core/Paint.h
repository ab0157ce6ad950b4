#pragma once
// The classic painting model. Each top-level window owns one 32-bit image;
// a child is a clipped rectangle inside it and paints after its parent.
// Invalidation accumulates an update region per window; WM_PAINT arrives
// when the queue is otherwise empty, and BeginPaint erases (WM_ERASEBKGND)
// when asked and validates. A window that lacks WS_CLIPCHILDREN paints under
// its children, so invalidating it invalidates the children it covers too.

#include "platform/gui/core/WinTypes.h"

namespace platform {

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);  // null rect: whole client area
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL UpdateWindow(HWND hwnd);  // paints it (and its children) now if needed
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);

}  // namespace platform
