#pragma once
// One group job record: the recordings of one group (or one chosen
// recording) and the output name of the job. Built zero-filled by the
// windows, read by the card job worker.

#include <cstdint>

#pragma pack(push, 1)
struct GroupJobEntry {
    uint32_t lockMapIndex;     // position of the first recording in the card's table
    uint32_t repairLastIndex;  // repair mode: play-list index of the group's last recording
    uint32_t firstListIndex;   // play-list index of the group's first recording
    uint32_t fileCount;
    char16_t outputName[254];  // path and file-name prefix, zero-terminated
    char groupName[100];       // zero-terminated
};
#pragma pack(pop)

static_assert(sizeof(GroupJobEntry) == 624);
