/*
 * Lends out a window's client pixels by keeping a WindowImageAccess in m_access from LockClient to
 * UnlockClient. While it is held, Client answers from it and a second LockClient is refused.
 */
#include "platform/draw/GuiPresentWindow.h"

#include "platform/gui/core/Image.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

GuiPresentWindow::GuiPresentWindow(HWND hwnd) : m_hwnd(hwnd) {}

// Defined here because unique_ptr needs the complete WindowImageAccess type, which the header only
// declares.
GuiPresentWindow::~GuiPresentWindow() = default;

ClientInfo GuiPresentWindow::Client() {
    if (m_access) return {m_access->Width(), m_access->Height(), m_access->FullScreen()};
    WindowImageAccess access(m_hwnd);
    return {access.Width(), access.Height(), access.FullScreen()};
}

void GuiPresentWindow::ScreenSize(int* width, int* height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

bool GuiPresentWindow::LockClient(SurfaceLock* out, DrawRect* writable) {
    if (m_access) return false;
    auto access = std::make_unique<WindowImageAccess>(m_hwnd);
    if (!access->Ok()) return false;
    // Both rectangles share the top-level window's coordinates, so subtracting the client's corner
    // gives client coordinates: a client left of 100 and a visible left of 130 make writable start
    // at 30.
    RECT client = access->RectInTopLevel();
    RECT visible = access->Visible();
    *out = SurfaceLock{reinterpret_cast<uint8_t*>(access->Pixels()), access->PitchPixels() * 4, access->Width(),
                       access->Height(), 32};
    *writable = {static_cast<int>(visible.left - client.left), static_cast<int>(visible.top - client.top),
                 static_cast<int>(visible.right - client.left), static_cast<int>(visible.bottom - client.top)};
    m_access = std::move(access);
    return true;
}

void GuiPresentWindow::UnlockClient(const DrawRect&) {
    // Releasing the access tells the front end that the visible part changed.
    m_access.reset();
}

}  // namespace platform
