#pragma once
// The order of the play list, which the card job worker also follows so
// that a play-list index names the same recording in both: by start time
// (equal times keep their table order), then grouped - every recording
// with the group key of the earliest one not yet taken, in start order,
// then the next key. Groups thus come in the order of their first
// recording.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct PlayOrderKey {
    int64_t startTime;  // Date6ToTime of the recording's card time
    uint16_t groupKey;
};

// The positions of `keys` in play-list order.
std::vector<size_t> PlayListOrder(const std::vector<PlayOrderKey>& keys);

// Reorders `items` into play-list order, `keyOf(item)` giving each key.
template <class T, class KeyOf>
void SortAndGroup(std::vector<T>& items, KeyOf keyOf) {
    std::vector<PlayOrderKey> keys;
    keys.reserve(items.size());
    for (const T& item : items) keys.push_back(keyOf(item));
    std::vector<T> ordered;
    ordered.reserve(items.size());
    for (size_t i : PlayListOrder(keys)) ordered.push_back(std::move(items[i]));
    items = std::move(ordered);
}
