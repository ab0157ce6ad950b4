#pragma once
// The window a primary surface presents into: its client area's pixels
// (32-bit, 0x00RRGGBB, i.e. BGRA bytes), locked against the window's own
// painting while a frame is written, from any thread.

#include <mutex>
#include <vector>

#include "platform/draw/DrawTypes.h"

namespace platform {

struct ClientInfo {
    int width = 0;
    int height = 0;
    bool fullScreen = false;  // the window covers the screen for video
};

class PresentWindow {
public:
    virtual ~PresentWindow() = default;
    // The client size and full-screen state now.
    virtual ClientInfo Client() = 0;
    virtual void ScreenSize(int* width, int* height) = 0;
    // Maps the client area until UnlockClient; writable is the visible part
    // (client coordinates). False when nothing of it is on screen.
    virtual bool LockClient(SurfaceLock* out, DrawRect* writable) = 0;
    virtual void UnlockClient(const DrawRect& changed) = 0;
};

// A window in memory: tests and programs without a screen.
class MemoryWindow : public PresentWindow {
public:
    MemoryWindow(int width, int height, int screenWidth, int screenHeight);
    ClientInfo Client() override;
    void ScreenSize(int* width, int* height) override;
    bool LockClient(SurfaceLock* out, DrawRect* writable) override;
    void UnlockClient(const DrawRect& changed) override;

    void Resize(int width, int height);
    void SetFullScreen(bool fullScreen);
    void SetVisible(bool visible);
    uint32_t Pixel(int x, int y);  // 0x00RRGGBB

private:
    std::mutex m_lock;  // the window's image lock
    std::unique_lock<std::mutex> m_held;
    int m_width, m_height, m_screenWidth, m_screenHeight;
    bool m_fullScreen = false;
    bool m_visible = true;
    std::vector<uint32_t> m_pixels;
};

}  // namespace platform
