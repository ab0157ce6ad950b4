#pragma once
// Writes the GPS track of one group of recordings as a KML file; the backup
// job calls it once per group before copying the group.

#include <string>

#include "media/engine/GroupJobEntry.h"

class GroupKmlWriter {
public:
    virtual ~GroupKmlWriter() = default;
    // kmlPath: the group's output name with ".kml". False when it failed.
    virtual bool WriteGroupKml(const GroupJobEntry& group, const std::string& kmlPath) = 0;
};
