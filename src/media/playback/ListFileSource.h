#pragma once
// Reads of single play-list entries through the list codec, which the map
// window's group tracks (user-interface thread) and the card jobs (job
// thread) share. Hold ListFileLock over each open-read-release sequence.

#include <cstddef>

#include "media/avi/XHAVICodecInstance.h"
#include "platform/base/CriticalSection.h"

class ListFileSource {
public:
    virtual ~ListFileSource() = default;
    // The list codec opened with full parse on entry i; null past the end
    // of the list or when the entry cannot be opened.
    virtual XHAVICodecInstance* OpenListFile(size_t index) = 0;
    // Closes the list codec the interface belongs to; anything else is ignored.
    virtual void ReleaseListFile(XHAVICodecInstance* sideData) = 0;
    virtual platform::CriticalSection& ListFileLock() = 0;
};
