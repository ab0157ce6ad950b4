/*
 * Passes calls on to the owned surface and turns a missing one into an ordinary failure result.
 */
#include "media/video/CDDS7Ctx.h"

int CDDS7Ctx::Lock(uint8_t** bits, int* pitch, int* width, int* height) {
    platform::SurfaceLock lock;
    // On failure only bits is written; pitch, width and height keep the caller's values.
    if (!m_surface || !m_surface->Lock(&lock)) {
        *bits = nullptr;
        return -1;
    }
    *bits = lock.bits;
    *pitch = lock.pitch;
    if (width) *width = lock.width;
    if (height) *height = lock.height;
    return lock.bitsPerPixel;
}

void CDDS7Ctx::Unlock() {
    if (m_surface) m_surface->Unlock();
}

bool CDDS7Ctx::Fill(uint32_t rgb) { return m_surface && m_surface->Fill(rgb); }
