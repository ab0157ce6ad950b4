/*
 * Shows recorded frames: each is copied, decoded, scaled, given its texts and presented, all on
 * the calling thread under m_lock. DisplayFrame drives the sequence and ProcMJPEGVop2 does the
 * work up to the scaled picture, rebuilding the scaler only when the view, the picture or the
 * snapshot countdown asks for it. A non-null m_target tells DisplayFrame that the picture already
 * went straight into the view; otherwise it is in m_video and still has to be blitted. Init has to
 * succeed before the first frame, and the owner's callbacks run while the lock is held.
 */
#include "media/video/CVideoCtx.h"

#include <algorithm>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceVideo, "video")

namespace {

// The surface size the overlay works with when the surface had to be made
// anew: 1280 x 720, widened for pictures taller than 16:9, never beyond the
// largest picture the decoder gives.
void SurfaceSizeForPicture(uint32_t width, uint32_t height, uint32_t* outWidth, uint32_t* outHeight) {
    // Before the cap, 1440 x 1080 gives 1080 * 1280 = 1382400 > 1440 * 720 = 1036800, so the width
    // becomes 1080 * 1280 / 720 = 1920. 1920 x 1080 makes both products equal and stays as it is
    // through the last branch. The 64-bit products keep the comparison from overflowing.
    if (width == 1280 && height == 720) {
        *outWidth = width;
        *outHeight = height;
    } else if (static_cast<uint64_t>(height) * 1280 > static_cast<uint64_t>(width) * 720) {
        *outWidth = height * 1280 / 720;
        *outHeight = height;
    } else {
        *outWidth = width;
        *outHeight = width * 720 / 1280;
    }
    *outWidth = std::min<uint32_t>(*outWidth, MjpegDecoder::kMaxWidth);
    *outHeight = std::min<uint32_t>(*outHeight, MjpegDecoder::kMaxHeight);
}

}  // namespace

CVideoCtx::CVideoCtx(CVideoOwner& owner, int channel) : m_owner(owner), m_channel(channel) {}

CVideoCtx::~CVideoCtx() {
    // Joined before the lock is taken, so the wait for the thread never happens with m_lock held.
    StopAndJoin();
    platform::CriticalSectionLock lock(m_lock);
    m_video.reset();
    ReleaseDevice();
}

// Can be called again: the device and surface are remade only for another view or when one is
// missing, and an open decoder is kept. If the decoder fails, the device stays, and the next call
// for the same view tries just the decoder.
bool CVideoCtx::Init(platform::PresentWindow* view) {
    platform::CriticalSectionLock lock(m_lock);
    if (view != m_view || !HasDevice() || !m_video) {
        m_view = view;
        if (!CreateDirectDraw()) return false;
    }
    if (!m_decoder.IsOpen()) {
        if (!m_decoder.Init()) {
            TraceVideo("CVideoCtx: avcodec_find_decoder() Failed...\n");
            return false;
        }
        if (!m_decoder.Open()) {
            TraceVideo("CVideoCtx:avcodec_open() Failed...\n");
            return false;
        }
    }
    return true;
}

// Freeing the scaler makes IsBuilt false, so the next frame takes the rebuild path and fits itself
// to the new surface. On failure neither device nor video surface is left, which Init and
// ProcMJPEGVop2 test for.
bool CVideoCtx::CreateDirectDraw() {
    m_video.reset();
    m_scaler.Free();
    if (!CreateDevice(m_view)) return false;
    m_video = CreateVideoSurface();
    if (!m_video) {
        ReleaseDevice();
        return false;
    }
    return true;
}

// Stores the frame with its data pointer moved to m_keptBytes, so the caller's buffer is no longer
// needed afterwards. Null data gives an empty copy and a size of 0, whatever fsize said.
void CVideoCtx::KeepFrame(const _frame_t& frame) {
    if (&frame == &m_kept) return;
    // Through a new buffer: the frame may lie in the kept bytes themselves.
    std::vector<uint8_t> bytes(frame.data, frame.data ? frame.data + frame.fsize : frame.data);
    m_keptBytes.swap(bytes);
    m_kept = frame;
    m_kept.data = m_keptBytes.data();
    m_kept.fsize = static_cast<uint32_t>(m_keptBytes.size());
}

void CVideoCtx::ForgetFrame() {
    platform::CriticalSectionLock lock(m_lock);
    // A size of 0 is what RepaintFrame takes as no kept frame; it then paints black.
    m_kept.fsize = 0;
    m_kept.data = nullptr;
    m_keptBytes.clear();
    m_hasPoint = false;
}

// Replaces the frame's own GPS fields by the remembered point. A frame that brings no GPS news
// therefore still shows the last valid position, and after a lost position or a clear the fields
// are zero.
_frame_t CVideoCtx::OverlayFrame() const {
    _frame_t frame = m_kept;
    frame.gpsState = m_hasPoint ? kGpsValid : kGpsNoPosition;
    frame.latitude = m_hasPoint ? m_point.latitude : 0;
    frame.longitude = m_hasPoint ? m_point.longitude : 0;
    frame.speed = m_hasPoint ? m_point.speed : 0;
    frame.heading = m_hasPoint ? m_point.heading : 0;
    return frame;
}

// The frame is kept and its position posted before decoding, so a frame that cannot be shown still
// moves the position and is the one a repaint tries again.
int CVideoCtx::DisplayFrame(const _frame_t& frame) {
    platform::CriticalSectionLock lock(m_lock);
    KeepFrame(frame);
    m_owner.NotifyPosition(m_kept.frameNumber);
    // Forces redraws for a pending snapshot. Set to 2, the count makes this frame rebuild and
    // drops to 1 once it is scaled; the next frame rebuilds too and brings it to 0, unless a
    // request is pending again. A frame that fails leaves the count alone.
    if (m_owner.SnapshotPending(m_channel)) m_owner.SetSnapshotRedrawCountdown(2);
    if (!ProcMJPEGVop2(m_kept)) return 1;
    int countdown = m_owner.SnapshotRedrawCountdown();
    if (countdown > 0) m_owner.SetSnapshotRedrawCountdown(countdown - 1);
    const int width = m_decoder.FullWidth(), height = m_decoder.FullHeight();
    // The texts go where the picture was scaled to; a picture scaled
    // straight into the view is already presented.
    std::unique_ptr<CDDS7Ctx> target = std::move(m_target);
    m_owner.DrawOverlay(m_channel, target ? *target : *m_video, OverlayFrame(), m_owner.SpeedLabelIndex(), width,
                        height);
    if (!target) BltPresent(*m_video, m_plan);
    return 0;
}

// Runs before decoding, so GPS news goes out even for a damaged picture. A repaint passes through
// here as well and posts the kept frame's sample again.
void CVideoCtx::ReportGps(const _frame_t& frame) {
    switch (frame.gpsState) {
        case kGpsValid: {
            // The second field tells a real point (1) from a sample without position (0).
            _GpsValEntry point{frame.frameNumber, 1, frame.latitude, frame.longitude, frame.speed, frame.heading};
            m_point = point;
            m_hasPoint = true;
            m_owner.NotifyGpsSample(point);
            break;
        }
        case kGpsNoPosition: {
            _GpsValEntry none{frame.frameNumber, 0, 0, 0, 0, 0};
            m_hasPoint = false;
            m_owner.NotifyGpsSample(none);
            break;
        }
        case kGpsClear:
            TraceVideo("ProcMJPEGVop2: GPSClear(%f,%f)\n", frame.latitude, frame.longitude);
            m_hasPoint = false;
            m_owner.NotifyGpsClear();
            break;
        // Other states post nothing and leave m_point and m_hasPoint as they were.
        default:
            break;
    }
}

bool CVideoCtx::ProcMJPEGVop2(const _frame_t& frame) {
    ReportGps(frame);
    m_picture = m_decoder.Decode(frame.data, frame.fsize);
    SetRotate(m_owner.RotateFlag());
    if (!m_picture) return false;
    const int width = m_decoder.FullWidth(), height = m_decoder.FullHeight();
    if (static_cast<uint32_t>(width) != m_surfaceWidth && static_cast<uint32_t>(height) != m_surfaceHeight)
        ClearPrimary();

    // A lost surface that cannot be restored is replaced together with its device. That also frees
    // the scaler, so the rebuild below follows.
    if (!m_video || (m_video->IsLost() && !m_video->Restore())) {
        SurfaceSizeForPicture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), &m_surfaceWidth,
                              &m_surfaceHeight);
        m_owner.SetSurfaceSize(m_surfaceWidth, m_surfaceHeight);
        if (!CreateDirectDraw()) return false;
    }

    platform::ClientInfo client = ViewClient();
    PresentRect view{0, 0, client.width, client.height};
    // The picture's own size is compared besides the full size, because a reduced decode gives
    // fewer pixels than FullWidth and FullHeight say. The scaler has to match what was really
    // decoded.
    bool rebuild = !m_scaler.IsBuilt() || view.Width() != m_builtRect.Width() ||
                   view.Height() != m_builtRect.Height() || width != m_builtWidth || height != m_builtHeight ||
                   client.fullScreen != m_builtFullScreen || m_owner.SnapshotRedrawCountdown() > 0 ||
                   m_picture->width != m_scaler.SourceWidth() || m_picture->height != m_scaler.SourceHeight();
    if (rebuild) {
        TraceVideo("if (!Init_FFM_Buf())\n");
        // The new picture may cover less of the surface than the last one, so old pixels are wiped
        // first.
        m_video->Fill(0x000000);
        m_builtWidth = width;
        m_builtHeight = height;
        m_builtRect = view;
        m_builtFullScreen = client.fullScreen;
        // Only the starting rectangle: Init_FFM_Buf replaces it by the fitted one.
        m_present = client.fullScreen ? PresentRect{0, 0, width, height} : view;
        if (!Init_FFM_Buf(client.fullScreen) || !DecodeAtScaledSize(frame)) return false;
    } else if (client.fullScreen) {
        m_present = {0, 0, width, height};
    }

    m_surfaceWidth = static_cast<uint32_t>(width);
    m_surfaceHeight = static_cast<uint32_t>(height);
    m_owner.SetSurfaceSize(m_surfaceWidth, m_surfaceHeight);

    m_aspectType = AspectTypeOf(width, height);
    m_plan = PlanPresentation(m_owner.StretchFlag(), m_present, m_aspectType, m_owner.DisplayMode(), m_scaledWidth,
                              m_scaledHeight);
    // When the presentation only copies the scaled picture, it is scaled
    // into the view itself; a view that cannot take it gets the copy.
    m_target = m_directScale ? DirectTarget(m_plan, m_scaledWidth, m_scaledHeight) : nullptr;
    // Returning with m_target set is the sign for DisplayFrame to skip the blit, so it is reset
    // before falling back to m_video.
    if (m_target && ScaleInto(*m_target)) return true;
    m_target.reset();
    return ScaleInto(*m_video);
}

// Needs a decoded m_picture and a built scaler. Each successful lock is released, even at a depth
// that is not drawn: 24 bits locks, scales nothing, unlocks and returns false.
bool CVideoCtx::ScaleInto(CDDS7Ctx& surface) {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int depth = surface.Lock(&bits, &pitch);
    bool scaled = false;
    if (depth == 16 || depth == 32) scaled = m_scaler.ScalePacked(*m_picture, bits, pitch);
    if (depth > 0) surface.Unlock();
    return scaled;
}

bool CVideoCtx::Init_FFM_Buf(bool fullScreen) {
    uint8_t* bits = nullptr;
    int pitch = 0, surfaceWidth = 0, surfaceHeight = 0;
    // Locked just to learn depth and size. If that fails the depth is -1 and the sizes stay 0, and
    // BuildScaler then finds no pixel format and returns false.
    int depth = m_video->Lock(&bits, &pitch, &surfaceWidth, &surfaceHeight);
    if (depth > 0) m_video->Unlock();

    ScaleInput in;
    in.rect = m_present;
    in.pictureWidth = m_decoder.FullWidth();
    in.pictureHeight = m_decoder.FullHeight();
    in.fullScreen = fullScreen;
    ScreenSize(&in.screenWidth, &in.screenHeight);
    in.surfaceWidth = surfaceWidth;
    in.surfaceHeight = surfaceHeight;
    ScaleFit fit = FitScaling(in);
    if (fullScreen && (in.screenWidth < in.pictureWidth || in.screenHeight < in.pictureHeight))
        TraceVideo("TEST FULL VIEW sws_width = %d,sws_height = %d\n", fit.width, fit.height);
    // From here m_present and the scaled size describe the fit; the plan, the reduced decode and
    // the scaler all work from them.
    m_present = fit.rect;
    m_scaledWidth = fit.width;
    m_scaledHeight = fit.height;
    m_owner.SetPictureSize(static_cast<uint32_t>(fit.width), static_cast<uint32_t>(fit.height));

    m_depth = depth;
    return BuildScaler();
}

// The source size comes from m_picture, not from the decoder's full size: a 1920 x 1080 frame
// decoded at half size enters the scaler as 960 x 540.
bool CVideoCtx::BuildScaler() {
    m_scaler.Free();
    AVPixelFormat target = m_depth == 16 ? AV_PIX_FMT_RGB565LE : m_depth == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_NONE;
    if (target == AV_PIX_FMT_NONE ||
        !m_scaler.Build(m_picture->width, m_picture->height, static_cast<AVPixelFormat>(m_picture->format),
                        m_scaledWidth, m_scaledHeight, target)) {
        TraceVideo("CVideoCtx: Cannot init context!\n");
        return false;
    }
    return true;
}

// A picture shown at most half (a quarter) of its size in each direction
// is decoded at that size: the scaler then has that much less to shrink.
// On a change of level the frame is decoded again at the new one.
bool CVideoCtx::DecodeAtScaledSize(const _frame_t& frame) {
    const int level = ReducedDecodeLevel(m_decoder.FullWidth(), m_decoder.FullHeight(), m_scaledWidth,
                                         m_scaledHeight);
    // Same level: the picture and the scaler just built by Init_FFM_Buf already fit each other.
    if (level == m_decoder.ReducedLevel()) return true;
    if (!m_decoder.Init() || !m_decoder.Open(level)) {
        TraceVideo("CVideoCtx:avcodec_open() Failed...\n");
        return false;
    }
    // The old picture belonged to the decoder that was just reopened, so it is fetched anew. Its
    // size has changed with the level, hence the second scaler build.
    m_picture = m_decoder.Decode(frame.data, frame.fsize);
    return m_picture && BuildScaler();
}

// With a kept frame the whole picture is shown again and rect is not used; rect matters only for
// the black fill.
void CVideoCtx::RepaintFrame(const PresentRect* rect) {
    if (!m_lock.TryEnter()) return;  // a frame is being shown
    if (m_kept.fsize > 0) {
        // The kept bytes are the output's own; copy them out so showing
        // them again can keep the copy.
        _frame_t frame = m_kept;
        // Both copies are local, so frame.data stays valid when another thread replaces
        // m_keptBytes after the lock is left. DisplayFrame takes the lock itself.
        std::vector<uint8_t> bytes = m_keptBytes;
        frame.data = bytes.data();
        m_lock.Leave();
        DisplayFrame(frame);
        return;
    }
    if (!m_video || (m_video->IsLost() && !m_video->Restore())) {
        TraceVideo("CVideoCtx: DirectDraw Restore() Failed...\n");
        CreateDirectDraw();
    }
    ClearPrimary(rect);
    m_lock.Leave();
}
