/*
 * Implements a present window over a plain pixel vector. LockClient parks its mutex lock in
 * m_held, so it outlasts the call and keeps resizing, state changes and pixel reads waiting until
 * UnlockClient. The thread holding it must not call those methods in between, as the mutex is not
 * recursive.
 */
#include "platform/draw/PresentWindow.h"

namespace platform {

MemoryWindow::MemoryWindow(int width, int height, int screenWidth, int screenHeight)
    : m_width(width), m_height(height), m_screenWidth(screenWidth), m_screenHeight(screenHeight),
      m_pixels(static_cast<size_t>(width) * height, 0) {}

ClientInfo MemoryWindow::Client() {
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_width, m_height, m_fullScreen};
}

void MemoryWindow::ScreenSize(int* width, int* height) {
    *width = m_screenWidth;
    *height = m_screenHeight;
}

bool MemoryWindow::LockClient(SurfaceLock* out, DrawRect* writable) {
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_visible || m_pixels.empty()) return false;
    *out = SurfaceLock{reinterpret_cast<uint8_t*>(m_pixels.data()), m_width * 4, m_width, m_height, 32};
    *writable = {0, 0, m_width, m_height};
    m_held = std::move(guard);
    return true;
}

void MemoryWindow::UnlockClient(const DrawRect&) {
    // Without a held lock, as after a failed LockClient, this does nothing.
    if (m_held.owns_lock()) m_held.unlock();
}

void MemoryWindow::Resize(int width, int height) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_width = width;
    m_height = height;
    // The old picture is not kept: the pixels all become 0 at the new size.
    m_pixels.assign(static_cast<size_t>(width) * height, 0);
}

void MemoryWindow::SetFullScreen(bool fullScreen) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_fullScreen = fullScreen;
}

void MemoryWindow::SetVisible(bool visible) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_visible = visible;
}

uint32_t MemoryWindow::Pixel(int x, int y) {
    std::lock_guard<std::mutex> guard(m_lock);
    // No real pixel can equal this value, since the top byte is masked off below.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFF;
    return m_pixels[static_cast<size_t>(y) * m_width + x] & 0x00FFFFFF;
}

}  // namespace platform
