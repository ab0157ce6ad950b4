#pragma once
// The GPS track of a group of recordings as the map page draws it: each
// recording's points renumbered along the group, and the points that are
// not valid, or that jump away from both neighbours, left out.

#include <cstdint>
#include <string>
#include <vector>

#include "media/avi/FrameDescriptor.h"

struct MapTrackRecording {
    std::vector<_GpsValEntry> points;
    uint16_t indexInGroup = 0;
    uint32_t frameCount = 0;
};

// A point within 300 numbers of its neighbour counts as a jump beyond this
// many degrees (0.02 minutes of arc, the recorder's ddmm.mmmm threshold).
constexpr double kMapJumpDegrees = 0.02 / 60.0;
constexpr uint32_t kMapNeighbourSpan = 300;

// Copies the recordings, numbers each point frame + frames of the earlier
// recordings, and removes invalid points and points far from both neighbours.
std::vector<MapTrackRecording> FilterMapTrack(const std::vector<MapTrackRecording>& group);

// The page's array as JSON: latitude, longitude and number per point, then
// (markRecording above 0) the number of points of the first
// markRecording - 1 recordings.
std::string MapTrackJson(const std::vector<MapTrackRecording>& filtered, int markRecording);
