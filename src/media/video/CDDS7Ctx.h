#pragma once
// One drawing surface of a video output: the offscreen surface that the
// decoded picture is scaled into.

#include <memory>

#include "platform/draw/Surface.h"

class CDDS7Ctx {
public:
    explicit CDDS7Ctx(std::unique_ptr<platform::Surface> surface) : m_surface(std::move(surface)) {}
    virtual ~CDDS7Ctx() = default;

    // The surface's bits per pixel, with its memory and pitch; -1 and null
    // on failure.
    int Lock(uint8_t** bits, int* pitch, int* width = nullptr, int* height = nullptr);
    void Unlock();
    // Fills the whole surface with 0x00RRGGBB (RGB565 on a 16-bit surface).
    bool Fill(uint32_t rgb);
    bool IsLost() const { return !m_surface || m_surface->IsLost(); }
    bool Restore() { return m_surface && m_surface->Restore(); }
    platform::Surface* Surface() { return m_surface.get(); }

private:
    std::unique_ptr<platform::Surface> m_surface;
};
