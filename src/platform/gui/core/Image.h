#pragma once
// The 32-bit images that windows and bitmaps draw into. A pixel is
// 0x00RRGGBB in native byte order (Cairo's RGB24), so a front end can show
// an image as it is. COLORREF values (0x00BBGGRR) convert with the helpers.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace platform {

constexpr uint32_t PixelFromColorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorrefFromPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

struct Image {
    int width = 0;
    int height = 0;
    bool monochrome = false;      // pixels are only 0x000000 or 0xFFFFFF
    std::vector<uint32_t> pixels;  // width * height, rows top to bottom
    mutable std::mutex lock;       // held while anyone draws into it

    Image() = default;
    Image(int w, int h, uint32_t fill = 0);
    void Resize(int w, int h, uint32_t fill = 0);  // keeps the top-left content
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes the image as a PNG file (tests save a window's image on failure).
bool SavePng(const Image& image, const std::string& path);

// Access to a window's pixels for the video output, which presents frames
// from the playback thread. While the access object lives, the top-level
// image is locked: no painting of the window thread can interleave.
// Nothing is mapped when the window is hidden or has no area on screen.
class WindowImageAccess {
public:
    explicit WindowImageAccess(HWND hwnd);  // the window's client area
    ~WindowImageAccess();
    WindowImageAccess(const WindowImageAccess&) = delete;
    WindowImageAccess& operator=(const WindowImageAccess&) = delete;

    bool Ok() const { return m_pixels != nullptr; }
    // First pixel of the client area's top-left corner (may lie outside the
    // visible part: write only inside Visible()).
    uint32_t* Pixels() const { return m_pixels; }
    int PitchPixels() const { return m_pitch; }
    int Width() const { return m_width; }    // client width
    int Height() const { return m_height; }  // client height
    // Client rectangle in the top-level image, and its visible part (both
    // in top-level image coordinates).
    RECT RectInTopLevel() const { return m_rect; }
    RECT Visible() const { return m_visible; }
    bool FullScreen() const { return m_fullScreen; }

private:
    HWND m_top = nullptr;
    std::shared_ptr<Image> m_image;
    std::unique_lock<std::mutex> m_guard;
    uint32_t* m_pixels = nullptr;
    int m_pitch = 0;
    int m_width = 0;
    int m_height = 0;
    RECT m_rect;
    RECT m_visible;
    bool m_fullScreen = false;
};

// Marks part of a window's client area as changed outside painting (after
// a WindowImageAccess wrote into it), so the front end shows it.
void WindowImageChanged(HWND hwnd, const RECT* clientRect);

// A copy of a top-level window's image (tests, screenshots). Children are
// part of it.
bool CopyWindowImage(HWND topLevel, Image* out);
// The pixel at client coordinates of any window, as COLORREF; CLR_INVALID
// outside the image.
COLORREF ProbeWindowPixel(HWND hwnd, int x, int y);

}  // namespace platform
