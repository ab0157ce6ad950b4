#include "platform/draw/PrimarySurface.h"

namespace platform {

bool PrimarySurface::Lock(SurfaceLock* out) {
    PresentWindow* window = m_clipper ? m_clipper->Window() : nullptr;
    if (m_locked || !window || !window->LockClient(out, &m_writable)) return false;
    m_writable = Intersect(m_writable, {0, 0, out->width, out->height});
    m_locked = window;
    return true;
}

void PrimarySurface::Unlock() {
    if (!m_locked) return;
    m_locked->UnlockClient(m_writable);
    m_locked = nullptr;
}

DrawRect PrimarySurface::WritableRect(const SurfaceLock&) const { return m_writable; }

}  // namespace platform
