#pragma once
// The GPS points of a run of play-list entries, for the map window's track
// of a group. One working point carries over from file to file; the frame
// indices are those of each point's own recording.

#include <cstdint>
#include <vector>

#include "media/avi/FrameDescriptor.h"
#include "media/playback/ListFileSource.h"

std::vector<_GpsValEntry> CollectGroupGps(ListFileSource& list, uint32_t first, uint32_t count);
