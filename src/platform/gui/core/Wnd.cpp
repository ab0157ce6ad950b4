/*
 * Ties CWnd objects to window handles and routes each message to a handler found in the object's
 * message maps. AfxWndProc finds the attached object, notes the message in t_current and calls
 * WindowProc, which tries OnWndMsg and then the default procedure. Commands and notifications are
 * offered to the sending control's object before the receiving window's own map. A handle with no
 * attached object can still be wrapped in a temporary CWnd, kept until ForgetTemporaryWnd drops
 * it. The modal loop and window class registration build on the same pieces.
 */
#include "platform/gui/core/Wnd.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/gui/core/AfxGdi.h"
#include "platform/gui/core/DialogKeys.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

using namespace detail;

namespace {

// The message being dispatched on this thread, or null outside a dispatch. It points at a local of
// AfxWndProc, so it must not be kept beyond the handler.
thread_local const MSG* t_current = nullptr;

// Guards both maps of temporaries. The typed map also keys on the class, so one handle can have a
// wrapper for each type.
std::mutex g_tempMutex;
std::unordered_map<HWND, std::unique_ptr<CWnd>> g_temporaries;
std::map<std::pair<HWND, std::type_index>, std::unique_ptr<CWnd>> g_typedTemporaries;

void SetObject(HWND hwnd, CWnd* object) {
    std::lock_guard lock(TreeLock());
    if (WindowRec* w = Find(hwnd)) w->object = object;
}

// Searches a class's own entries before those of its base, so a derived handler wins. A null thunk
// ends an entry table. Identifiers are compared for commands, notifications and UI updates only,
// with both ends included: a range of 100 to 110 takes 110 but not 111.
const MessageMapEntry* FindEntry(const MessageMap* map, MapKind kind, UINT message, UINT id) {
    for (const MessageMap* m = map; m; m = m->base ? m->base() : nullptr) {
        for (const MessageMapEntry* e = m->entries; e && e->thunk; ++e) {
            if (e->kind != kind || e->message != message) continue;
            if ((kind == MapKind::Command || kind == MapKind::Notify || kind == MapKind::UpdateUI) &&
                (id < e->idFirst || id > e->idLast))
                continue;
            return e;
        }
    }
    return nullptr;
}

// Relies on the colour messages having consecutive numbers; the same base is subtracted later to
// get the control type.
bool IsCtlColor(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

}  // namespace

struct CWndAccess {
    static void SetSuper(CWnd* w, WNDPROC p) { w->m_pfnSuper = p; }
};

namespace {
void CreateAttachHook(HWND hwnd, void* context) {
    auto* wnd = static_cast<CWnd*>(context);
    // Attaching comes before the procedure is swapped, so AfxWndProc finds the object from its
    // first message on.
    wnd->Attach(hwnd);
    wnd->PreSubclassWindow();
    WNDPROC old = SetWindowProc(hwnd, &AfxWndProc);
    // If AfxWndProc was already installed, keeping it as the super procedure would make
    // DefWindowProc call back into it without end. Null selects the platform default instead.
    CWndAccess::SetSuper(wnd, old == &AfxWndProc ? nullptr : old);
}
}  // namespace

namespace detail {
void ForgetTemporaryWnd(HWND hwnd) {
    // The wrappers are moved out here and destroyed when the function returns, after the mutex has
    // been released.
    std::vector<std::unique_ptr<CWnd>> victims;
    {
        std::lock_guard lock(g_tempMutex);
        auto it = g_temporaries.find(hwnd);
        if (it != g_temporaries.end()) {
            victims.push_back(std::move(it->second));
            g_temporaries.erase(it);
        }
        for (auto t = g_typedTemporaries.begin(); t != g_typedTemporaries.end();) {
            if (t->first.first == hwnd) {
                victims.push_back(std::move(t->second));
                t = g_typedTemporaries.erase(t);
            } else {
                ++t;
            }
        }
    }
    // With the handle cleared, the destructor returns at its first check and leaves the window
    // alone.
    for (auto& v : victims) v->m_hWnd = nullptr;
}
}  // namespace detail

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (!m_hWnd) return;
    HWND h = m_hWnd;
    // Only the attached object takes its window down with it; a temporary wrapper fails this test.
    if (FromHandlePermanent(h) == this) {
        // The link is cut before the window is destroyed, so the messages sent meanwhile do not
        // reach an object that is being torn down.
        SetObject(h, nullptr);
        // The procedure is put back only if AfxWndProc is still in place, so one installed later
        // is not overwritten.
        if (GetWindowProc(h) == &AfxWndProc) SetWindowProc(h, m_pfnSuper ? m_pfnSuper : &::platform::DefWindowProc);
        m_hWnd = nullptr;
        ::platform::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    std::lock_guard lock(TreeLock());
    WindowRec* w = Find(hwnd);
    return w ? w->object : nullptr;
}

// Prefers the attached object and otherwise makes one wrapper per handle, returned again on later
// calls. The map owns the wrapper: callers must not delete it, and the pointer ends when the
// window is forgotten or gets a real object.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    if (!IsWindow(hwnd)) return nullptr;
    std::lock_guard lock(g_tempMutex);
    auto& slot = g_temporaries[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

// Works like FromHandle, but make supplies an object of the wanted class, and an attached object
// is not looked for.
CWnd* CWnd::TemporaryOfType(HWND hwnd, const std::type_info& type, std::unique_ptr<CWnd> (*make)()) {
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    std::lock_guard lock(g_tempMutex);
    auto& slot = g_typedTemporaries[{hwnd, std::type_index(type)}];
    if (!slot) {
        slot = make();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hwnd) {
    // Keeps the pairing one to one: an object that has a handle, or a window that has an object,
    // is refused.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    ForgetTemporaryWnd(hwnd);
    m_hWnd = hwnd;
    SetObject(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    // The record is cleared only if it points here, so detaching a wrapper cannot unhook another
    // object. The window itself lives on.
    if (h && FromHandlePermanent(h) == this) SetObject(h, nullptr);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC old = SetWindowProc(hwnd, &AfxWndProc);
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND h = ::platform::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    HWND h = m_hWnd;
    if (!h) return nullptr;
    // Puts back the procedure saved by subclassing, or the platform default if none was saved.
    SetWindowProc(h, m_pfnSuper ? m_pfnSuper : &::platform::DefWindowProc);
    m_pfnSuper = nullptr;
    return Detach();
}

// An override may edit the structure or return FALSE to cancel, as CreateEx takes its creation
// arguments from the structure afterwards.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, void* param) {
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) return FALSE;
    // The hook is set for this one call, so the object is attached while the window is being
    // created. It must be cleared afterwards, or a later window on this thread could be given to
    // this object.
    SetCreateAttach(&CreateAttachHook, this);
    HWND h = ::platform::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                        cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    SetCreateAttach(nullptr, nullptr);
    return h ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
    // Turns edges into sizes, so left 10 and right 110 give a width of 100. The child identifier
    // travels in the menu argument.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::platform::DestroyWindow(m_hWnd);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) return DefWindowProc(hwnd, message, wParam, lParam);
    MSG current;
    current.hwnd = hwnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    // A handler may send further messages; saving the outer pointer lets Default and reflection
    // see the right message again once they return.
    const MSG* saved = t_current;
    t_current = &current;
    ++wnd->m_nDispatchDepth;
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    // Detaching after the handlers have run leaves them a valid m_hWnd during WM_NCDESTROY.
    if (message == WM_NCDESTROY) {
        wnd->Detach();
        wnd->m_bPendingPostNcDestroy = true;
    }
    t_current = saved;
    // The final callback waits for the outermost dispatch. If a WM_CLOSE handler at depth 1
    // destroys the window, WM_NCDESTROY runs at depth 2 and only sets the flag; the callback comes
    // when the WM_CLOSE call drops the depth to 0. The object must not be touched after it.
    if (--wnd->m_nDispatchDepth == 0 && wnd->m_bPendingPostNcDestroy) {
        wnd->m_bPendingPostNcDestroy = false;
        wnd->PostNcDestroy();  // may delete the object
    }
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The replaced procedure comes first, so a subclassed control keeps its built-in behaviour.
    if (m_pfnSuper) return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::platform::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the parameters as they arrived, not values the handler has changed. Outside a dispatch
// it does nothing and returns 0.
LRESULT CWnd::Default() {
    const MSG* m = t_current;
    if (!m) return 0;
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

const MSG* CWnd::GetCurrentMessage() { return t_current; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target window and then to each parent, up to and including stop.
// Windows without an attached object are skipped, and a null stop lets the walk run to the end of
// the chain.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = GetAncestorParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return TRUE;
        if (h == stop) break;
    }
    return FALSE;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT local = 0;
    if (!result) result = &local;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!lParam) return FALSE;
        return OnNotify(wParam, lParam, result);
    }
    if (IsCtlColor(message)) {
        // All the colour messages share one WM_CTLCOLOR entry. The structure carries the control,
        // its device context and the kind of control, so the handler can tell them apart.
        AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        const MessageMapEntry* e = FindEntry(GetMessageMap(), MapKind::Message, WM_CTLCOLOR, 0);
        return e ? e->thunk(this, 0, reinterpret_cast<LPARAM>(&ctl), result) : FALSE;
    }
    const MessageMapEntry* e = FindEntry(GetMessageMap(), MapKind::Message, message, 0);
    return e ? e->thunk(this, wParam, lParam, result) : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the identifier and the high word the code: 0x00010064 gives id 100 and code
    // 1.
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    // The control's own object may handle its command first; only if it declines does this window
    // look in its map.
    if (control && ReflectLastMsg(control)) return TRUE;
    return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* n = reinterpret_cast<NMHDR*>(lParam);
    if (n->hwndFrom && ReflectLastMsg(n->hwndFrom, result)) return TRUE;
    const MessageMapEntry* e = FindEntry(GetMessageMap(), MapKind::Notify, n->code, static_cast<UINT>(n->idFrom));
    return e ? e->thunk(this, n->idFrom, lParam, result) : FALSE;
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void*) {
    if (code == CN_UPDATE_COMMAND_UI) {
        // Update requests are matched by identifier alone, and extra reaches the handler through
        // the lParam.
        const MessageMapEntry* e = FindEntry(GetMessageMap(), MapKind::UpdateUI, 0, id);
        return e ? e->thunk(this, id, reinterpret_cast<LPARAM>(extra), nullptr) : FALSE;
    }
    const MessageMapEntry* e = FindEntry(GetMessageMap(), MapKind::Command, static_cast<UINT>(code), id);
    return e ? e->thunk(this, id, 0, nullptr) : FALSE;
}

// Takes the message from t_current, so it works only while the parent is dispatching it. Without
// an attached child object it returns FALSE and the parent carries on.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    CWnd* w = FromHandlePermanent(child);
    const MSG* m = t_current;
    if (!w || !m) return FALSE;
    LRESULT local = 0;
    return w->OnChildNotify(m->message, m->wParam, m->lParam, result ? result : &local);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks in the child's own map for handlers of messages its parent received. Identifiers are not
// compared, since the child is itself the sender.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const MessageMap* map = GetMessageMap();
    if (message == WM_COMMAND) {
        const MessageMapEntry* e = FindEntry(map, MapKind::ReflectCommand, HIWORD(wParam), 0);
        return e ? e->thunk(this, wParam, lParam, result) : FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* n = reinterpret_cast<NMHDR*>(lParam);
        if (!n) return FALSE;
        const MessageMapEntry* e = FindEntry(map, MapKind::ReflectNotify, n->code, 0);
        return e ? e->thunk(this, wParam, lParam, result) : FALSE;
    }
    if (IsCtlColor(message)) {
        AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        const MessageMapEntry* e = FindEntry(map, MapKind::ReflectMessage, WM_CTLCOLOR, 0);
        return e ? e->thunk(this, 0, reinterpret_cast<LPARAM>(&ctl), result) : FALSE;
    }
    const MessageMapEntry* e = FindEntry(map, MapKind::ReflectMessage, message, 0);
    return e ? e->thunk(this, wParam, lParam, result) : FALSE;
}

int CWnd::RunModalLoop(DWORD) {
    m_bContinueModal = true;
    // The result stays -1 if the window disappears before EndModalLoop is called.
    m_nModalResult = -1;
    MSG msg;
    while (ContinueModal() && m_hWnd && IsWindow(m_hWnd)) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // WM_QUIT was meant for the whole thread, so it is posted again for the loop outside
            // this one.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        if (WalkPreTranslateTree(nullptr, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    m_bContinueModal = false;
    return m_nModalResult;
}

void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    if (m_bContinueModal) {
        m_bContinueModal = false;
        // The loop may be waiting in GetMessage; an empty message wakes it so that it tests the
        // flag again.
        PostMessage(WM_NULL);
    }
}

BOOL CWnd::ContinueModal() { return m_bContinueModal ? TRUE : FALSE; }

BOOL AfxRegisterClass(WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName) return FALSE;
    // A class that already exists counts as success, so repeated registration does no harm.
    if (GetClassInfo(wc->hInstance, wc->lpszClassName, nullptr)) return TRUE;
    return RegisterClass(wc) ? TRUE : FALSE;
}

// Builds the class name from the attributes, so equal attributes share one class and it is
// registered only on first use.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::mutex m;
    static std::unordered_map<std::string, std::unique_ptr<std::string>> names;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    std::lock_guard lock(m);
    auto& slot = names[buf];
    if (!slot) {
        // The string is held by pointer in a static map, so the returned name stays valid even
        // when the map grows.
        slot = std::make_unique<std::string>(buf);
        WNDCLASS wc;
        wc.style = classStyle;
        wc.lpfnWndProc = &DefWindowProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = slot->c_str();
        AfxRegisterClass(&wc);
    }
    return slot->c_str();
}

}  // namespace platform
