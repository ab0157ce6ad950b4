#pragma once
// The main window's model of a listed recording: its times on the card and
// on its group's gap-free time line, its group and what the rows and cells
// show of it.

#include <cstdint>
#include <string>

#include "media/playback/XHFileInfo.h"

#pragma pack(push, 1)
struct ClipRecord {
    int64_t start = 0;            // seconds since 1970 of the card time
    int64_t end = 0;              // start + whole seconds; 0 without frames
    int64_t continuousStart = 0;  // on the group's gap-free time line
    int64_t continuousEnd = 0;
    double fraction = 0;          // seconds beyond the whole ones
    int32_t groupHeadIndex = 0;   // own index when the clip starts a group, else 0
    int32_t groupIndex = 0;       // the group's number, also its list row
    uint8_t lockFlags = 0;        // bits 0x02 and 0x08
    uint8_t fileIndex = 0;        // index in the card's list (lock-map index)
    double length = 0;            // end - start, set with the row totals
    uint8_t damaged = 0;          // the recording's empty flag
    uint8_t resolution = 0;       // 1 to 6, 0 = other
    uint16_t sizeMiB = 0;
    uint8_t groupKey = 0;         // low byte of the recording's group key
    uint32_t frameCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(ClipRecord) == 67);

constexpr uint8_t kClipLockMask = 0x0A;

inline bool ClipIsLocked(const ClipRecord& c) { return (c.lockFlags & kClipLockMask) != 0; }

// The whole seconds of the recording; 0 without frames.
inline int64_t ClipWholeSeconds(const ClipRecord& c) { return c.end == 0 ? 0 : c.end - c.start; }

// The recording's own fields: times, lock, size, group key. A recording
// without frame rate counts as one without frames. The group fields are
// left for GroupClipRecords.
void FillClipRecord(const XHFileInfo& info, ClipRecord& c);

// True when `cur` cannot continue the group of `prev`: more than 2 s after
// prev's end rounded up, damaged, another group key or another lock state.
bool StartsNewGroup(const ClipRecord& prev, const ClipRecord& cur);

// Gives records[0..count) their group head, group index and continuous
// times; `onGroupStart(i)` is called for each clip that starts a group, in
// order. The number of groups.
template <class OnGroupStart>
int GroupClipRecords(ClipRecord* records, int count, OnGroupStart onGroupStart);

// The resolution's text ("HD", "VGA"...); empty for other codes.
const char* ResolutionText(uint8_t resolution);

// A time value as the PC's local time in strftime form.
std::string ClipTimeText(int64_t time, const char* format);

namespace clipdetail {
void StartGroup(ClipRecord& c, int index, int group);
void ContinueGroup(const ClipRecord& prev, ClipRecord& c);
}  // namespace clipdetail

template <class OnGroupStart>
int GroupClipRecords(ClipRecord* records, int count, OnGroupStart onGroupStart) {
    int groups = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || StartsNewGroup(records[i - 1], records[i])) {
            clipdetail::StartGroup(records[i], i, groups++);
            onGroupStart(i);
        } else {
            clipdetail::ContinueGroup(records[i - 1], records[i]);
        }
    }
    return groups;
}
