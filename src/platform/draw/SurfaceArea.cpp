/*
 * Lends out part of another surface: Lock locks the whole and moves the start address to the
 * area's corner, keeping the whole's pitch. A successful lock counts as writing, and the
 * destructor then reports the area.
 */
#include "platform/draw/SurfaceArea.h"

namespace platform {

SurfaceArea::SurfaceArea(Surface& whole, const DrawRect& area) : Surface(whole.Kind()), m_whole(whole), m_area(area) {}

SurfaceArea::~SurfaceArea() {
    SurfaceLock lock;
    // Locked once more because Written has to be called under a lock.
    if (!m_written || !m_whole.Lock(&lock)) return;
    m_whole.Written(m_area);
    m_whole.Unlock();
}

bool SurfaceArea::Lock(SurfaceLock* out) {
    SurfaceLock whole;
    if (m_locked || m_area.Empty() || !m_whole.Lock(&whole)) return false;
    if (whole.bitsPerPixel != 32 || Intersect(m_whole.WritableRect(whole), m_area) != m_area) {
        m_whole.Unlock();
        return false;
    }
    *out = SurfaceLock{whole.bits + static_cast<ptrdiff_t>(m_area.top) * whole.pitch + m_area.left * 4, whole.pitch,
                       m_area.Width(), m_area.Height(), 32};
    m_locked = true;
    m_written = true;
    return true;
}

void SurfaceArea::Unlock() {
    if (!m_locked) return;
    m_whole.Unlock();
    m_locked = false;
}

}  // namespace platform
