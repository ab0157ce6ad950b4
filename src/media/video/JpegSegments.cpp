/*
 * Steps over the segments after SOI by their big-endian lengths until another marker stands.
 */
#include "media/video/JpegSegments.h"

namespace {

bool IsAppOrComment(uint8_t marker) { return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE; }

}  // namespace

bool JpegSkipLeadingSegments(const uint8_t* data, size_t size, size_t* offset) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= size && data[at] == 0xFF && IsAppOrComment(data[at + 1])) {
        // The length counts its own two bytes but not the marker: 00 10 gives 16, so at moves on
        // by 18.
        size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2) return false;
        at += 2 + length;
    }
    // Something must follow: a marker of the tables or the frame.
    if (at + 2 > size || data[at] != 0xFF) return false;
    *offset = at;
    return true;
}
