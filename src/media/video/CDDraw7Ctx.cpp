/*
 * Binds a drawing device to one window and puts pictures on its primary surface. CreateDevice has
 * to succeed first; without a device ClearPrimary does nothing, BltPresent fails and DirectTarget
 * gives null. For each frame the caller gets a plan from PlanPresentation, then either scales
 * straight into the DirectTarget or fills the video surface and calls BltPresent. Both of those
 * read the rotation flag, so it has to be set before them.
 */
#include "media/video/CDDraw7Ctx.h"

#include "platform/base/Trace.h"
#include "platform/draw/SurfaceArea.h"

XH_TRACE_ROUTINE(TraceDraw, "draw")

namespace {

constexpr int kDisplayBitsPerPixel = 32;

}  // namespace

bool CDDraw7Ctx::CreateDevice(platform::PresentWindow* window) {
    ReleaseDevice();
    if (!window) {
        TraceDraw("CVideoCtx: can't create DirectDraw Object...\n");
        return false;
    }
    // The window is borrowed, not owned: it has to stay alive until ReleaseDevice or the next
    // CreateDevice.
    m_window = window;
    m_clipper.SetWindow(window);
    m_primary = std::make_unique<platform::PrimarySurface>();
    m_primary->SetClipper(&m_clipper);
    return true;
}

void CDDraw7Ctx::ReleaseDevice() {
    // The primary was given the address of m_clipper, so it goes first. The member order gives the
    // same sequence on destruction.
    m_primary.reset();
    m_clipper.SetWindow(nullptr);
    m_window = nullptr;
}

std::unique_ptr<CDDS7Ctx> CDDraw7Ctx::CreateVideoSurface() {
    int width = 0, height = 0;
    ScreenSize(&width, &height);
    auto surface =
        platform::CreateMemorySurface(platform::SurfaceKind::Offscreen, width, height, kDisplayBitsPerPixel);
    if (!surface) {
        TraceDraw("DirectDraw: create surface failed with 0x%08x\n", 0x80004005u);
        return nullptr;
    }
    TraceDraw("DirectDraw: create surface ok\n");
    auto video = std::make_unique<CDDS7Ctx>(std::move(surface));
    video->Fill(0x000000);
    return video;
}

void CDDraw7Ctx::ClearPrimary(const PresentRect* rect) {
    if (!m_primary) return;
    if (!rect) {
        m_primary->Fill(0x000000);
        return;
    }
    platform::DrawRect r{rect->left, rect->top, rect->right, rect->bottom};
    m_primary->Fill(0x000000, &r);
}

platform::ClientInfo CDDraw7Ctx::ViewClient() const { return m_window ? m_window->Client() : platform::ClientInfo{}; }

void CDDraw7Ctx::ScreenSize(int* width, int* height) const {
    *width = *height = 0;
    if (m_window) m_window->ScreenSize(width, height);
}

PresentPlan CDDraw7Ctx::PlanPresentation(uint8_t stretch, const PresentRect& source, uint8_t aspectType,
                                         int displayMode, int scaledWidth, int scaledHeight) {
    platform::ClientInfo client = ViewClient();
    PresentInput in;
    in.window = {0, 0, client.width, client.height};
    in.fullScreen = client.fullScreen;
    ScreenSize(&in.screenWidth, &in.screenHeight);
    in.stretch = stretch;
    in.source = source;
    in.scaledWidth = scaledWidth;
    in.scaledHeight = scaledHeight;
    in.aspectType = aspectType;
    in.displayMode = displayMode;
    // m_last carries the previous presentation from call to call, which is how a change is noticed
    // and the old picture's borders get cleared.
    PresentPlan plan = PlanPresent(in, m_last);
    if (plan.clearView) ClearPrimary();
    return plan;
}

bool CDDraw7Ctx::BltPresent(CDDS7Ctx& video, const PresentPlan& plan) {
    if (!m_primary || !video.Surface()) return false;
    platform::BltOptions options;
    // Only the value 1 turns the picture; other values present it upright.
    options.rotate180 = m_rotate == 1;
    const PresentRect& d = plan.dest;
    const PresentRect& s = plan.source;
    if (d.Width() <= 0 || d.Height() <= 0 || s.Width() <= 0 || s.Height() <= 0) return false;
    return m_primary->Blt({d.left, d.top, d.right, d.bottom}, *video.Surface(), {s.left, s.top, s.right, s.bottom},
                          options);
}

std::unique_ptr<CDDS7Ctx> CDDraw7Ctx::DirectTarget(const PresentPlan& plan, int scaledWidth, int scaledHeight) {
    const PresentRect& d = plan.dest;
    // With a scaled size of 1280 x 720, a source of {0, 0, 1280, 720} and a destination 1280 wide
    // and 720 high qualify. A destination of 640 x 360, a source showing one half, or rotation 1
    // needs the blit.
    const bool copy = m_rotate != 1 && plan.source == PresentRect{0, 0, scaledWidth, scaledHeight} &&
                      d.Width() == scaledWidth && d.Height() == scaledHeight;
    if (!m_primary || !copy || scaledWidth <= 0 || scaledHeight <= 0) return nullptr;
    // The area is built on the current primary, so use and drop it before the device is released.
    return std::make_unique<CDDS7Ctx>(
        std::make_unique<platform::SurfaceArea>(*m_primary, platform::DrawRect{d.left, d.top, d.right, d.bottom}));
}
