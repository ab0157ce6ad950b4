#include "media/playback/XHFileInfo.h"

#include <cstring>

#include "card/CardTime.h"

XHFileInfo FileInfoFromHeader(const uint8_t* header36) {
    XHFileInfo info;
    // Only the plain fields before `file` are written.
    std::memcpy(static_cast<void*>(&info), header36 + 4, kXHFileInfoHeadBytes);
    return info;
}

bool CompareStartTime(const XHFileInfo& a, const XHFileInfo& b) {
    return Date6ToTime(a.startTime) < Date6ToTime(b.startTime);
}
