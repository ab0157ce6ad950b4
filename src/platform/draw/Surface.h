#pragma once
// DirectDraw-like surfaces: primary (a window on screen), offscreen and
// overlay (memory), with Lock/Unlock, colour fill and stretching blits.

#include <memory>
#include <vector>

#include "platform/draw/DrawTypes.h"

namespace platform {

enum class SurfaceKind { Primary, Offscreen, Overlay };

class Surface {
public:
    explicit Surface(SurfaceKind kind) : m_kind(kind) {}
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    SurfaceKind Kind() const { return m_kind; }

    // Maps the surface's memory until Unlock; false when it has none now
    // (a hidden window). Locks do not nest.
    virtual bool Lock(SurfaceLock* out) = 0;
    virtual void Unlock() = 0;
    // The part of the surface that may be written (a window's visible part).
    virtual DrawRect WritableRect(const SurfaceLock& lock) const;
    // Memory surfaces are never lost; kept for the callers' restore logic.
    virtual bool IsLost() const { return false; }
    virtual bool Restore() { return true; }

    // Fills the rectangle (null: the whole surface) with 0x00RRGGBB.
    bool Fill(uint32_t rgb, const DrawRect* rect = nullptr);
    // Copies src's srcRect into dstRect of this surface, stretching or
    // shrinking it; parts outside either surface are left out. Both
    // surfaces must have the same depth.
    bool Blt(const DrawRect& dstRect, Surface& src, const DrawRect& srcRect, const BltOptions& options = {});

    // Source colour key (0x00RRGGBB) for keyed blits of icon surfaces.
    void SetColorKey(uint32_t rgb) {
        m_colorKey = rgb;
        m_hasColorKey = true;
    }
    bool HasColorKey() const { return m_hasColorKey; }
    uint32_t ColorKey() const { return m_colorKey; }

    // Told, while locked, of a rectangle its memory was written in directly
    // (not by Fill or Blt).
    void Written(const DrawRect& area) { Drawn(area); }

protected:
    // Told, while locked, of each rectangle a fill or blit wrote.
    virtual void Drawn(const DrawRect&) {}

private:
    SurfaceKind m_kind;
    uint32_t m_colorKey = 0;
    bool m_hasColorKey = false;
};

// A surface in memory: offscreen or overlay, or a primary stand-in.
class MemorySurface : public Surface {
public:
    MemorySurface(SurfaceKind kind, int width, int height, int bitsPerPixel);
    bool Valid() const { return !m_bits.empty(); }
    bool Lock(SurfaceLock* out) override;
    void Unlock() override { m_locked = false; }

private:
    int m_width, m_height, m_bitsPerPixel, m_pitch;
    std::vector<uint8_t> m_bits;
    bool m_locked = false;
};

// Null when the size or depth is not usable (depth 16 or 32, sides 1 to 8192).
std::unique_ptr<MemorySurface> CreateMemorySurface(SurfaceKind kind, int width, int height, int bitsPerPixel = 32);

}  // namespace platform
