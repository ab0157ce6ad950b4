#pragma once
// Per-thread message queues. Any thread may post; SendMessage to a window of
// another thread waits until that thread has handled the message, and while
// it waits it handles messages that other threads send to it, so two threads
// that send to each other do not deadlock. Timers run on the layer's clock
// (SetGuiClock), so tests can drive them on a virtual clock.

#include <cstdint>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Event.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

DWORD GetCurrentThreadId();
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TRUE while the current message came from SendMessage of another thread.
BOOL InSendMessage();
void PostQuitMessage(int exitCode);

// Posts a message whose lParam is a heap object that the queue owns: the
// receiver reads it during the dispatch (lParam is the pointer) and the queue
// frees it afterwards, also when the message is dropped unread (window gone,
// message removed by PeekMessage and never dispatched, thread queue ended).
// A receiver that keeps data copies it.
BOOL PostMessageOwned(HWND hwnd, UINT msg, WPARAM wParam, std::shared_ptr<void> payload);
template <class T>
BOOL PostMessageOwned(HWND hwnd, UINT msg, WPARAM wParam, std::unique_ptr<T> payload) {
    return PostMessageOwned(hwnd, msg, wParam, std::shared_ptr<void>(std::move(payload)));
}

// Order of GetMessage/PeekMessage: messages sent by other threads are handled
// first (inside the call), then posted messages (and input) in order, then
// WM_PAINT for windows with an update region (parents before children),
// then WM_TIMER for a due timer. hwnd filters on a window and its children
// (null: every window of the thread and thread messages); min/max filter
// on the message number (0, 0: all).
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);
// Turns WM_KEYDOWN / WM_SYSKEYDOWN into WM_CHAR / WM_SYSCHAR when the key
// produced a character (posted next in the queue).
BOOL TranslateMessage(const MSG* msg);
// Waits until the thread's queue has something (sent, posted, paint or a due timer).
BOOL WaitMessage();
DWORD GetMessagePos();   // screen position of the last message, x low, y high
LONG GetMessageTime();

// Waits for the event while handling messages that other threads send to
// this thread (not posted ones). A window thread waits for a worker this
// way, so the worker's SendMessage to it completes. Time-out in ms of the
// layer's clock (kInfinite: none). TRUE when the event was signalled.
BOOL WaitServingSentMessages(Event& event, uint32_t timeoutMs);

// Timers. A null window gives a thread timer whose id is chosen here.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The clock of timers and message times (SystemClock() by default).
void SetGuiClock(Clock* clock);
Clock& GuiClock();

// Runs a message loop until the predicate says stop: each message goes
// through preTranslate first (TRUE: consumed) and then TranslateMessage and
// DispatchMessage. Returns FALSE when WM_QUIT arrived (it is posted again
// for the outer loop).
using PreTranslateFn = BOOL (*)(void* context, MSG* msg);
using ContinueFn = bool (*)(void* context);
BOOL RunMessageLoop(ContinueFn keepRunning, PreTranslateFn preTranslate, void* context);

// Handles everything that is ready now (sent, posted, paint, due timers)
// without waiting. Returns the number of messages dispatched. For tests and
// for loops that must not block.
int PumpMessages();

}  // namespace platform
