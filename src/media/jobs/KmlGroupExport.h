#pragma once
// The KML of one group: the track of its recordings' GPS records as one
// line, then every NMEA-form position as a time-stamped point. Records are
// read through the play list's list codec, so card and PC sources alike.

#include <cstdint>
#include <functional>
#include <string>

#include "media/avi/SideDataRecords.h"
#include "media/playback/ListFileSource.h"

// The position of a record in KML degrees: 'A' in NMEA form, 'B' stored
// decimal degrees; false for any other status.
bool KmlPosition(const CardGpsRecord& record, double& longitude, double& latitude);

// Writes the group file at `path` from `count` list entries starting at
// `first`. `running` is asked after each entry; when it says no, the pass
// ends there and the file is finished. False when the file cannot be
// created or written.
bool WriteGroupKml(const std::string& path, const std::string& groupName, ListFileSource& list, uint32_t first,
                   uint32_t count, const std::function<bool()>& running);
