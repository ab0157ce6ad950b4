/*
 * Writes a JPEG picture to disk in three forms: a recorded frame behind the fixed header, finished
 * bytes unchanged, or a frame with an Exif GPS block. Each form only lists its parts, and one
 * routine writes them in order and returns a code that becomes a trace line and a bool. Recorded
 * data are checked before the file is opened, so a bad frame leaves an existing file alone.
 */
#include "media/video/SnapshotWriter.h"

#include <cstdio>

#include "media/video/ExifGpsBlock.h"
#include "media/video/JpegFixedHeader.h"
#include "media/video/JpegSegments.h"
#include "platform/base/Trace.h"
#include "platform/storage/FileSync.h"

XH_TRACE_ROUTINE(TraceSnapshot, "snapshot")

namespace {

// JFIF 1.02 without a density, as the GPS form starts.
constexpr uint8_t kExifJfif[20] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                   0x00, 0x01, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

struct Part {
    const uint8_t* data;
    size_t size;
};

// Creates the file and writes the parts; 0 on success, 1 when the file
// could not be created, 2 when a write failed.
int WriteParts(const std::string& path, std::initializer_list<Part> parts) {
    // An existing file of this name is emptied here, before anything is written.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 1;
    bool ok = true;
    for (const Part& part : parts)
        if (part.size && std::fwrite(part.data, 1, part.size, file) != part.size) ok = false;
    // The call stands left of ok so that it runs even after a failed write; in the next line the
    // other order would leave the file open.
    ok = platform::FlushToDisk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    // A cut picture would pass for the whole one.
    if (!ok) platform::RemovePartialFile(path);
    return ok ? 0 : 2;
}

}  // namespace

bool SaveJPEG(const uint8_t* data, uint32_t size, const std::string& path) {
    size_t skip = 0;
    if (!JpegSkipLeadingSegments(data, size, &skip)) {
        TraceSnapshot("SaveJPEG - not a JPEG picture for %s\n", path.c_str());
        return false;
    }
    // The data resume at the marker after the skipped segments, so SOI appears once. With one
    // 18-byte APP0 after SOI, skip is 20. It never exceeds size, so the subtraction cannot wrap.
    int r = WriteParts(path, {{JpegFixedHeader(), kJpegFixedHeaderSize}, {data + skip, size - skip}});
    if (r == 1) TraceSnapshot("SaveJPEG - Error creating file %s\n", path.c_str());
    if (r == 2) TraceSnapshot("SaveJPEG - Error writing to file %s\n", path.c_str());
    return r == 0;
}

bool SaveJPEG2(const uint8_t* data, uint32_t size, const std::string& path) {
    if (!data || size == 0) {
        TraceSnapshot("SaveJPEG2 - Error writing to file %s\n", path.c_str());
        return false;
    }
    int r = WriteParts(path, {{data, size}});
    if (r == 1) TraceSnapshot("SaveJPEG2 - Error creating file %s\n", path.c_str());
    if (r == 2) TraceSnapshot("SaveJPEG2 - Error writing to file %s\n", path.c_str());
    return r == 0;
}

bool SaveJPEGWithExif(const _frame_t& frame, const std::string& path) {
    size_t skip = 0;
    if (!JpegSkipLeadingSegments(frame.data, frame.fsize, &skip)) {
        TraceSnapshot("Not a JPEG picture for %s\n", path.c_str());
        return false;
    }
    auto exif = MakeExifGpsBlock(frame.latitude, frame.longitude, frame.speed);
    // SOI and JFIF come from kExifJfif, so the fixed header gives only its last 420 of 440 bytes,
    // the Huffman tables. They must precede the image data, which may carry none.
    int r = WriteParts(path, {{kExifJfif, sizeof kExifJfif},
                              {exif.data(), exif.size()},
                              {JpegFixedHeader() + kJpegDhtOffset, kJpegDhtSize},
                              {frame.data + skip, frame.fsize - skip}});
    if (r == 1) TraceSnapshot("Error creating file %s\n", path.c_str());
    if (r == 2) TraceSnapshot("Error writing to file %s\n", path.c_str());
    if (r == 0) TraceSnapshot("Wrote file %s\n", path.c_str());
    return r == 0;
}
