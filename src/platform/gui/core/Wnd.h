/*
 * Binds C++ objects to window handles and turns raw window messages into typed member calls. The
 * ON_ macros each expand to one row of a static table; the row's captureless lambda casts the
 * CWnd* to the class that owns the table, unpacks wParam and lParam and calls the handler. The
 * virtual GetMessageMap gives the table of the object's real class, and each table's base function
 * leads to the next one up. Handlers pass a message on through Default(), which needs no arguments
 * because the message being handled is kept for GetCurrentMessage(). Most other CWnd members are
 * thin wrappers that call the free function of the same name with m_hWnd.
 */
#pragma once
// CWnd: the framework's C++ window object, attached to a window handle, with
// message maps, reflection of control notifications to the control's own
// object, PreTranslateMessage, modal loops, and deletion after the final
// destroy (PostNcDestroy) that is safe inside the window's own handler.
//
// A class declares DECLARE_MESSAGE_MAP() and lists its handlers between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP() with the ON_... entries
// below; handlers have the framework's signatures (OnPaint(), OnSize(UINT,
// int, int), OnLButtonDown(UINT, CPoint)...). A message without an entry goes
// to the base class's map, then to DefWindowProc (or to the procedure the
// window had before it was subclassed). CWnd's own handlers run Default().

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/gui/core/AfxTypes.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/Window.h"

namespace platform {

class CWnd;
// A declaration is enough for the pointers in this header, but the thunks of ON_WM_ERASEBKGND and
// ON_WM_CTLCOLOR call CDC::FromHandle, so a source file that uses those entries needs the full CDC
// definition.
class CDC;
class CFont;
class CRgn;
class CScrollBar;
class CCmdUI;

// Reflected messages come back to the control's map as WM_REFLECT_BASE + message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// OnCmdMsg codes besides the control notification codes.
constexpr int CN_COMMAND = 0;
// A WM_COMMAND notification code is a 16-bit word, 0 to 65535, so -1 held in an int cannot be
// mistaken for one.
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Message map entry kinds.
enum class MapKind : uint8_t {
    Message,        // message number (WM_CTLCOLOR matches every WM_CTLCOLORxxx)
    // ON_COMMAND stores code 0 here, the value of CN_COMMAND, so menu commands and control
    // notifications share one kind of row and differ only by code.
    Command,        // WM_COMMAND with notification code and id range
    Notify,         // WM_NOTIFY with code and id range
    UpdateUI,       // command update handler, id range
    // Reflected rows leave the id range at 0, 0: the row already belongs to the control's own
    // class, so only the code is needed to choose it.
    ReflectCommand, // WM_COMMAND reflected to the control, by code
    ReflectNotify,  // WM_NOTIFY reflected to the control, by code
    // lParam keeps the layout of the unreflected message, so the reflected colour and draw entries
    // cast it to the same structures as the parent's entries do.
    ReflectMessage, // another message reflected to the control (WM_CTLCOLOR, WM_DRAWITEM...)
};

// A handler thunk: TRUE when the message was handled; *result its answer.
// For Command/Notify entries wParam carries the control id.
using MapThunk = BOOL (*)(CWnd* self, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One row of a message map. The rows are plain data with a function pointer, so a table can be a
// static array. Which fields count depends on kind: Message rows leave the ids at 0, and Command
// rows use message for the notification code.
struct MessageMapEntry {
    MapKind kind;
    // Codes are cast to UINT when the row is built, so a negative WM_NOTIFY code wraps: -2 is
    // stored as 4294967294. A code must get the same cast before it is compared with this field.
    UINT message;  // message number, or the notification code
    // Both ends belong to the range. The single-id macros write the same id into idFirst and
    // idLast, which would match nothing if the last id were left out.
    UINT idFirst;
    UINT idLast;
    // The end test has to look at this field and not at message, since 0 is an ordinary value
    // there for command rows.
    MapThunk thunk;  // null ends the table
};

// One class's table plus the way to its base class's table.
struct MessageMap {
    // A function rather than a pointer to the map: each map is a static local of
    // GetThisMessageMap, so asking for it through a call builds it on first use and no link
    // depends on the order in which source files are initialised.
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

// Colour request passed to a reflected WM_CTLCOLOR handler.
struct AFX_CTLCOLOR {
    // The control that is about to be painted, not the parent whose map may be handling the
    // request. ON_WM_CTLCOLOR turns it into the CWnd* argument; the reflected form leaves it out,
    // because there the control is the object itself.
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// Command update target (menus and tool bars fill it; see OnCmdMsg).
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // Starts true, so an item whose update handler never calls Enable() counts as enabled.
    bool m_bEnabled = true;
    int m_nCheck = 0;
    // Tells that Enable() was called, not that the state differs: Enable(TRUE) on an enabled item
    // sets it as well. It separates an item that a handler decided on from one left at its
    // default.
    bool m_bEnableChanged = false;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE) { m_bEnabled = on != 0; m_bEnableChanged = true; }
    // The value is kept as given and not reduced to 0 or 1, so a third state such as 2 survives.
    virtual void SetCheck(int check = 1) { m_nCheck = check; }
    // Does nothing here; a target that has a caption overrides it, and handlers may call it on any
    // target.
    virtual void SetText(const char* /*text*/) {}
};

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    // Copying is barred because an object stands for one window: two objects holding the same
    // handle would both claim its messages and its destruction.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while no window is attached. It is public and many inline wrappers pass it on untested,
    // so code that may run before creation or after destruction has to check it first.
    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    // Reads the member directly, so it gives null for an object without a window, but the object
    // pointer itself must be valid.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Creation and attachment.
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* context = nullptr);
    // The idOrMenu argument follows the Windows convention: a menu handle for a top-level window,
    // the control id cast to HMENU for a child. The overload below takes a CWnd* parent and a
    // plain UINT id instead.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU idOrMenu, void* param = nullptr);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL DestroyWindow();
    BOOL Attach(HWND hwnd);  // no subclassing: messages still go to the old procedure
    HWND Detach();
    // Routes the window's messages through this object (PreSubclassWindow first).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // The object attached to a window; for a window without one, a
    // temporary CWnd that lives until the window is destroyed.
    static CWnd* FromHandle(HWND hwnd);
    // Gives null for a window without an attached object, where FromHandle would supply a
    // temporary. FromHandleAs relies on this to tell the two cases apart.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The same typed: the attached object when it is a T, else a temporary T
    // (living until the window is destroyed); null when another kind of
    // object is attached. Use it where the framework hands out typed wrappers
    // (a list's header control, a dialog's buttons).
    template <class T>
    static T* FromHandleAs(HWND hwnd) {
        // The attached object is looked up first, so a temporary never stands in for a real object
        // with its own state and handlers.
        CWnd* attached = FromHandlePermanent(hwnd);
        // The dynamic_cast gives null when the attached object is of another class. Callers must
        // test the result even when the window certainly exists.
        if (attached) return dynamic_cast<T*>(attached);
        // typeid(T) tells TemporaryOfType which class is wanted and the lambda makes one if
        // needed. The static_cast has no run-time check, so it is right only while that function
        // returns an object of exactly the type asked for. The lambda captures nothing, which lets
        // it convert to the plain function pointer parameter; T needs a default constructor and
        // must derive from CWnd.
        return static_cast<T*>(TemporaryOfType(hwnd, typeid(T), [] { return std::unique_ptr<CWnd>(new T); }));
    }

    // Overridables.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // By framework convention TRUE means that the message has been consumed and must not be
    // dispatched as well.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PreSubclassWindow() {}
    // The structure comes by non-const reference so that an override can change the class name,
    // styles or position before the window is made.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Empty here, so a CWnd on the stack or inside another object outlives its window. A class
    // created with new that should clean up after itself overrides this with delete this, and must
    // then touch no member afterwards.
    virtual void PostNcDestroy() {}
    // wParam packs the control or menu id in its low word and the notification code in its high
    // word; lParam is the control's handle, or 0 for a menu or accelerator.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message that the parent reflects back to this control; TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // One entry point for both commands and their update requests, chosen by code. For an update,
    // the CCmdUI ends up as the lParam that the ON_UPDATE_COMMAND_UI thunk casts back.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
    // Virtual, so dispatch starts at the table of the object's most derived class that declares a
    // map.
    virtual const MessageMap* GetMessageMap() const;
    // Static, so it names one fixed class's table whatever the object is. The base links must use
    // this one: through the virtual version each link would lead back to the most derived table
    // and the search would never end.
    static const MessageMap* GetThisMessageMap();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Reflects the current message to the child's object.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    // Default handling of the message being handled now.
    LRESULT Default();
    // Gives handlers the raw parameters that their typed signature drops, such as the update
    // region in wParam of WM_NCPAINT.
    static const MSG* GetCurrentMessage();
    // PreTranslateMessage from the message's window up to (excluding) stop.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Modal loop: dispatches messages (with PreTranslateMessage) until
    // EndModalLoop; returns its result (-1 when WM_QUIT arrived).
    int RunModalLoop(DWORD flags = 0);
    virtual void EndModalLoop(int result);
    virtual BOOL ContinueModal();
    // Starts at the value that RunModalLoop also returns for WM_QUIT, so a dialog that ends its
    // loop with -1 cannot be told from a quit. Use other numbers for real results.
    int m_nModalResult = -1;

    // The tree.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    // The result is typed only as CWnd. Where the control's own methods are needed, pass the
    // handle to FromHandleAs instead of casting this pointer, which may be a plain temporary.
    CWnd* GetDlgItem(int id) const;
    // The ::platform:: prefix is required here and in the wrappers below: inside the class the
    // member hides the free function of the same name, and an unqualified call would find the
    // member and fail to compile.
    int GetDlgCtrlID() const { return ::platform::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    BOOL IsChild(const CWnd* wnd) const;
    BOOL IsWindowVisible() const { return ::platform::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::platform::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::platform::EnableWindow(m_hWnd, enable); }
    BOOL ShowWindow(int cmd) { return ::platform::ShowWindow(m_hWnd, cmd); }

    // Styles.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

    // Text and font.
    void SetWindowText(const char* text) { ::platform::SetWindowText(m_hWnd, text); }
    // Passes the text as a C string, so it ends at the first null character inside the string.
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    // The size counts the terminating null, as in Windows: a buffer of 10 holds at most 9
    // characters. The std::string overload needs no size from the caller.
    int GetWindowText(char* buf, int size) const { return ::platform::GetWindowText(m_hWnd, buf, size); }
    void GetWindowText(std::string& out) const { out = GetWindowTextString(m_hWnd); }
    int GetWindowTextLength() const { return ::platform::GetWindowTextLength(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Geometry.
    void GetClientRect(RECT* r) const { ::platform::GetClientRect(m_hWnd, r); }
    void GetWindowRect(RECT* r) const { ::platform::GetWindowRect(m_hWnd, r); }
    void ClientToScreen(POINT* p) const { ::platform::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(RECT* r) const;
    void ScreenToClient(POINT* p) const { ::platform::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(RECT* r) const;
    void MapWindowPoints(CWnd* to, POINT* points, UINT count) const;
    void MapWindowPoints(CWnd* to, RECT* r) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* r, BOOL repaint = TRUE);
    // The insertAfter argument can be a real sibling or the address of one of the wnd... constants
    // below, which ask for a place in the z-order.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::platform::SetWindowRgn(m_hWnd, region, redraw); }
    CWnd* ChildWindowFromPoint(POINT clientPoint) const;
    static CWnd* WindowFromPoint(POINT screenPoint);
    void BringWindowToTop() { ::platform::BringWindowToTop(m_hWnd); }
    BOOL SetForegroundWindow() { return ::platform::SetForegroundWindow(m_hWnd); }
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL LockWindowUpdate() { return ::platform::LockWindowUpdate(m_hWnd); }
    // Passes null, not m_hWnd: in Windows only one window can be locked at a time, and null
    // releases that lock whichever object calls this.
    void UnlockWindowUpdate() { ::platform::LockWindowUpdate(nullptr); }
    // Sent as a message so that a control can treat it itself. Calls should come in pairs, FALSE
    // before a bulk change and TRUE after it, with an Invalidate() to show what was changed
    // meanwhile.
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    // The flag goes either to the add or to the remove argument and 0 to the other, so no other
    // extended style bit is touched.
    void DragAcceptFiles(BOOL accept = TRUE) { ModifyStyleEx(accept ? 0 : WS_EX_ACCEPTFILES, accept ? WS_EX_ACCEPTFILES : 0); }

    // Markers for the insertAfter argument of SetWindowPos, not windows: their handles are special
    // values, so the other methods must not be called on them.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Painting.
    void Invalidate(BOOL erase = TRUE) { ::platform::InvalidateRect(m_hWnd, nullptr, erase); }
    // A null rectangle stands for the whole client area, which is how Invalidate() is built.
    void InvalidateRect(const RECT* r, BOOL erase = TRUE) { ::platform::InvalidateRect(m_hWnd, r, erase); }
    void InvalidateRgn(CRgn* rgn, BOOL erase = TRUE);
    void ValidateRect(const RECT* r) { ::platform::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::platform::UpdateWindow(m_hWnd); }
    // The default flags include RDW_UPDATENOW, so painting runs inside this call and not later
    // from the queue. Pass RDW_INVALIDATE alone to let several changes gather into one paint.
    BOOL RedrawWindow(const RECT* r = nullptr, CRgn* rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The returned CDC lives until ReleaseDC / EndPaint.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    // Meant for a WM_PAINT handler. It also validates the update region; an OnPaint that calls
    // neither this nor Default() leaves the region dirty and WM_PAINT keeps coming. GetDC does not
    // validate anything.
    CDC* BeginPaint(PAINTSTRUCT* ps);
    void EndPaint(PAINTSTRUCT* ps);

    // Messages, timers, input.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::platform::SendMessage(m_hWnd, message, wParam, lParam);
    }
    // Returns before the message is handled, so lParam must not point to a local variable of the
    // caller; SendMessage waits for the answer and has no such limit.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::platform::PostMessage(m_hWnd, message, wParam, lParam);
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    // Without a proc the ticks come as WM_TIMER and reach OnTimer through ON_WM_TIMER. With a proc
    // they go to that function instead of the message map.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr) {
        return ::platform::SetTimer(m_hWnd, id, elapseMs, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::platform::KillTimer(m_hWnd, id); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Scroll bars of the window.
    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE) {
        return ::platform::SetScrollInfo(m_hWnd, bar, info, redraw);
    }
    // The wanted fields are named by mask. The same pattern is spelled out in CScrollBar, where
    // the mask overwrites info->fMask.
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL);
    int GetScrollPos(int bar) const { return ::platform::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::platform::SetScrollPos(m_hWnd, bar, pos, redraw); }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE) {
        ::platform::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
    }
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::platform::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }
    void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);
    int GetScrollLimit(int bar);

    // Default handlers: each runs Default() (some reflect to the control first).
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnPaint();
    // TRUE tells the system that the background is done; FALSE leaves it marked for erasing at the
    // next BeginPaint.
    BOOL OnEraseBkgnd(CDC* dc);
    // None of these handlers is virtual. A map entry binds to the version visible in its own
    // class, so a derived class that only redefines OnSize without listing ON_WM_SIZE() is not
    // called. Changed arguments passed to this base version do not reach the default procedure
    // either, since Default() works from the message being handled.
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // The point is in screen coordinates, unlike the button and move handlers above, whose points
    // are relative to the client area. Convert with ScreenToClient before hit testing.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMouseLeave();
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSysChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnCaptureChanged(CWnd* wnd);
    // The bar is null when the scroll bar is part of the window itself, and also when the
    // control's object is not a CScrollBar. The pos argument means something only for the thumb
    // codes, and a negative position arrives wrapped into the UINT, so cast it back to int.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    // The point is in screen coordinates and may be negative on a monitor left of or above the
    // primary one.
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcPaint();
    void OnSysCommand(UINT id, LPARAM lParam);
    // The returned brush paints the control's background and stays the property of whoever made
    // it, so it has to outlive the painting.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* mis);
    void OnSysColorChange();
    void OnSettingChange(UINT flags, const char* section);
    void OnShowWindow(BOOL show, UINT status);
    // In Windows a menu asked for from the keyboard comes with the point (-1, -1), and the handler
    // must choose a position itself.
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnDropFiles(void* drop);
    BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data);
    HCURSOR OnQueryDragIcon();
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    void OnEnable(BOOL enable);

private:
    static CWnd* TemporaryOfType(HWND hwnd, const std::type_info& type, std::unique_ptr<CWnd> (*make)());
    // The window procedure needs the private dispatch state below, which derived classes cannot
    // touch.
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct CWndAccess;
    WNDPROC m_pfnSuper = nullptr;  // the procedure before subclassing
    // With the flag below this serves deletion from inside a handler: handlers can nest, for
    // example when one sends a message to its own window, and PostNcDestroy may delete the object.
    // It therefore has to wait until no handler of the object is left on the stack.
    int m_nDispatchDepth = 0;
    bool m_bPendingPostNcDestroy = false;
    bool m_bContinueModal = false;
};

// The procedure of every window that has a CWnd object.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A minimal scroll bar control object (the control class comes with the
// standard controls).
class CScrollBar : public CWnd {
public:
    // These methods reuse CWnd names without the bar argument and pass SB_CTL, because the window
    // is itself the bar. They hide the base versions, so a call with SB_VERT on a CScrollBar needs
    // the CWnd:: prefix.
    int GetScrollPos() const { return ::platform::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::platform::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) {
        return ::platform::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    }
    BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) {
        // Overwrites whatever mask the caller had set, so choose fields with the second argument,
        // such as SIF_POS. The structure is written before the call and must not be null.
        info->fMask = mask;
        return ::platform::GetScrollInfo(m_hWnd, SB_CTL, info);
    }
};

// Registers a window class for framework windows (the procedure becomes
// DefWindowProc when none is given). TRUE also when it was registered before.
BOOL AfxRegisterClass(WNDCLASS* wc);
// A class name with the given style, cursor and background, registered on demand.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);

}  // namespace platform

// Message maps.
#define DECLARE_MESSAGE_MAP()                                          \
protected:                                                             \
    static const ::platform::MessageMap* GetThisMessageMap();          \
    const ::platform::MessageMap* GetMessageMap() const override;      \
                                                                       \
public:

// Opens the definitions of the two functions that DECLARE_MESSAGE_MAP() declares, so it belongs in
// one source file per class. It stops inside the array initialiser, hence only entry macros may
// follow until END_MESSAGE_MAP(). The alias ThisClass is what the thunks cast to. They sit inside
// a member function, which lets them call private and protected handlers. The declaring macro ends
// with public:, so members written after it are public.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                           \
    const ::platform::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::platform::MessageMap* theClass::GetThisMessageMap() {                         \
        using ThisClass = theClass;                                                       \
        using TheBaseClass = baseClass;                                                   \
        static const ::platform::MessageMapEntry entries[] = {

// Adds the row with the null thunk, without which a search would run past the array, then links to
// the base table. Entries and map are static, so the returned pointer stays valid for the rest of
// the program.
#define END_MESSAGE_MAP()                                                                  \
    { ::platform::MapKind::Message, 0, 0, 0, nullptr }                                     \
    };                                                                                     \
    static const ::platform::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                           \
    }

// The handler call is taken as variable arguments because it contains commas. The thunk answers
// TRUE whatever the handler does, so the handler itself must call the base version or Default() to
// pass a message on. A call that does not assign *result leaves there what the dispatcher had put
// in.
#define XH_MSG_ENTRY(msg, ...)                                                                  \
    {::platform::MapKind::Message, msg, 0, 0,                                                    \
     [](::platform::CWnd* w, ::platform::WPARAM wParam, ::platform::LPARAM lParam,               \
        ::platform::LRESULT* result) -> ::platform::BOOL {                                       \
         auto* self = static_cast<ThisClass*>(w);                                                \
         (void)self; (void)wParam; (void)lParam; (void)result;                                  \
         __VA_ARGS__;                                                                            \
         return TRUE;                                                                            \
     }},

// Uses the thunk's parameter by name and therefore works only inside an entry macro.
#define XH_PT ::platform::CPoint(lParam)
// Runs for each handle argument as the message arrives, so the handler may be given a temporary
// object; it should not keep the pointer beyond that window's life.
#define XH_WND(h) ::platform::CWnd::FromHandle(reinterpret_cast<::platform::HWND>(h))

// Hands over both parameters unchanged and expects LRESULT fn(WPARAM, LPARAM). It suits private
// messages that have no typed entry below.
#define ON_MESSAGE(msg, fn) XH_MSG_ENTRY(msg, *result = self->fn(wParam, lParam))
// The int answer is widened with its sign, so a handler's -1 stays -1, the value by which Windows
// abandons the creation.
#define ON_WM_CREATE() XH_MSG_ENTRY(::platform::WM_CREATE, *result = self->OnCreate(reinterpret_cast<::platform::LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() XH_MSG_ENTRY(::platform::WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() XH_MSG_ENTRY(::platform::WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_PAINT() XH_MSG_ENTRY(::platform::WM_PAINT, self->OnPaint())
#define ON_WM_ERASEBKGND() XH_MSG_ENTRY(::platform::WM_ERASEBKGND, *result = self->OnEraseBkgnd(::platform::CDC::FromHandle(reinterpret_cast<::platform::HDC>(wParam))))
// Width and height are read as unsigned words, since a size is never negative: lParam 0x012C0190
// gives cx 400 and cy 300.
#define ON_WM_SIZE() XH_MSG_ENTRY(::platform::WM_SIZE, self->OnSize(static_cast<::platform::UINT>(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
// Positions are read as signed words, because a window can lie left of or above the origin. lParam
// 0xFFF60014 gives x 20 and y -10; with LOWORD and HIWORD, as for sizes, y would come out as
// 65526.
#define ON_WM_MOVE() XH_MSG_ENTRY(::platform::WM_MOVE, self->OnMove(::platform::GET_X_LPARAM(lParam), ::platform::GET_Y_LPARAM(lParam)))
#define ON_WM_CLOSE() XH_MSG_ENTRY(::platform::WM_CLOSE, self->OnClose())
#define ON_WM_TIMER() XH_MSG_ENTRY(::platform::WM_TIMER, self->OnTimer(static_cast<::platform::UINT_PTR>(wParam)))
#define ON_WM_LBUTTONDOWN() XH_MSG_ENTRY(::platform::WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_LBUTTONUP() XH_MSG_ENTRY(::platform::WM_LBUTTONUP, self->OnLButtonUp(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_LBUTTONDBLCLK() XH_MSG_ENTRY(::platform::WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_RBUTTONDOWN() XH_MSG_ENTRY(::platform::WM_RBUTTONDOWN, self->OnRButtonDown(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_RBUTTONUP() XH_MSG_ENTRY(::platform::WM_RBUTTONUP, self->OnRButtonUp(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_RBUTTONDBLCLK() XH_MSG_ENTRY(::platform::WM_RBUTTONDBLCLK, self->OnRButtonDblClk(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_MBUTTONDOWN() XH_MSG_ENTRY(::platform::WM_MBUTTONDOWN, self->OnMButtonDown(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_MOUSEMOVE() XH_MSG_ENTRY(::platform::WM_MOUSEMOVE, self->OnMouseMove(static_cast<::platform::UINT>(wParam), XH_PT))
// The high word holds the signed rotation and the low word the key flags: wParam 0xFF880008 gives
// delta -120, one notch towards the user, and flags 8, the Ctrl key.
#define ON_WM_MOUSEWHEEL() XH_MSG_ENTRY(::platform::WM_MOUSEWHEEL, *result = self->OnMouseWheel(::platform::LOWORD(wParam), ::platform::GET_WHEEL_DELTA_WPARAM(wParam), XH_PT))
#define ON_WM_MOUSELEAVE() XH_MSG_ENTRY(::platform::WM_MOUSELEAVE, self->OnMouseLeave())
// Splits lParam into repeat count and flags. For 0x401E0001 the handler gets repeat 1 and flags
// 0x401E: scan code 0x1E, with bit 0x4000 saying that the key was already down, which marks
// auto-repeat.
#define ON_WM_KEYDOWN() XH_MSG_ENTRY(::platform::WM_KEYDOWN, self->OnKeyDown(static_cast<::platform::UINT>(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
#define ON_WM_KEYUP() XH_MSG_ENTRY(::platform::WM_KEYUP, self->OnKeyUp(static_cast<::platform::UINT>(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
#define ON_WM_SYSKEYDOWN() XH_MSG_ENTRY(::platform::WM_SYSKEYDOWN, self->OnSysKeyDown(static_cast<::platform::UINT>(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
// Here wParam is a character and not a virtual key code as in ON_WM_KEYDOWN(), although the
// handlers look alike.
#define ON_WM_CHAR() XH_MSG_ENTRY(::platform::WM_CHAR, self->OnChar(static_cast<::platform::UINT>(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
#define ON_WM_SYSCHAR() XH_MSG_ENTRY(::platform::WM_SYSCHAR, self->OnSysChar(static_cast<::platform::UINT>(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
#define ON_WM_GETDLGCODE() XH_MSG_ENTRY(::platform::WM_GETDLGCODE, *result = self->OnGetDlgCode())
#define ON_WM_SETFOCUS() XH_MSG_ENTRY(::platform::WM_SETFOCUS, self->OnSetFocus(XH_WND(wParam)))
#define ON_WM_KILLFOCUS() XH_MSG_ENTRY(::platform::WM_KILLFOCUS, self->OnKillFocus(XH_WND(wParam)))
#define ON_WM_SETCURSOR() XH_MSG_ENTRY(::platform::WM_SETCURSOR, *result = self->OnSetCursor(XH_WND(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
#define ON_WM_CAPTURECHANGED() XH_MSG_ENTRY(::platform::WM_CAPTURECHANGED, self->OnCaptureChanged(XH_WND(lParam)))
// The high word goes through int16_t so that the sign is kept: 0xFFFB becomes -5, which the UINT
// parameter holds as 4294967291. Only 16 bits travel in the message, so position 40000 would
// arrive as -25536; for longer ranges read the position with GetScrollInfo.
#define ON_WM_HSCROLL() XH_MSG_ENTRY(::platform::WM_HSCROLL, self->OnHScroll(::platform::LOWORD(wParam), static_cast<int16_t>(::platform::HIWORD(wParam)), dynamic_cast<::platform::CScrollBar*>(lParam ? XH_WND(lParam) : nullptr)))
#define ON_WM_VSCROLL() XH_MSG_ENTRY(::platform::WM_VSCROLL, self->OnVScroll(::platform::LOWORD(wParam), static_cast<int16_t>(::platform::HIWORD(wParam)), dynamic_cast<::platform::CScrollBar*>(lParam ? XH_WND(lParam) : nullptr)))
// In Windows lParam points to a full structure only when wParam is TRUE, otherwise to a single
// RECT. The structure starts with its rectangle array, so the first rectangle can be used in both
// cases; the rest must be left alone when calcValidRects is FALSE.
#define ON_WM_NCCALCSIZE() XH_MSG_ENTRY(::platform::WM_NCCALCSIZE, self->OnNcCalcSize(static_cast<::platform::BOOL>(wParam), reinterpret_cast<::platform::NCCALCSIZE_PARAMS*>(lParam)))
#define ON_WM_NCHITTEST() XH_MSG_ENTRY(::platform::WM_NCHITTEST, *result = self->OnNcHitTest(XH_PT))
#define ON_WM_NCLBUTTONDOWN() XH_MSG_ENTRY(::platform::WM_NCLBUTTONDOWN, self->OnNcLButtonDown(static_cast<::platform::UINT>(wParam), XH_PT))
#define ON_WM_NCPAINT() XH_MSG_ENTRY(::platform::WM_NCPAINT, self->OnNcPaint())
// The id is passed unmasked. Windows uses its low four bits itself, so compare (id & 0xFFF0):
// 0xF012 is then recognised as SC_MOVE, 0xF010.
#define ON_WM_SYSCOMMAND() XH_MSG_ENTRY(::platform::WM_SYSCOMMAND, self->OnSysCommand(static_cast<::platform::UINT>(wParam), lParam))
// lParam must point to an AFX_CTLCOLOR here, not hold a control handle as in the raw
// WM_CTLCOLORxxx messages, so those have to be repacked before the row runs. That lets one entry
// serve every control type, told apart by the last argument.
#define ON_WM_CTLCOLOR() XH_MSG_ENTRY(::platform::WM_CTLCOLOR, *result = reinterpret_cast<::platform::LRESULT>(self->OnCtlColor(::platform::CDC::FromHandle(reinterpret_cast<::platform::AFX_CTLCOLOR*>(lParam)->hDC), XH_WND(reinterpret_cast<::platform::AFX_CTLCOLOR*>(lParam)->hWnd), reinterpret_cast<::platform::AFX_CTLCOLOR*>(lParam)->nCtlType)))
#define ON_WM_DRAWITEM() XH_MSG_ENTRY(::platform::WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<::platform::LPDRAWITEMSTRUCT>(lParam)))
#define ON_WM_MEASUREITEM() XH_MSG_ENTRY(::platform::WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<::platform::MEASUREITEMSTRUCT*>(lParam)))
#define ON_WM_SYSCOLORCHANGE() XH_MSG_ENTRY(::platform::WM_SYSCOLORCHANGE, self->OnSysColorChange())
#define ON_WM_SETTINGCHANGE() XH_MSG_ENTRY(::platform::WM_SETTINGCHANGE, self->OnSettingChange(static_cast<::platform::UINT>(wParam), reinterpret_cast<const char*>(lParam)))
// In Windows a status of 0 means that ShowWindow was called; other values mean that the owner or
// another window caused the change.
#define ON_WM_SHOWWINDOW() XH_MSG_ENTRY(::platform::WM_SHOWWINDOW, self->OnShowWindow(static_cast<::platform::BOOL>(wParam), static_cast<::platform::UINT>(lParam)))
#define ON_WM_CONTEXTMENU() XH_MSG_ENTRY(::platform::WM_CONTEXTMENU, self->OnContextMenu(XH_WND(wParam), XH_PT))
#define ON_WM_DROPFILES() XH_MSG_ENTRY(::platform::WM_DROPFILES, self->OnDropFiles(reinterpret_cast<void*>(wParam)))
#define ON_WM_COPYDATA() XH_MSG_ENTRY(::platform::WM_COPYDATA, *result = self->OnCopyData(XH_WND(wParam), reinterpret_cast<::platform::COPYDATASTRUCT*>(lParam)))
#define ON_WM_QUERYDRAGICON() XH_MSG_ENTRY(::platform::WM_QUERYDRAGICON, *result = reinterpret_cast<::platform::LRESULT>(self->OnQueryDragIcon()))
#define ON_WM_WINDOWPOSCHANGED() XH_MSG_ENTRY(::platform::WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<::platform::WINDOWPOS*>(lParam)))
#define ON_WM_ACTIVATE() XH_MSG_ENTRY(::platform::WM_ACTIVATE, self->OnActivate(::platform::LOWORD(wParam), XH_WND(lParam), ::platform::HIWORD(wParam)))
#define ON_WM_MOUSEACTIVATE() XH_MSG_ENTRY(::platform::WM_MOUSEACTIVATE, *result = self->OnMouseActivate(XH_WND(wParam), ::platform::LOWORD(static_cast<uintptr_t>(lParam)), ::platform::HIWORD(static_cast<uintptr_t>(lParam))))
#define ON_WM_ENABLE() XH_MSG_ENTRY(::platform::WM_ENABLE, self->OnEnable(static_cast<::platform::BOOL>(wParam)))

// Reflected to the control itself.
#define XH_REFLECT_ENTRY(msg, ...)                                                              \
    {::platform::MapKind::ReflectMessage, msg, 0, 0,                                             \
     [](::platform::CWnd* w, ::platform::WPARAM wParam, ::platform::LPARAM lParam,               \
        ::platform::LRESULT* result) -> ::platform::BOOL {                                       \
         auto* self = static_cast<ThisClass*>(w);                                                \
         (void)self; (void)wParam; (void)lParam; (void)result;                                  \
         __VA_ARGS__                                                                             \
     }},
// HBRUSH CtlColor(CDC*, UINT): a null brush means "not handled".
#define ON_WM_CTLCOLOR_REFLECT()                                                                  \
    XH_REFLECT_ENTRY(::platform::WM_CTLCOLOR, {                                                  \
        auto* cc = reinterpret_cast<::platform::AFX_CTLCOLOR*>(lParam);                          \
        ::platform::HBRUSH b = self->CtlColor(::platform::CDC::FromHandle(cc->hDC), cc->nCtlType); \
        *result = reinterpret_cast<::platform::LRESULT>(b);                                       \
        return b != nullptr;                                                                      \
    })
// The class supplies DrawItem(LPDRAWITEMSTRUCT). The row always reports the message as handled,
// unlike the colour entry above, which declines on a null brush.
#define ON_WM_DRAWITEM_REFLECT() \
    XH_REFLECT_ENTRY(::platform::WM_DRAWITEM, { self->DrawItem(reinterpret_cast<::platform::LPDRAWITEMSTRUCT>(lParam)); return TRUE; })
// Calls HScroll(code, pos) without a bar argument, because the object is the scrolling control
// itself. The position keeps its sign as in ON_WM_HSCROLL().
#define ON_WM_HSCROLL_REFLECT() \
    XH_REFLECT_ENTRY(::platform::WM_HSCROLL, { self->HScroll(::platform::LOWORD(wParam), static_cast<int16_t>(::platform::HIWORD(wParam))); return TRUE; })
#define ON_WM_VSCROLL_REFLECT() \
    XH_REFLECT_ENTRY(::platform::WM_VSCROLL, { self->VScroll(::platform::LOWORD(wParam), static_cast<int16_t>(::platform::HIWORD(wParam))); return TRUE; })

// Commands: void fn() / void fn(UINT id) for ranges.
#define ON_COMMAND(id, fn)                                                                        \
    {::platform::MapKind::Command, 0, static_cast<::platform::UINT>(id), static_cast<::platform::UINT>(id), \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM, ::platform::LRESULT*) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn();                                                        \
         return TRUE;                                                                             \
     }},
// The handler gets neither id nor code, so each row stands for exactly one pair. The same fn can
// be listed in several rows.
#define ON_CONTROL(code, id, fn)                                                                  \
    {::platform::MapKind::Command, static_cast<::platform::UINT>(code), static_cast<::platform::UINT>(id), static_cast<::platform::UINT>(id), \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM, ::platform::LRESULT*) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn();                                                        \
         return TRUE;                                                                             \
     }},
// Passes the id on so that one handler can serve a run of commands: with first 100 and last 109,
// command 104 calls fn(104), and the handler takes id - 100 = 4 as its index.
#define ON_COMMAND_RANGE(first, last, fn)                                                         \
    {::platform::MapKind::Command, 0, static_cast<::platform::UINT>(first), static_cast<::platform::UINT>(last), \
     [](::platform::CWnd* w, ::platform::WPARAM id, ::platform::LPARAM, ::platform::LRESULT*) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn(static_cast<::platform::UINT>(id));                      \
         return TRUE;                                                                             \
     }},
// BN_CLICKED is 0 in Windows, the code that ON_COMMAND stores too, so a push button and a menu
// item with the same id reach the same row.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(::platform::BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(::platform::BN_DOUBLECLICKED, id, fn)
// A Windows static control sends its click notifications only if it has the SS_NOTIFY style;
// without it these two entries stay silent.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(::platform::STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(::platform::STN_DBLCLK, id, fn)
// void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, fn)                                                              \
    {::platform::MapKind::UpdateUI, 0, static_cast<::platform::UINT>(id), static_cast<::platform::UINT>(id), \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM lParam, ::platform::LRESULT*) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn(reinterpret_cast<::platform::CCmdUI*>(lParam));          \
         return TRUE;                                                                             \
     }},
// void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn)                                                                   \
    {::platform::MapKind::Notify, static_cast<::platform::UINT>(code), static_cast<::platform::UINT>(id), static_cast<::platform::UINT>(id), \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM lParam, ::platform::LRESULT* result) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn(reinterpret_cast<::platform::NMHDR*>(lParam), result);   \
         return TRUE;                                                                             \
     }},
// void fn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                    \
    {::platform::MapKind::Notify, static_cast<::platform::UINT>(code), static_cast<::platform::UINT>(first), static_cast<::platform::UINT>(last), \
     [](::platform::CWnd* w, ::platform::WPARAM id, ::platform::LPARAM lParam, ::platform::LRESULT* result) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn(static_cast<::platform::UINT>(id), reinterpret_cast<::platform::NMHDR*>(lParam), result); \
         return TRUE;                                                                             \
     }},
// void fn(NMHDR*, LRESULT*): handled by the control, the parent does not see it.
#define ON_NOTIFY_REFLECT(code, fn)                                                               \
    {::platform::MapKind::ReflectNotify, static_cast<::platform::UINT>(code), 0, 0,               \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM lParam, ::platform::LRESULT* result) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn(reinterpret_cast<::platform::NMHDR*>(lParam), result);   \
         return TRUE;                                                                             \
     }},
// BOOL fn(NMHDR*, LRESULT*): FALSE lets the parent handle it too.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                            \
    {::platform::MapKind::ReflectNotify, static_cast<::platform::UINT>(code), 0, 0,               \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM lParam, ::platform::LRESULT* result) -> ::platform::BOOL { \
         return static_cast<ThisClass*>(w)->fn(reinterpret_cast<::platform::NMHDR*>(lParam), result); \
     }},
// void fn()
#define ON_CONTROL_REFLECT(code, fn)                                                              \
    {::platform::MapKind::ReflectCommand, static_cast<::platform::UINT>(code), 0, 0,              \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM, ::platform::LRESULT*) -> ::platform::BOOL { \
         static_cast<ThisClass*>(w)->fn();                                                        \
         return TRUE;                                                                             \
     }},
// BOOL fn(): FALSE lets the parent handle it too.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                           \
    {::platform::MapKind::ReflectCommand, static_cast<::platform::UINT>(code), 0, 0,              \
     [](::platform::CWnd* w, ::platform::WPARAM, ::platform::LPARAM, ::platform::LRESULT*) -> ::platform::BOOL { \
         return static_cast<ThisClass*>(w)->fn();                                                 \
     }},
