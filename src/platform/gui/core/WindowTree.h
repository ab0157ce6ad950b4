#pragma once
// Internal: the records behind window handles and the lock that guards them.
// Window procedures are never called with the lock held.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gui/core/Image.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Region.h"
#include "platform/gui/core/Window.h"

namespace platform {

class CWnd;

namespace detail {

struct WindowClassRec {
    WNDCLASS wc;
    std::string name;
    std::string menuName;
};

struct ScrollBarState {
    SCROLLINFO info;
    bool enabled = true;
};

struct WindowRec {
    HWND handle = nullptr;
    std::shared_ptr<WindowClassRec> cls;
    WNDPROC proc = nullptr;
    CWnd* object = nullptr;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // top-level windows only
    std::vector<HWND> children;  // z-order, top first
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    RECT rect;    // parent client coordinates (top level: screen)
    RECT client;  // relative to the window's top-left corner
    std::string text;
    DWORD threadId = 0;
    Region update;  // client coordinates
    bool erase = false;
    bool frame = false;
    bool internalPaint = false;
    bool destroying = false;
    bool fullScreen = false;
    std::unique_ptr<Region> shape;  // window region, window coordinates
    std::shared_ptr<Image> image;   // top-level windows only
    ScrollBarState hbar;
    ScrollBarState vbar;
    std::map<std::string, void*> props;
    LONG_PTR userData = 0;
};

std::recursive_mutex& TreeLock();
// Null for a handle that is not (or no longer) a window. Use under TreeLock.
WindowRec* Find(HWND hwnd);
std::vector<HWND>& TopLevels();  // z-order, top first
HWND TopLevelOf(HWND hwnd);
// Client top-left of the window in its top-level image.
POINT ClientOriginInTop(HWND hwnd);
POINT WindowOriginInTop(HWND hwnd);
// The part of the window (client or whole) that can be seen, in top-level
// image coordinates: clipped by every ancestor's client area and shapes.
// clipChildren removes the children (for a parent with WS_CLIPCHILDREN).
Region VisibleInTop(HWND hwnd, bool wholeWindow, bool clipChildren);
// All windows of a thread, parents before children, top-level windows in z-order.
std::vector<HWND> WindowsOfThread(DWORD threadId);
// Recomputes the client rectangle (WM_NCCALCSIZE) after a size or frame change.
void RecalcClient(HWND hwnd);
// Called when the image of a top-level window changed.
void NotifyImageChanged(HWND top, const RECT& r);
// Forget the window in the input state (focus, capture, tracking).
void InputForget(HWND hwnd);
// The calling thread's queue, made before its first window so other threads can post at once.
void EnsureThreadQueue();
// Queue side of destroying a window: kill timers, drop queued messages.
void QueueForget(HWND hwnd, DWORD threadId);
// Temporaries (CWnd::FromHandle) of a destroyed window.
void ForgetTemporaryWnd(HWND hwnd);
// Inside the window locked by LockWindowUpdate.
bool IsUpdateLocked(HWND hwnd);
// Posts an input message to the window's thread; character: what a key typed.
bool PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint32_t character);
// State of a window scroll bar (painting).
bool ScrollBarEnabled(HWND hwnd, int bar, SCROLLINFO* info);
// Window scroll bars: painting, a press on the bar, and the thumb drag that
// follows (ScrollBarTrack answers whether a drag took the mouse).
void PaintWindowScrollBar(HWND hwnd, HDC dc, bool vertical);
void ScrollBarPress(HWND hwnd, bool vertical, POINT screen);
bool ScrollBarTrack(POINT screen, bool release);
// Starts the layer's own caption drag of a top-level window.
void BeginMoveDrag(HWND hwnd);
// Attach hook of CWnd creation (set by CWnd::CreateEx on this thread).
using AttachHook = void (*)(HWND hwnd, void* context);
void SetCreateAttach(AttachHook hook, void* context);

}  // namespace detail
}  // namespace platform
