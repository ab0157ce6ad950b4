// Snapshots of a frame: the whole frame, or one view re-encoded, with or
// without the GPS block. Byte 0: display mode and GPS state; then latitude,
// longitude and speed (three doubles); then the frame's JPEG bytes.
#include <cstring>
#include <vector>

#include "FuzzTempFile.h"
#include "media/video/Snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 25) return 0;
    _frame_t frame{};
    frame.gpsState = (data[0] / 3) % 2 ? kGpsValid : kGpsNoPosition;
    std::memcpy(&frame.latitude, data + 1, 8);
    std::memcpy(&frame.longitude, data + 9, 8);
    std::memcpy(&frame.speed, data + 17, 8);
    std::vector<uint8_t> jpeg(data + 25, data + size);
    frame.data = jpeg.data();
    frame.fsize = static_cast<uint32_t>(jpeg.size());
    frame.ftype = ft_mjpeg;
    static const std::string path = fuzz::TempPath("snapshot.jpg");
    TakeSnapshot(frame, data[0] % 3, path);
    std::remove(path.c_str());
    return 0;
}
