/*
 * Prepares the GPS track of a group of recordings for the map page. FilterMapTrack numbers the
 * points along the group and drops bad ones from a copy; MapTrackJson writes the result as one
 * flat array. The JSON's mark counts points, so it has to be given the filtered track.
 */
#include "app/MapTrack.h"

#include <charconv>
#include <cmath>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(MapTrackTrace, "map")

namespace {

struct Located {
    size_t recording;
    size_t point;
};

bool Far(const _GpsValEntry& p, const _GpsValEntry* n) {
    // A missing neighbour is never far, so a valid point at either end of the track is not dropped
    // as a jump.
    if (!n) return false;
    // The numbers are unsigned, so the smaller is taken from the larger to avoid wrapping round.
    const uint32_t span = p.frameIndex > n->frameIndex ? p.frameIndex - n->frameIndex : n->frameIndex - p.frameIndex;
    if (span >= kMapNeighbourSpan) return false;
    return std::fabs(p.latitude - n->latitude) > kMapJumpDegrees || std::fabs(p.longitude - n->longitude) > kMapJumpDegrees;
}

void AppendNumber(std::string& out, double value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal separator stays a point and cannot be mistaken
    // for the array's comma.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) end = buffer;
    out.append(buffer, end);
}

}  // namespace

std::vector<MapTrackRecording> FilterMapTrack(const std::vector<MapTrackRecording>& group) {
    std::vector<MapTrackRecording> out = group;
    uint32_t before = 0;
    for (MapTrackRecording& r : out) {
        // After recordings of 900 and 600 frames, point 10 of the third becomes 1510. A recording
        // without points still adds its frames.
        for (_GpsValEntry& p : r.points) p.frameIndex += before;
        before += r.frameCount;
    }
    // The kept points so far, in group order; the successor is the next point not yet visited.
    const _GpsValEntry* kept = nullptr;
    for (size_t i = 0; i < out.size(); ++i) {
        std::vector<_GpsValEntry>& points = out[i].points;
        for (size_t j = 0; j < points.size();) {
            const _GpsValEntry* next = nullptr;
            if (j + 1 < points.size()) next = &points[j + 1];
            // At the end of a recording the neighbour is the first point of the next one that has
            // points.
            for (size_t k = i + 1; !next && k < out.size(); ++k)
                if (!out[k].points.empty()) next = &out[k].points.front();
            const _GpsValEntry& p = points[j];
            if (!p.valid || (Far(p, kept) && Far(p, next))) {
                MapTrackTrace("FailPoint i=%zu j=%zu %f %f\n", i, j, p.latitude, p.longitude);
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(j));
                // The erase has moved the next point to index j, so j must not advance.
                continue;
            }
            // This pointer stays valid because later erasures happen behind it and no vector grows
            // in this loop.
            kept = &points[j];
            ++j;
        }
    }
    return out;
}

std::string MapTrackJson(const std::vector<MapTrackRecording>& filtered, int markRecording) {
    std::string out = "[";
    size_t marked = 0;
    for (size_t i = 0; i < filtered.size(); ++i) {
        // With markRecording 3, the points of recordings 0 and 1 are added up.
        if (markRecording > 0 && i + 1 < static_cast<size_t>(markRecording)) marked += filtered[i].points.size();
        for (const _GpsValEntry& p : filtered[i].points) {
            if (out.size() > 1) out += ',';
            AppendNumber(out, p.latitude);
            out += ',';
            AppendNumber(out, p.longitude);
            out += ',';
            out += std::to_string(p.frameIndex);
        }
    }
    if (markRecording > 0) {
        if (out.size() > 1) out += ',';
        out += std::to_string(marked);
    }
    return out + "]";
}
