/*
 * Builds clip records from card file info and places them on their group's time line.
 * FillClipRecord comes first, since StartsNewGroup compares the times, lock and key it sets;
 * StartGroup or ContinueGroup then adds the group fields, each continuing clip building on the one
 * before.
 */
#include "app/ClipRecord.h"

#include <ctime>

#include "card/CardTime.h"

void FillClipRecord(const XHFileInfo& info, ClipRecord& c) {
    c = ClipRecord{};
    c.start = Date6ToTime(info.startTime);
    if (info.frameCount != 0 && info.framesPerSecond != 0) {
        // 100 frames at 30 per second give 3 whole seconds and a fraction of about 0.33.
        const uint32_t whole = info.frameCount / info.framesPerSecond;
        c.end = c.start + whole;
        c.fraction = double(info.frameCount) / info.framesPerSecond - whole;
    }
    c.lockFlags = info.lockByte;
    c.fileIndex = info.listIndex;
    c.damaged = info.emptyFlag;
    c.resolution = info.resolution;
    c.sizeMiB = info.sizeMiB;
    c.groupKey = static_cast<uint8_t>(info.groupKey & 0xFF);
    c.frameCount = info.frameCount;
}

bool StartsNewGroup(const ClipRecord& prev, const ClipRecord& cur) {
    // If prev ends at 100 with a fraction, a start at 103 gives a gap of 2 and still continues the
    // group; 104 does not.
    const int64_t gap = cur.start - prev.end - (prev.fraction > 0 ? 1 : 0);
    return gap > 2 || cur.damaged != 0 || cur.groupKey != prev.groupKey || ClipIsLocked(cur) != ClipIsLocked(prev);
}

namespace clipdetail {

void StartGroup(ClipRecord& c, int index, int group) {
    c.groupHeadIndex = index;
    c.groupIndex = group;
    c.continuousStart = c.start;
    c.continuousEnd = c.end == 0 ? 0 : c.start + ClipWholeSeconds(c);
}

void ContinueGroup(const ClipRecord& prev, ClipRecord& c) {
    c.groupHeadIndex = 0;
    c.groupIndex = prev.groupIndex;
    // With prev ending at 100, a 60 s clip with fraction 0.5 runs from 101 to 161.
    c.continuousStart = prev.continuousEnd + (c.fraction >= 0.1 ? 1 : 0);
    c.continuousEnd = c.continuousStart + ClipWholeSeconds(c);
}

}  // namespace clipdetail

const char* ResolutionText(uint8_t resolution) {
    static const char* const kTexts[] = {"HD", "VGA", "NTSC", "PAL", "2CH", "WVGA"};
    return resolution >= 1 && resolution <= 6 ? kTexts[resolution - 1] : "";
}

std::string ClipTimeText(int64_t time, const char* format) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char text[64];
    // strftime returns 0 when the result does not fit, which gives an empty string.
    const size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}
