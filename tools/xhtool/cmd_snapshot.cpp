// xhtool snapshot [--view 1|2] [--gps LAT,LON,SPEED] --frame N --out PATH FILE | DEVICE_OR_IMAGE INDEX:
// the snapshot of video frame N of a recording, as the player takes it:
// the whole frame, or the left (1) or right (2) view of a two-view frame;
// with --gps (signed decimal degrees, km/h) in the GPS form.
//
// Output (stable; tests read it):
//   snapshot PATH.jpg frame=N view=0 gps=0
// Exit code 0, 1 when the recording, the frame or the file fails, 2 on usage.
#include <cstdio>
#include <cstdlib>

#include "Command.h"
#include "RecordingSource.h"
#include "media/video/Snapshot.h"

namespace {

int Run(const xhtool::Args& args) {
    int view = 0;
    long frameNumber = -1;
    std::string out;
    _frame_t frame{};
    frame.gpsState = kGpsNoPosition;
    xhtool::Args source;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--view" && hasValue) {
            view = std::atoi(args[++i].c_str());
            if (view != 1 && view != 2) return xhtool::kUsage;
        } else if (a == "--gps" && hasValue) {
            if (std::sscanf(args[++i].c_str(), "%lf,%lf,%lf", &frame.latitude, &frame.longitude, &frame.speed) != 3)
                return xhtool::kUsage;
            frame.gpsState = kGpsValid;
        } else if (a == "--frame" && hasValue) {
            frameNumber = std::atol(args[++i].c_str());
        } else if (a == "--out" && hasValue) {
            out = args[++i];
        } else {
            source.push_back(a);
        }
    }
    if (frameNumber < 0 || out.empty() || source.empty() || source.size() > 2) return xhtool::kUsage;

    xhtool::RecordingSource recording;
    size_t used = 0;
    if (!recording.Open(source, 0, true, used)) return 1;
    MediaDecoderInstance& dec = recording.Decoder();
    VideoFrame* video = nullptr;
    if ((frameNumber > 0 && dec.SkipVideo(static_cast<int>(frameNumber)) != 0) || !dec.ReadNextVideo(&video)) {
        std::fprintf(stderr, "xhtool: the recording has no frame %ld\n", frameNumber);
        if (video) dec.ReleaseVideo(video);
        return 1;
    }
    frame.data = video->data;
    frame.fsize = video->size;
    frame.ftype = ft_mjpeg;
    frame.frameNumber = static_cast<uint32_t>(frameNumber);
    bool ok = TakeSnapshot(frame, view, out);
    dec.ReleaseVideo(video);
    if (!ok) {
        std::fprintf(stderr, "xhtool: no snapshot written to %s\n", SnapshotFileName(out).c_str());
        return 1;
    }
    std::printf("snapshot %s frame=%ld view=%d gps=%d\n", SnapshotFileName(out).c_str(), frameNumber, view,
                frame.gpsState == kGpsValid ? 1 : 0);
    return 0;
}

const xhtool::Registration reg{"snapshot", "[--view 1|2] [--gps LAT,LON,SPEED] --frame N --out PATH FILE | DEVICE_OR_IMAGE INDEX",
                               "saves the JPEG snapshot of a frame", &Run};

}  // namespace
