// CWnd's wrappers of the window functions and its default handlers.

#include <algorithm>

#include "platform/gui/core/AfxGdi.h"
#include "platform/gui/core/DialogKeys.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Wnd.h"

namespace platform {

namespace {
// The wnd* objects stand for special positions and are recognised by address, so these tests must
// come before m_hWnd is read. A null pointer means HWND_TOP, not "leave the order alone"; a caller
// that wants the order kept has to pass SWP_NOZORDER as well.
HWND InsertAfterHandle(const CWnd* after) {
    if (!after || after == &CWnd::wndTop) return HWND_TOP;
    if (after == &CWnd::wndBottom) return HWND_BOTTOM;
    if (after == &CWnd::wndTopMost) return HWND_TOPMOST;
    if (after == &CWnd::wndNoTopMost) return HWND_NOTOPMOST;
    return after->m_hWnd;
}
}  // namespace

// The tables are function-local statics: they are set up once and every call returns the same
// address. The five messages listed lead to the handlers further down that first offer the message
// to the control it is about. The zero entry with the null pointer ends the list.
const MessageMap* CWnd::GetThisMessageMap() {
    using ThisClass = CWnd;
    static const MessageMapEntry entries[] = {
        ON_WM_CTLCOLOR()
        ON_WM_DRAWITEM()
        ON_WM_MEASUREITEM()
        ON_WM_HSCROLL()
        ON_WM_VSCROLL()
        {MapKind::Message, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

CWnd* CWnd::GetParent() const { return FromHandle(::platform::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* newParent) {
    // A null newParent is passed on as a null handle, which detaches the window from its parent.
    return FromHandle(::platform::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
    // An owner takes precedence. A child window has none, so for it the answer is the parent.
    HWND owner = ::platform::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(owner ? owner : ::platform::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(GetTopLevel(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::platform::GetDlgItem(m_hWnd, id)); }

// The ID lives in the window's GWL_ID slot, and the return value is the one it replaces.
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(SetWindowLongPtr(m_hWnd, GWL_ID, id)); }

CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::platform::GetWindow(m_hWnd, cmd)); }

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    return FromHandle(::platform::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    return FromHandle(::platform::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// A null wnd counts as "not a child" and is never dereferenced.
BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd ? ::platform::IsChild(m_hWnd, wnd->m_hWnd) : FALSE; }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

// Bits are removed first and added second, so a bit named in both ends up set. With style 0x5,
// remove 0x1 and add 0x2, the steps give 0x4 and then 0x6. If nothing changes the result is FALSE
// and swpFlags is not applied either.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    // The cast through int32_t sign-extends the value, so a style with the top bit set (WS_POPUP)
    // is stored as a negative number. GetStyle cuts it back to 32 bits and reads the same style.
    SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(static_cast<int32_t>(next)));
    // The zeros are placeholders that the NOSIZE and NOMOVE flags switch off, and NOZORDER keeps
    // the null first argument from raising the window. What is left is the effect of swpFlags, for
    // example SWP_FRAMECHANGED to have the frame recalculated.
    if (swpFlags) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

// Works as ModifyStyle does, on the extended style: remove before add, and FALSE with no
// SetWindowPos when the value stays the same.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetExStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(next));
    if (swpFlags) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // Only the handle travels in the message, so the font object has to stay alive as long as the
    // window draws with it. A null font sends a null handle, which asks for the default font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    // The window itself is asked, so the answer is the font it currently holds, not one remembered
    // by this object.
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// A RECT has the layout of two POINTs, left/top and right/bottom, hence the cast and the count of
// 2. The null handle stands for the screen.
void CWnd::ClientToScreen(RECT* r) const {
    ::platform::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(r), 2);
}

void CWnd::ScreenToClient(RECT* r) const {
    ::platform::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(r), 2);
}

// A null target means screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, POINT* points, UINT count) const {
    ::platform::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

void CWnd::MapWindowPoints(CWnd* to, RECT* r) const { MapWindowPoints(to, reinterpret_cast<POINT*>(r), 2); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::platform::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* r, BOOL repaint) {
    // The window function wants a size, not the far edges: {10, 20, 110, 70} becomes position 10,
    // 20 and size 100 by 50.
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::platform::SetWindowPos(m_hWnd, InsertAfterHandle(insertAfter), x, y, cx, cy, flags);
}

CWnd* CWnd::ChildWindowFromPoint(POINT clientPoint) const {
    return FromHandle(::platform::ChildWindowFromPoint(m_hWnd, clientPoint));
}

CWnd* CWnd::WindowFromPoint(POINT screenPoint) { return FromHandle(::platform::WindowFromPoint(screenPoint)); }

// Centres over alternateOwner if given, else over the parent, else on the screen. A 200 by 100
// window over an owner at 100, 100 to 700, 500 goes to x = 100 + (600 - 200) / 2 = 300 and y = 100
// + (400 - 100) / 2 = 250. A window larger than the area sticks out on both sides.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT r;
    GetWindowRect(&r);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::platform::GetParent(m_hWnd);
    if (owner) ::platform::GetWindowRect(owner, &area);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    // Up to here x and y are screen coordinates, but a child is positioned in its parent's client
    // coordinates.
    if (GetStyle() & WS_CHILD) {
        POINT p{x, y};
        ::platform::ScreenToClient(::platform::GetParent(m_hWnd), &p);
        x = p.x;
        y = p.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A null region invalidates the whole client area.
void CWnd::InvalidateRgn(CRgn* rgn, BOOL erase) { ::platform::InvalidateRgn(m_hWnd, rgn ? rgn->m_hObject : nullptr, erase); }

BOOL CWnd::RedrawWindow(const RECT* r, CRgn* rgn, UINT flags) {
    return ::platform::RedrawWindow(m_hWnd, r, rgn ? rgn->m_hObject : nullptr, flags);
}

// The CDC from here is a temporary wrapper. Pair the call with ReleaseDC and do not keep the
// pointer past it.
CDC* CWnd::GetDC() { return CDC::FromHandle(::platform::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::platform::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    HDC h = dc->m_hDC;
    int r = ::platform::ReleaseDC(m_hWnd, h);
    CDC::FromHandle(nullptr);  // drops temporaries of released DCs
    return r;
}

// Belongs in WM_PAINT handling and must be matched by EndPaint, with the same PAINTSTRUCT.
CDC* CWnd::BeginPaint(PAINTSTRUCT* ps) { return CDC::FromHandle(::platform::BeginPaint(m_hWnd, ps)); }

void CWnd::EndPaint(PAINTSTRUCT* ps) {
    ::platform::EndPaint(m_hWnd, ps);
    // Drops the temporary wrappers as ReleaseDC does, so the CDC from BeginPaint must not be used
    // after this.
    CDC::FromHandle(nullptr);
}

// Goes through the children in sibling order, and each gets the message before its own children
// do. Without deep only the direct children are reached; this window itself is not sent the
// message.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    for (HWND c = ::platform::GetWindow(m_hWnd, GW_CHILD); c; c = ::platform::GetWindow(c, GW_HWNDNEXT)) {
        ::platform::SendMessage(c, message, wParam, lParam);
        if (deep) FromHandle(c)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// Returns the window that had the focus before, not this one.
CWnd* CWnd::SetFocus() { return FromHandle(::platform::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::platform::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::platform::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::platform::GetCapture()); }

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
    if (!info) return FALSE;
    // The mask parameter replaces whatever the caller had put in fMask.
    info->fMask = mask;
    return ::platform::GetScrollInfo(m_hWnd, bar, info);
}

// Despite the name, this shows or hides the bar: FALSE makes it disappear instead of greying it.
void CWnd::EnableScrollBarCtrl(int bar, BOOL enable) { ::platform::ShowScrollBar(m_hWnd, bar, enable); }

int CWnd::GetScrollLimit(int bar) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::platform::GetScrollInfo(m_hWnd, bar, &info)) return 0;
    // The thumb covers a page, so the last position it can reach lies nPage - 1 below nMax: with
    // nMax 99 and nPage 10 the limit is 90. The signed cast and the max keep a page of 0 from
    // changing the result, which is then nMax.
    return info.nMax - std::max<int>(static_cast<int>(info.nPage) - 1, 0);
}

// Default handlers.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The handlers in this group ignore their parameters. Default() takes none, so an override that
// calls the base with altered values does not alter what the default processing works with.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
// Handlers with a result narrow Default()'s LRESULT to the type their message is declared with.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT* mis) {
    (void)mis;
    // The handler's parameters do not carry the control's window, so it is looked up from the
    // control ID in the message's wParam. An ID of 0 is what a menu sends, and that goes straight
    // to Default().
    const MSG* m = GetCurrentMessage();
    if (m && m->wParam) {
        if (HWND item = ::platform::GetDlgItem(m_hWnd, static_cast<int>(m->wParam)); item && ReflectLastMsg(item)) return;
    }
    Default();
}
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, const char*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDropFiles(void*) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }

// The control gets the first chance to choose its colours, and the brush it answers with comes
// back through r. Only when it does not take the message does the default brush apply.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    LRESULT r = 0;
    if (wnd && wnd->m_hWnd && ReflectLastMsg(wnd->m_hWnd, &r)) return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    // Here the structure names the control's window directly. If the control draws itself, the
    // default processing must not run on top of it.
    if (dis && dis->hwndItem && ReflectLastMsg(dis->hwndItem)) return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    const MSG* m = GetCurrentMessage();
    // lParam holds the window of a scroll bar control and is null for the window's own standard
    // bars. Those have no control to reflect to and go to Default().
    if (m && m->lParam && ReflectLastMsg(reinterpret_cast<HWND>(m->lParam))) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    const MSG* m = GetCurrentMessage();
    if (m && m->lParam && ReflectLastMsg(reinterpret_cast<HWND>(m->lParam))) return;
    Default();
}

}  // namespace platform
