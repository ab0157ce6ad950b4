/*
 * Sorts positions instead of the recordings: indexes go through a stable sort by start time, then
 * a sweep gathers them group by group, so the caller can reorder its own list with the result.
 */
#include "media/playback/PlayListOrder.h"

#include <algorithm>
#include <numeric>

std::vector<size_t> PlayListOrder(const std::vector<PlayOrderKey>& keys) {
    std::vector<size_t> sorted(keys.size());
    std::iota(sorted.begin(), sorted.end(), size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](size_t a, size_t b) { return keys[a].startTime < keys[b].startTime; });
    // Stable partition by first appearance of each key, in one pass per key.
    std::vector<size_t> grouped;
    grouped.reserve(sorted.size());
    std::vector<bool> taken(sorted.size(), false);
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (taken[i]) continue;
        uint16_t key = keys[sorted[i]].groupKey;
        // Starts 10, 20, 30 with group keys 7, 9, 7 come out as positions 0, 2, 1.
        for (size_t j = i; j < sorted.size(); ++j) {
            if (!taken[j] && keys[sorted[j]].groupKey == key) {
                taken[j] = true;
                grouped.push_back(sorted[j]);
            }
        }
    }
    return grouped;
}
