/*
 * Keeps the window classes and the window tree, and carries out creation, destruction, lookup and
 * per-window values. A handle is a key into one table, and parents, owners and children are linked
 * by handle, so each link is looked up when followed. One recursive lock guards the tables and the
 * z-order lists, and a record pointer is good only while that lock is held. Messages are sent
 * after this code has released the lock, because a window procedure may create or destroy windows;
 * creation and destruction therefore look the handle up again after sending.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <strings.h>
#include <functional>
#include <unordered_map>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {
namespace detail {

namespace {

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

// The tables are never destroyed: window objects with static storage may
// still look them up while the program exits.
std::map<std::string, std::shared_ptr<WindowClassRec>, CaseLess>& Classes() {
    static auto* classes = new std::map<std::string, std::shared_ptr<WindowClassRec>, CaseLess>;
    return *classes;
}

std::unordered_map<uintptr_t, std::unique_ptr<WindowRec>>& Windows() {
    static auto* windows = new std::unordered_map<uintptr_t, std::unique_ptr<WindowRec>>;
    return *windows;
}

// Handles come out as 0x10000, 0x10004 and so on. The counter only goes up, so a stale handle does
// not come to name a newer window.
std::atomic<uintptr_t> g_nextHandle{0x10000};

thread_local AttachHook t_attachHook = nullptr;
thread_local void* t_attachContext = nullptr;

// A string name is its own key, while an integer name becomes '#' and its decimal value, so 42
// gives "#42" and matches the string "#42". A null pointer would count as integer 0, which is why
// the callers turn null away first.
std::string ClassKey(const char* name) {
    if (!IS_INTRESOURCE(name)) return name;
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(name));
    key.insert(key.begin(), '#');
    return key;
}

}  // namespace

// Recursive because functions that hold it call others that take it again, as CreateWindowEx does
// with TopLevelOf.
std::recursive_mutex& TreeLock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

// Call with TreeLock held and drop the pointer before releasing it, since Unlink takes the record
// out of the table and frees it. Null and unknown handles both give null.
WindowRec* Find(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = Windows().find(reinterpret_cast<uintptr_t>(hwnd));
    return it == Windows().end() ? nullptr : it->second.get();
}

std::vector<HWND>& TopLevels() {
    static auto* tops = new std::vector<HWND>;
    return *tops;
}


// Climbs parent links only, never owner links, so an owned top-level window is its own answer.
HWND TopLevelOf(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    while (w && w->parent) w = Find(w->parent);
    return w ? w->handle : nullptr;
}

std::vector<HWND> WindowsOfThread(DWORD threadId) {
    std::lock_guard lock(TreeLock());
    std::vector<HWND> out;
    // Depth first, parents before children, in z-order.
    std::function<void(HWND)> walk = [&](HWND h) {
        WindowRec* w = Find(h);
        if (!w) return;
        // The walk goes on below windows of other threads, so a child that this thread created
        // inside another thread's window is found too.
        if (w->threadId == threadId) out.push_back(h);
        // Bottom of the z-order first, so upper siblings paint over lower ones.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) walk(*it);
    };
    for (HWND top : TopLevels()) walk(top);
    return out;
}

void SetCreateAttach(AttachHook hook, void* context) {
    t_attachHook = hook;
    t_attachContext = context;
}

}  // namespace detail

using namespace detail;

// Gives 0 for a missing name or one already taken. The record keeps its own copies of the class
// name and of a string menu name, so the caller's strings may go away afterwards.
ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName) return 0;
    std::lock_guard lock(TreeLock());
    std::string key = ClassKey(wc->lpszClassName);
    if (Classes().count(key)) return 0;
    auto rec = std::make_shared<WindowClassRec>();
    rec->wc = *wc;
    rec->name = key;
    rec->wc.lpszClassName = nullptr;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        rec->menuName = wc->lpszMenuName;
        rec->wc.lpszMenuName = nullptr;
    }
    if (!rec->wc.lpfnWndProc) rec->wc.lpfnWndProc = &DefWindowProc;
    Classes()[key] = rec;
    return static_cast<ATOM>(0xC000 + Classes().size());
}

// Windows already made from the class go on working, since each holds a shared pointer to the
// class record; only new lookups by name fail.
BOOL UnregisterClass(const char* className, HINSTANCE) {
    if (!className) return FALSE;
    std::lock_guard lock(TreeLock());
    return Classes().erase(ClassKey(className)) ? TRUE : FALSE;
}

// A null out only tests whether the class exists. The class name handed back points into the class
// record and must not outlive it.
BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
    if (!className) return FALSE;
    std::lock_guard lock(TreeLock());
    auto it = Classes().find(ClassKey(className));
    if (it == Classes().end()) return FALSE;
    if (out) {
        *out = it->second->wc;
        out->lpszClassName = it->second->name.c_str();
    }
    return TRUE;
}

std::string GetClassNameString(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buf, int size) {
    std::string name = GetClassNameString(hwnd);
    if (!buf || size <= 0) return 0;
    int n = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(buf, name.data(), static_cast<size_t>(n));
    buf[n] = 0;
    return n;
}

DWORD GetClassLong(HWND hwnd, int index) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || index != GCL_STYLE) return 0;
    return w->cls->wc.style;
}

// The record is built and linked under the lock, then the creation messages are sent without it.
// From the first message on the handle is live, so a handler may use it or even destroy it.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    HWND hwnd = nullptr;
    EnsureThreadQueue();
    {
        std::lock_guard lock(TreeLock());
        if (!className) return nullptr;
        auto it = Classes().find(ClassKey(className));
        if (it == Classes().end()) return nullptr;
        WindowRec* parentRec = Find(parent);
        if ((style & WS_CHILD) && !parentRec) return nullptr;
        auto rec = std::make_unique<WindowRec>();
        hwnd = reinterpret_cast<HWND>(g_nextHandle.fetch_add(4));
        rec->handle = hwnd;
        rec->cls = it->second;
        rec->proc = it->second->wc.lpfnWndProc;
        rec->style = style;
        rec->exStyle = exStyle;
        rec->threadId = GetCurrentThreadId();
        // A default x sets both coordinates to 0, whatever y holds, and a default width sets the
        // size to 300 by 200, whatever height holds.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = 300, height = 200;
        // Negative sizes become 0, so a width of -5 gives right equal to left. The client area
        // starts as the whole window until RecalcClient runs.
        rec->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        rec->client = RECT{0, 0, std::max(width, 0), std::max(height, 0)};
        rec->text = windowName ? windowName : "";
        if (style & WS_CHILD) {
            rec->parent = parent;
            rec->id = reinterpret_cast<UINT_PTR>(menuOrId);
            parentRec->children.push_back(hwnd);
        } else {
            // The owner is raised to a top-level window, so a popup opened from a button belongs
            // to the button's top-level window and is destroyed with it.
            rec->owner = parent ? TopLevelOf(parent) : nullptr;
            rec->image = std::make_shared<Image>(std::max(width, 0), std::max(height, 0));
            auto& tops = TopLevels();
            auto pos = tops.begin();
            // With topmost A and B ahead of C, a new plain window lands third, giving A, B, new,
            // C; a topmost one goes to the very front.
            if (!(exStyle & WS_EX_TOPMOST))
                while (pos != tops.end() && Find(*pos) && (Find(*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
            tops.insert(pos, hwnd);
        }
        Windows()[reinterpret_cast<uintptr_t>(hwnd)] = std::move(rec);
    }
    if (t_attachHook) {
        // Copied and cleared before the call, so that a window created inside the hook does not
        // fire it again. The hook runs before WM_NCCREATE and so gets the handle ahead of the
        // creation messages.
        AttachHook hook = t_attachHook;
        void* ctx = t_attachContext;
        t_attachHook = nullptr;
        t_attachContext = nullptr;
        hook(hwnd, ctx);
    }
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    RecalcClient(hwnd);
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler may have destroyed the window without answering -1.
    if (!IsWindow(hwnd)) return nullptr;
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    RECT wr;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return nullptr;
        wr = w->rect;
        // The client offset is added to the window's corner, because WM_MOVE reports the client
        // origin: a window at 10 with a client offset of 4 gives 14.
        wr.left += w->client.left;
        wr.top += w->client.top;
    }
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(wr.left, wr.top));
    if (!IsWindow(hwnd)) return nullptr;
    if (style & WS_VISIBLE) {
        {
            std::lock_guard lock(TreeLock());
            if (WindowRec* w = Find(hwnd)) w->frame = true;
        }
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (!(style & WS_CHILD))
        if (FrontEnd* fe = GetFrontEnd()) fe->TopLevelChanged(hwnd);
    return hwnd;
}

namespace {

// Last step of destruction. The record is moved out under the lock but freed when rec goes out of
// scope, after the lock is released and the front end has been told, so the handle is already
// unknown when TopLevelDestroyed runs.
void Unlink(HWND hwnd) {
    std::unique_ptr<WindowRec> rec;
    bool top = false;
    {
        std::lock_guard lock(TreeLock());
        auto it = Windows().find(reinterpret_cast<uintptr_t>(hwnd));
        if (it == Windows().end()) return;
        rec = std::move(it->second);
        Windows().erase(it);
        if (rec->parent) {
            if (WindowRec* p = Find(rec->parent)) std::erase(p->children, hwnd);
        } else {
            std::erase(TopLevels(), hwnd);
            top = true;
        }
    }
    if (top)
        if (FrontEnd* fe = GetFrontEnd()) fe->TopLevelDestroyed(hwnd);
}

// The caller must have set destroying on hwnd, which makes a DestroyWindow call from one of its
// handlers return at once. The children go completely before hwnd gets WM_NCDESTROY, and the
// record is unlinked last so that the handle still resolves until then.
void DestroyTree(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard lock(TreeLock());
        // Copied after WM_DESTROY, so children added or removed by that handler are taken into
        // account, and the loop does not walk a list that Unlink is shrinking.
        if (WindowRec* w = Find(hwnd)) children = w->children;
    }
    for (HWND c : children) {
        {
            std::lock_guard lock(TreeLock());
            WindowRec* cw = Find(c);
            if (!cw || cw->destroying) continue;
            cw->destroying = true;
        }
        DestroyTree(c);
    }
    InputForget(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    DWORD thread = 0;
    {
        std::lock_guard lock(TreeLock());
        if (WindowRec* w = Find(hwnd)) thread = w->threadId;
    }
    QueueForget(hwnd, thread);
    ForgetTemporaryWnd(hwnd);
    Unlink(hwnd);
}

}  // namespace

// Owned windows go first, then the tree below hwnd. The destroying flag is set in the same locked
// step as the lookup, so a nested or second call returns TRUE without repeating the work.
BOOL DestroyWindow(HWND hwnd) {
    std::vector<HWND> owned;
    HWND parent = nullptr;
    RECT area{};
    bool visible = false;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return FALSE;
        if (w->destroying) return TRUE;
        w->destroying = true;
        for (HWND top : TopLevels())
            if (WindowRec* t = Find(top); t && t->owner == hwnd) owned.push_back(top);
        parent = w->parent;
        area = w->rect;
        visible = (w->style & WS_VISIBLE) != 0;
    }
    for (HWND o : owned) DestroyWindow(o);
    if (parent && visible) InvalidateRect(parent, &area, TRUE);
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return w->parent;
    return w->owner;
}

HWND GetAncestorParent(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w ? w->parent : nullptr;
}

HWND GetTopLevel(HWND hwnd) { return TopLevelOf(hwnd); }

HWND GetDesktopWindow() { return nullptr; }

// All commands but GW_CHILD and GW_OWNER work on the sibling list, which for a window without a
// parent is the top-level list. Next means lower in the z-order, and running off either end gives
// null.
HWND GetWindow(HWND hwnd, UINT cmd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    const std::vector<HWND>* siblings = &TopLevels();
    if (w->parent) {
        WindowRec* p = Find(w->parent);
        if (!p) return nullptr;
        siblings = &p->children;
    }
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    if (it == siblings->end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return (it + 1) == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings->begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) {
        std::lock_guard lock(TreeLock());
        return TopLevels().empty() ? nullptr : TopLevels().front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

// Returns the full count even when it exceeds max: with 5 windows and max 3, three handles are
// written and 5 is returned. A null out just counts.
int EnumTopLevelWindows(HWND* out, int max) {
    std::lock_guard lock(TreeLock());
    int n = 0;
    for (HWND h : TopLevels()) {
        if (n < max && out) out[n] = h;
        ++n;
    }
    return n;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<int32_t>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default: return 0;
    }
}

// Only stores the value and returns the old one. Nothing is redrawn or recalculated, so a caller
// that changes the frame must follow with SetWindowPos, as ShowScrollBar does.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    LONG_PTR old = 0;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return 0;
        switch (index) {
        case GWL_STYLE:
            old = static_cast<LONG_PTR>(static_cast<int32_t>(w->style));
            w->style = static_cast<DWORD>(value);
            break;
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            break;
        case GWL_ID:
            old = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(value);
            break;
        case GWL_USERDATA:
            old = w->userData;
            w->userData = value;
            break;
        case GWL_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWL_HWNDPARENT:
            old = reinterpret_cast<LONG_PTR>(w->owner);
            // Changes the owner and never the parent; for a window that has a parent the value is
            // ignored.
            if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
            break;
        default: return 0;
        }
    }
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC)); }

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return DefWindowProc(hwnd, msg, wParam, lParam);
    return proc(hwnd, msg, wParam, lParam);
}

int GetDlgCtrlID(HWND hwnd) { return static_cast<int>(GetWindowLongPtr(hwnd, GWL_ID)); }

HWND GetDlgItem(HWND parent, int id) {
    std::lock_guard lock(TreeLock());
    WindowRec* p = Find(parent);
    if (!p) return nullptr;
    for (HWND c : p->children)
        if (WindowRec* cw = Find(c); cw && static_cast<int>(cw->id) == id) return c;
    return nullptr;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// For a 3-character text the buffer has 4 bytes and GetWindowText gets size 4, terminator
// included. The string is then cut to the count the window reports as copied.
std::string GetWindowTextString(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(got, 0)));
    return s;
}

// The pointer is stored as it is and not freed with the window, so whoever set it must clean up.
// GetProp cannot tell a stored null from a missing name.
BOOL SetProp(HWND hwnd, const char* name, void* value) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !name) return FALSE;
    w->props[name] = value;
    return TRUE;
}

void* GetProp(HWND hwnd, const char* name) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

void* RemoveProp(HWND hwnd, const char* name) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    void* v = it->second;
    w->props.erase(it);
    return v;
}

}  // namespace platform
