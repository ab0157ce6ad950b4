#pragma once
// The primary surface: the screen as seen through a clipper, i.e. the
// client area of the clipper's window, in client coordinates.

#include "platform/draw/Clipper.h"
#include "platform/draw/Surface.h"

namespace platform {

class PrimarySurface : public Surface {
public:
    PrimarySurface() : Surface(SurfaceKind::Primary) {}
    void SetClipper(Clipper* clipper) { m_clipper = clipper; }
    bool Lock(SurfaceLock* out) override;
    void Unlock() override;
    DrawRect WritableRect(const SurfaceLock& lock) const override;

protected:
    void Drawn(const DrawRect& area) override;

private:
    Clipper* m_clipper = nullptr;
    PresentWindow* m_locked = nullptr;
    DrawRect m_writable;
    DrawRect m_drawn;  // what this lock wrote, reported at Unlock
};

}  // namespace platform
