#pragma once
// The video output of one channel: decodes each recorded MJPEG frame,
// scales it into the video surface, lets the controller draw its texts and
// presents it in the view; repaints the kept frame on demand.

#include <cstdint>
#include <memory>
#include <vector>

#include "card/CMyThread.h"
#include "media/video/CDDraw7Ctx.h"
#include "media/video/CVideoOwner.h"
#include "media/avi/FrameDescriptor.h"
#include "media/video/MjpegDecoder.h"
#include "media/video/PictureScaler.h"
#include "platform/base/CriticalSection.h"

class CVideoCtx : public CMyThread, public CDDraw7Ctx {
public:
    CVideoCtx(CVideoOwner& owner, int channel);
    ~CVideoCtx() override;

    // Binds the output to its view and creates the device, the video
    // surface and the decoder. False when any of them fails.
    bool Init(platform::PresentWindow* view);
    // Shows one frame: 0 when shown, 1 when not.
    int DisplayFrame(const _frame_t& frame);
    // Shows the kept frame again, or paints the rectangle (null: the whole
    // view) black without one. Does nothing while a frame is being shown.
    void RepaintFrame(const PresentRect* rect = nullptr);
    // The file closed: no kept frame, no GPS point of it.
    void ForgetFrame();

    uint8_t AspectType() const { return m_aspectType; }
    // Off: every picture goes through the video surface (for comparisons).
    void SetDirectScale(bool direct) { m_directScale = direct; }

protected:
    void Run() override {}  // everything runs on the callers' threads

private:
    bool CreateDirectDraw();
    bool ProcMJPEGVop2(const _frame_t& frame);
    bool Init_FFM_Buf(bool fullScreen);
    bool BuildScaler();
    bool DecodeAtScaledSize(const _frame_t& frame);
    bool ScaleInto(CDDS7Ctx& surface);
    void ReportGps(const _frame_t& frame);
    void KeepFrame(const _frame_t& frame);
    _frame_t OverlayFrame() const;

    CVideoOwner& m_owner;
    const int m_channel;
    platform::CriticalSection m_lock;
    platform::PresentWindow* m_view = nullptr;

    uint32_t m_surfaceWidth = 1280, m_surfaceHeight = 720;
    std::unique_ptr<CDDS7Ctx> m_video;
    uint8_t m_aspectType = 0;

    MjpegDecoder m_decoder;
    const AVFrame* m_picture = nullptr;  // owned by the decoder
    PictureScaler m_scaler;
    int m_scaledWidth = 0, m_scaledHeight = 0;
    int m_depth = 0;  // of the video surface

    // The last frame shown, with its own copy of the bytes.
    _frame_t m_kept{};
    std::vector<uint8_t> m_keptBytes;
    // The last valid GPS point of the current file, while it is shown.
    bool m_hasPoint = false;
    _GpsValEntry m_point{};

    PresentRect m_present;  // the presentation rectangle R
    PresentRect m_builtRect;
    int m_builtWidth = 0, m_builtHeight = 0;
    bool m_builtFullScreen = false;

    PresentPlan m_plan;                   // of the frame being shown
    std::unique_ptr<CDDS7Ctx> m_target;  // the part of the view it was scaled into, if so
    bool m_directScale = true;
};
