/*
 * Builds, resizes, copies, probes and saves 32-bit pixel buffers, and lends a window's pixels to
 * code outside normal painting. The image belongs to the top-level window, so client coordinates
 * are shifted by ClientOriginInTop before they address it. Readers look the image up under the
 * tree lock, hold it by shared_ptr, drop the tree lock and then take the image's own lock. Changed
 * areas are reported to the registered front end, if there is one, in top-level coordinates.
 */
#include "platform/gui/core/Image.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/WindowTree.h"

namespace platform {

using namespace detail;

// Negative sizes become 0. The buffer size uses the clamped members, which works because width and
// height are declared before pixels.
Image::Image(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill) {}

void Image::Resize(int w, int h, uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    std::vector<uint32_t> next(static_cast<size_t>(w) * h, fill);
    int cw = std::min(w, width);
    int ch = std::min(h, height);
    // Rows are copied one by one because the old and new row lengths differ. Going from 4 x 2 to 3
    // x 5 copies two rows of 12 bytes, and the other three rows keep the fill.
    for (int y = 0; y < ch; ++y)
        std::memcpy(next.data() + static_cast<size_t>(y) * w, pixels.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(cw) * 4);
    pixels.swap(next);
    width = w;
    height = h;
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    {
        // The lock covers the copy but not the slow PNG encoding below. Cairo's stride is in bytes
        // and may exceed width * 4, so each row gets its own offset.
        std::lock_guard lock(image.lock);
        for (int y = 0; y < image.height; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, image.Row(y), static_cast<size_t>(image.width) * 4);
    }
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

namespace {
std::atomic<FrontEnd*> g_frontEnd{nullptr};
}

void SetFrontEnd(FrontEnd* frontEnd) { g_frontEnd.store(frontEnd); }
FrontEnd* GetFrontEnd() { return g_frontEnd.load(); }

namespace detail {
void NotifyImageChanged(HWND top, const RECT& r) {
    if (FrontEnd* fe = GetFrontEnd()) fe->ImageChanged(top, r);
}
}  // namespace detail

// Each early return leaves m_pixels null, so Ok() is false and the destructor reports no change.
WindowImageAccess::WindowImageAccess(HWND hwnd) {
    std::shared_ptr<Image> image;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(hwnd);
        if (!w) return;
        m_top = TopLevelOf(hwnd);
        WindowRec* t = Find(m_top);
        if (!t || !t->image) return;
        image = t->image;
        m_fullScreen = w->fullScreen || t->fullScreen;
        m_width = w->client.right - w->client.left;
        m_height = w->client.bottom - w->client.top;
    }
    POINT o = ClientOriginInTop(hwnd);
    Region visible = VisibleInTop(hwnd, false, false);
    if (visible.Empty()) return;
    m_rect = RECT{o.x, o.y, o.x + m_width, o.y + m_height};
    m_guard = std::unique_lock<std::mutex>(image->lock);
    RECT bounds{0, 0, image->width, image->height};
    RECT vis = visible.Bounds();
    if (!IntersectRect(&m_visible, &vis, &bounds)) {
        m_guard.unlock();
        return;
    }
    m_image = image;
    m_pitch = image->width;
    // Points at the client origin inside the top-level buffer: with an image 100 wide and origin
    // (10, 5) the offset is 510. The signed type matters because the origin can be negative.
    m_pixels = image->pixels.data() + static_cast<ptrdiff_t>(o.y) * image->width + o.x;
}

WindowImageAccess::~WindowImageAccess() {
    // Unlocks before notifying, so a front end that reads the image in its callback can take the
    // lock.
    if (m_guard.owns_lock()) m_guard.unlock();
    if (m_pixels) NotifyImageChanged(m_top, m_visible);
}

void WindowImageChanged(HWND hwnd, const RECT* clientRect) {
    HWND top = TopLevelOf(hwnd);
    if (!top) return;
    POINT o = ClientOriginInTop(hwnd);
    RECT r;
    if (clientRect) r = *clientRect;
    else GetClientRect(hwnd, &r);
    OffsetRect(&r, o.x, o.y);
    NotifyImageChanged(top, r);
}

bool CopyWindowImage(HWND topLevel, Image* out) {
    std::shared_ptr<Image> image;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* w = Find(topLevel);
        if (!w || !w->image || !out) return false;
        image = w->image;
    }
    std::lock_guard lock(image->lock);
    // Copied field by field because the mutex member makes Image non-assignable.
    out->width = image->width;
    out->height = image->height;
    out->monochrome = image->monochrome;
    out->pixels = image->pixels;
    return true;
}

COLORREF ProbeWindowPixel(HWND hwnd, int x, int y) {
    std::shared_ptr<Image> image;
    {
        std::lock_guard lock(TreeLock());
        WindowRec* t = Find(TopLevelOf(hwnd));
        if (!t || !t->image) return CLR_INVALID;
        image = t->image;
    }
    POINT o = ClientOriginInTop(hwnd);
    std::lock_guard lock(image->lock);
    int ix = o.x + x;
    int iy = o.y + y;
    // At() does no range check, so the test must come first.
    if (ix < 0 || iy < 0 || ix >= image->width || iy >= image->height) return CLR_INVALID;
    return ColorrefFromPixel(image->At(ix, iy));
}

}  // namespace platform
