#pragma once
// The drawing device of one video view: a primary surface clipped to the
// view's window, and the presentation of the video surface into it by
// aspect type, display mode, full screen, stretch and rotation.

#include <cstdint>
#include <memory>

#include "media/video/CDDS7Ctx.h"
#include "media/video/PresentGeometry.h"
#include "platform/draw/Clipper.h"
#include "platform/draw/PresentWindow.h"
#include "platform/draw/PrimarySurface.h"

class CDDraw7Ctx {
public:
    CDDraw7Ctx() = default;
    virtual ~CDDraw7Ctx() = default;
    CDDraw7Ctx(const CDDraw7Ctx&) = delete;
    CDDraw7Ctx& operator=(const CDDraw7Ctx&) = delete;

    // Releases any device, then creates the primary surface clipped to the
    // window. False (and nothing held) on failure.
    bool CreateDevice(platform::PresentWindow* window);
    void ReleaseDevice();
    bool HasDevice() const { return m_primary != nullptr; }
    // An offscreen surface of the screen's size, in the display's format,
    // filled with black; null on failure.
    std::unique_ptr<CDDS7Ctx> CreateVideoSurface();

    // Black over the whole view (null) or a part of it.
    void ClearPrimary(const PresentRect* rect = nullptr);

    // Where the scaled picture of the video surface (its size scaledWidth x
    // scaledHeight) goes in the view; source is the fitted presentation
    // rectangle. Clears the view when the presentation changed.
    PresentPlan PlanPresentation(uint8_t stretch, const PresentRect& source, uint8_t aspectType, int displayMode,
                                 int scaledWidth, int scaledHeight);
    // Presents the video surface by the plan.
    bool BltPresent(CDDS7Ctx& video, const PresentPlan& plan);
    // The part of the view a plan copies the whole scaled picture into one
    // to one and unturned, as a surface the picture can be scaled into
    // directly; null when the plan does more than copy it.
    std::unique_ptr<CDDS7Ctx> DirectTarget(const PresentPlan& plan, int scaledWidth, int scaledHeight);

    // Client size and full-screen state of the view; screen size.
    platform::ClientInfo ViewClient() const;
    void ScreenSize(int* width, int* height) const;

    void SetRotate(uint8_t rotate) { m_rotate = rotate; }

protected:
    PresentState m_last;  // aspect type, display mode and stretch last presented
    uint8_t m_rotate = 0;
    platform::PresentWindow* m_window = nullptr;
    platform::Clipper m_clipper;
    std::unique_ptr<platform::PrimarySurface> m_primary;
};
