/*
 * Tells docked windows from floating ones by their sizing frame, and turns one into the other by
 * exchanging styles and parent. AttachWindow, IsDocked and SetFloating all store the handle they
 * are given, even a null or dead one, so a query also rebinds the item. MoveWindowToRect then
 * works on that stored handle.
 */
#include "app/Layout.h"

namespace {

bool HasSizingFrame(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_THICKFRAME) != 0; }

constexpr DWORD kFloatingStyles = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
// The docked place keeps the window where it was on the screen, less the
// parent's frame.
constexpr int kDockFrameX = 4;
constexpr int kDockFrameY = 30;
// A floated window gets its caption back on top of its client height.
constexpr int kCaptionHeight = 30;

}  // namespace

bool CObjLayoutBase::AttachWindow(HWND window, bool* floating) {
    m_wnd = window;
    bool isFloating = window != nullptr && IsWindow(window) && HasSizingFrame(window);
    if (floating) *floating = isFloating;
    return isFloating;
}

bool CObjLayoutBase::IsDocked(HWND window) {
    m_wnd = window;
    if (window == nullptr || !IsWindow(window)) return false;
    RECT r;
    GetWindowRect(window, &r);
    // A window of zero width does not count as docked, even without a sizing frame.
    return r.right != r.left && !HasSizingFrame(window);
}

void CObjLayoutBase::SetFloating(HWND window, bool floating, HWND owner) {
    m_wnd = window;
    if (window == nullptr || !IsWindow(window)) return;
    DockWindow(window, owner, !floating);
    // Reached only for an existing window; otherwise the former floating state stays.
    m_floating = floating;
}

void CObjLayoutBase::DockWindow(HWND window, HWND parent, bool dock) {
    if (window == nullptr || !IsWindow(window)) return;
    RECT w;
    GetWindowRect(window, &w);
    // The window is still hidden when this returns: nothing below shows it again.
    ShowWindow(window, SW_HIDE);
    LONG style = GetWindowLong(window, GWL_STYLE);
    if (dock) {
        if (parent == nullptr || !IsWindow(parent)) return;
        RECT p;
        GetWindowRect(parent, &p);
        // The child style has to be set before SetParent, which does not change the styles itself.
        SetWindowLong(window, GWL_STYLE, static_cast<LONG>((style & ~kFloatingStyles) | WS_CHILD));
        SetParent(window, parent);
        // Screen position to client position: a window at (300, 230) over a parent at (100, 100)
        // goes to (196, 100). SWP_FRAMECHANGED makes the new styles take effect on the frame.
        SetWindowPos(window, nullptr, w.left - p.left - kDockFrameX, w.top - p.top - kDockFrameY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else {
        SetWindowLong(window, GWL_STYLE, static_cast<LONG>((style & ~WS_CHILD) | kFloatingStyles));
        SetParent(window, nullptr);
        // Where it was on the screen.
        SetWindowPos(window, nullptr, w.left, w.top, w.right - w.left, w.bottom - w.top + kCaptionHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void CObjLayoutBase::MoveWindowToRect() const {
    // Lets callers run over unbound items, such as empty toolbar slots, without testing them.
    if (m_wnd == nullptr || !IsWindow(m_wnd)) return;
    CObjLayout::MoveItem(m_wnd, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
}
