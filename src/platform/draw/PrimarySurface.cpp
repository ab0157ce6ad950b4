/*
 * Locks the clipper's window for drawing, gathers the rectangles written during the lock into one
 * bounding box, and hands that box to the window at unlock.
 */
#include "platform/draw/PrimarySurface.h"

#include <algorithm>

namespace platform {

bool PrimarySurface::Lock(SurfaceLock* out) {
    PresentWindow* window = m_clipper ? m_clipper->Window() : nullptr;
    if (m_locked || !window || !window->LockClient(out, &m_writable)) return false;
    m_writable = Intersect(m_writable, {0, 0, out->width, out->height});
    // Unlock must reach the window locked here, even if SetClipper names another clipper in
    // between, so the window itself is remembered.
    m_locked = window;
    m_drawn = {};
    return true;
}

void PrimarySurface::Unlock() {
    if (!m_locked) return;
    m_locked->UnlockClient(m_drawn);
    m_locked = nullptr;
}

void PrimarySurface::Drawn(const DrawRect& area) {
    if (area.Empty()) return;
    if (m_drawn.Empty()) {
        m_drawn = area;
        return;
    }
    m_drawn = {std::min(m_drawn.left, area.left), std::min(m_drawn.top, area.top), std::max(m_drawn.right, area.right),
               std::max(m_drawn.bottom, area.bottom)};
}

DrawRect PrimarySurface::WritableRect(const SurfaceLock&) const { return m_writable; }

}  // namespace platform
