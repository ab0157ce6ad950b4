#pragma once
// The group KML written from the play list: the track of the group's list
// entries, as the backup and the group KML job write it.

#include <functional>

#include "media/jobs/GroupKmlWriter.h"
#include "media/playback/ListFileSource.h"

class PlayListKmlWriter : public GroupKmlWriter {
public:
    // running: asked after each entry; a stop request ends the file early.
    PlayListKmlWriter(ListFileSource& list, std::function<bool()> running);
    bool WriteGroupKml(const GroupJobEntry& group, const std::string& kmlPath) override;

private:
    ListFileSource& m_list;
    std::function<bool()> m_running;
};
