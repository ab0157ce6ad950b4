/*
 * Saves the shown frame either as recorded or as one view cut out of it. The whole frame goes
 * straight to the writer; a single view is decoded, cropped and encoded in memory before a file is
 * touched. In both cases the GPS state chooses between the plain and the Exif form. A frame too
 * narrow for two views falls back to the whole one, while a codec failure ends without a file.
 */
#include "media/video/Snapshot.h"

#include <vector>

#include "media/video/FFCodec.h"
#include "media/video/SnapshotWriter.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceSnapshot, "snapshot")

namespace {

constexpr int kViewWidth = 640;
constexpr int kTwoViewWidth = 1280;
constexpr int kEncodeBufferSize = 921600;

// Must run between InitEncoder and OpenEncoder, since FFmpeg reads these fields on opening. Equal
// qmin and qmax leave the encoder a single quantizer step.
void ApplySnapshotEncoderSettings(AVCodecContext* c, int width, int height) {
    c->codec_type = AVMEDIA_TYPE_VIDEO;
    c->codec_id = AV_CODEC_ID_MJPEG;
    c->bit_rate = 0;
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->bits_per_coded_sample = 24;
    c->width = width;
    c->height = height;
    c->pix_fmt = AV_PIX_FMT_YUVJ422P;
    c->gop_size = 12;
    c->time_base = AVRational{33333, 1000000};
    c->global_quality = 0x7FFF;
    c->qmin = 1;
    c->qmax = 1;
}

bool SaveWhole(const _frame_t& frame, const std::string& name) {
    return frame.gpsState == kGpsValid ? SaveJPEGWithExif(frame, name) : SaveJPEG(frame.data, frame.fsize, name);
}

// Decodes the frame, cuts out the view and encodes it; empty on failure.
std::vector<uint8_t> EncodeView(const _frame_t& frame, int displayMode, bool* tooNarrow) {
    FFCodec codec;
    std::vector<uint8_t> out;
    if (!codec.InitDecoder(FFCodecId::Mjpeg)) {
        TraceSnapshot("XHCtrl::OnSnapShoting Init FFDecoder Failed \n");
        return out;
    }
    if (codec.OpenDecoder() < 0) {
        TraceSnapshot("XHCtrl::OnSnapShoting Open FFDecoder Failed \n");
        return out;
    }
    const AVFrame* picture = codec.DecodeVideo(frame.data, frame.fsize);
    if (!picture) {
        TraceSnapshot("XHCtrl::OnSnapShoting - ffcodec.DecodeVideo failed \n");
        return out;
    }
    // At least 1280 columns are needed for the right view, 640 to 1279, to lie inside the picture.
    // The flag tells the caller this is no failure.
    if (picture->width < kTwoViewWidth) {
        *tooNarrow = true;
        return out;
    }
    // The view shares the planes of the picture, which belongs to codec, so codec must live until
    // EncodeVideo is done.
    const AVFrame* view = codec.CropPicture(picture, 0, displayMode == 1 ? 0 : kViewWidth, kViewWidth,
                                            picture->height);
    AVCodecContext* enc = view ? codec.InitEncoder(FFCodecId::Mjpeg) : nullptr;
    if (!enc) {
        TraceSnapshot("XHCtrl::OnSnapShoting Init FFEncoder Failed \n");
        return out;
    }
    ApplySnapshotEncoderSettings(enc, view->width, view->height);
    if (codec.OpenEncoder() < 0) {
        TraceSnapshot("XHCtrl::OnSnapShoting Open FFEncoder Failed \n");
        return out;
    }
    // A view that encodes to more than this gives -1 and no snapshot.
    out.resize(kEncodeBufferSize);
    int n = codec.EncodeVideo(view, out.data(), kEncodeBufferSize);
    if (n <= 0) {
        TraceSnapshot("XHCtrl::OnSnapShoting - ffcodec.EncodeVideo failed \n");
        out.clear();
        return out;
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::string SnapshotFileName(const std::string& chosen) {
    // Found anywhere but at the start is enough: "a.jpg.old" stays as it is, while ".jpg" becomes
    // ".jpg.jpg".
    size_t at = chosen.find(".jpg");
    if (at != std::string::npos && at > 0) return chosen;
    return chosen + ".jpg";
}

bool TakeSnapshot(const _frame_t& frame, int displayMode, const std::string& chosenPath) {
    if (chosenPath.empty() || !frame.data || frame.fsize == 0) return false;
    std::string name = SnapshotFileName(chosenPath);
    if (displayMode != 1 && displayMode != 2) return SaveWhole(frame, name);

    bool tooNarrow = false;
    std::vector<uint8_t> view = EncodeView(frame, displayMode, &tooNarrow);
    if (tooNarrow) return SaveWhole(frame, name);
    if (view.empty()) return false;
    if (frame.gpsState != kGpsValid) return SaveJPEG2(view.data(), static_cast<uint32_t>(view.size()), name);
    // Keeps the frame's GPS fields but points at the encoded view, which must outlive the call.
    _frame_t copy = frame;
    copy.data = view.data();
    copy.fsize = static_cast<uint32_t>(view.size());
    return SaveJPEGWithExif(copy, name);
}
