#pragma once
// A rectangle of another surface used as a surface of its own: a picture
// scaled straight into the part of a window it is shown in, and the texts
// drawn over it there.

#include "platform/draw/Surface.h"

namespace platform {

class SurfaceArea : public Surface {
public:
    // area is in the whole surface's coordinates.
    SurfaceArea(Surface& whole, const DrawRect& area);
    // Reports the area written to the whole surface once, when everything
    // has been drawn: a window then shows the picture and its texts together.
    ~SurfaceArea() override;

    // Locks the whole surface; false unless the area lies in its writable
    // part at a depth of 32 bits. The lock starts at the area's corner.
    bool Lock(SurfaceLock* out) override;
    void Unlock() override;

private:
    Surface& m_whole;
    DrawRect m_area;
    bool m_locked = false;
    bool m_written = false;
};

}  // namespace platform
