#pragma once
// A GDI device context drawing onto a 32-bit surface (the overlay texts of
// a video surface): the surface's pixels are taken into a bitmap of the
// windowing layer when the context is made and written back when it is
// released.

#include "platform/draw/Surface.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

class SurfaceDC {
public:
    explicit SurfaceDC(Surface& surface);
    ~SurfaceDC();  // writes the drawing back into the surface
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;

    // Null when the surface could not be read (locked, or not 32-bit).
    HDC Get() const { return m_dc; }

private:
    Surface& m_surface;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace platform
