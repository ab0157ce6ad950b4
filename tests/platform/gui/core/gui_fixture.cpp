/*
 * Gives tests windows whose messages go first to a lambda and then, if it returns false, to the
 * default procedure. MakeWindow parks the handler in a thread-local slot, and the first message
 * that CreateWindowEx sends makes Proc move it into the table shared by all threads. Later
 * messages look it up there until WM_NCDESTROY removes it. After a failed test, TearDown saves
 * pictures of the windows still open.
 */
#include "GuiFixture.h"

#include <map>
#include <mutex>

namespace guitest {

namespace {

// Windows of several threads use the table (cross-thread tests).
std::mutex g_handlersMutex;
std::map<HWND, Handler> g_handlers;

// Creation messages arrive on the creating thread, so a slot per thread keeps windows made at the
// same time from taking each other's handler.
thread_local Handler t_pending;

// Handlers must see WM_NCCREATE and WM_CREATE, so they are installed by the
// first message of the window.
LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Handler h;
    {
        // The lock ends before the handler runs. The handler may call SetHandler, which takes this
        // same non-recursive mutex, or send to a window of another thread.
        std::lock_guard lock(g_handlersMutex);
        auto it = g_handlers.find(hwnd);
        if (it == g_handlers.end()) it = g_handlers.emplace(hwnd, std::move(t_pending)).first;
        h = it->second;  // a copy: the handler may replace itself
        // The copy in h still handles this last message; removing the entry keeps a reused handle
        // from finding an old handler.
        if (msg == WM_NCDESTROY) g_handlers.erase(it);
    }
    LRESULT r = 0;
    if (h && h(hwnd, msg, wParam, lParam, &r)) return r;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

const char* TestClass(const char* name, UINT style, HBRUSH background) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, name, &wc)) {
        wc = WNDCLASS{};
        wc.style = style;
        wc.lpfnWndProc = &Proc;
        wc.hbrBackground = background;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }
    return name;
}

HWND MakeWindow(DWORD style, int x, int y, int w, int h, HWND parent, Handler handler, int id, DWORD exStyle,
                const char* className) {
    // Only the default class is registered here; another className must have been registered
    // beforehand, for example by TestClass.
    TestClass("GuiTest", CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    t_pending = std::move(handler);
    HWND hwnd = CreateWindowEx(exStyle, className, "", style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    // If creation fails before any message arrives, the handler is still parked and would go to
    // the next window.
    t_pending = nullptr;
    return hwnd;
}

void SetHandler(HWND hwnd, Handler handler) {
    std::lock_guard lock(g_handlersMutex);
    g_handlers[hwnd] = std::move(handler);
}

Handler Painter(COLORREF color, std::vector<HWND>* log) {
    return [color, log](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT c;
        GetClientRect(hwnd, &c);
        HBRUSH b = CreateSolidBrush(color);
        FillRect(dc, &c, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        if (log) log->push_back(hwnd);
        *r = 0;
        return true;
    };
}

void GuiTest::TearDown() {
    if (HasFailure()) {
        HWND tops[16];
        int n = EnumTopLevelWindows(tops, 16);
        // The count is checked against the array size as well, so a larger answer cannot lead past
        // tops.
        for (int i = 0; i < n && i < 16; ++i) {
            std::string path = ::testing::TempDir() + "gui_failure_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                               std::to_string(i) + ".png";
            platform::headless::SaveWindowPng(tops[i], path);
        }
    }
}

}  // namespace guitest
