#pragma once
// What a video output needs of the engine controller that owns it: the
// presentation settings, the snapshot request of its channel, the overlay
// step, and the notifications to the main window.

#include <cstdint>

#include "media/video/CDDS7Ctx.h"
#include "media/avi/FrameDescriptor.h"

class CVideoOwner {
public:
    virtual ~CVideoOwner() = default;

    // Notifications, posted to the notify window.
    virtual void NotifyPosition(uint32_t frameNumber) = 0;  // WM_PLAY_POSITION
    virtual void NotifyGpsSample(const _GpsValEntry& point) = 0;  // WM_GPS_SAMPLE, a copy the receiver frees
    virtual void NotifyGpsClear() = 0;  // WM_GPS_CLEAR

    // Presentation settings.
    virtual int DisplayMode() const = 0;  // 0 whole frame, 1 left view, 2 right view
    virtual uint8_t RotateFlag() const = 0;
    virtual uint8_t StretchFlag() const = 0;
    virtual int SpeedLabelIndex() const = 0;

    // The snapshot request of a channel and the redraw countdown.
    virtual bool SnapshotPending(int channel) const = 0;
    virtual int SnapshotRedrawCountdown() const = 0;
    virtual void SetSnapshotRedrawCountdown(int count) = 0;

    // Sizes the overlay step places its texts by.
    virtual void SetSurfaceSize(uint32_t width, uint32_t height) = 0;
    virtual void SetPictureSize(uint32_t width, uint32_t height) = 0;

    // Called with the picture drawn on the surface, before it is presented:
    // takes a pending snapshot of the channel and draws the speed label.
    // The frame's GPS state is kGpsValid only while a valid point of the
    // current file is shown, and then carries that point.
    virtual void DrawOverlay(int channel, CDDS7Ctx& surface, const _frame_t& frame, int labelIndex, int width,
                             int height) = 0;
};
