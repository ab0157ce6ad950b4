/*
 * Lets GDI draw on a 32-bit surface through a bitmap copy: the constructor copies the pixels in,
 * the destructor copies them back. The surface is unlocked in between, so whatever else is drawn
 * on it meanwhile is overwritten.
 */
#include "platform/draw/SurfaceDC.h"

#include <algorithm>
#include <cstring>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Image.h"

namespace platform {

SurfaceDC::SurfaceDC(Surface& surface) : m_surface(surface) {
    SurfaceLock lock;
    if (!m_surface.Lock(&lock)) return;
    if (lock.bitsPerPixel == 32) {
        Image image(lock.width, lock.height);
        for (int y = 0; y < lock.height; ++y)
            std::memcpy(image.Row(y), lock.bits + static_cast<ptrdiff_t>(y) * lock.pitch,
                        static_cast<size_t>(lock.width) * 4);
        m_bitmap = CreateBitmapFromImage(image);
    }
    m_surface.Unlock();
    if (!m_bitmap) return;
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc) {
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
        return;
    }
    m_previous = SelectObject(m_dc, m_bitmap);
}

SurfaceDC::~SurfaceDC() {
    if (!m_dc) return;
    SurfaceLock lock;
    const Image* drawn = BitmapImage(m_bitmap);
    if (drawn && m_surface.Lock(&lock)) {
        // The surface may have another size by now, so the part common to both is copied.
        int width = std::min(lock.width, drawn->width);
        for (int y = 0; y < std::min(lock.height, drawn->height); ++y) {
            const uint32_t* from = drawn->Row(y);
            uint8_t* to = lock.bits + static_cast<ptrdiff_t>(y) * lock.pitch;
            for (int x = 0; x < width; ++x) {
                // Clears the top byte, leaving plain 0x00RRGGBB.
                uint32_t pixel = from[x] & 0x00FFFFFF;
                std::memcpy(to + x * 4, &pixel, 4);
            }
        }
        m_surface.Unlock();
    }
    // GDI does not delete a bitmap that is still selected into a device context, so the previous
    // one goes back first.
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

}  // namespace platform
