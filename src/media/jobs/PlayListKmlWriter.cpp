/*
 * Adapts the list-based KML export to the job interface, passing along the group's range, the
 * shared list and the stop query.
 */
#include "media/jobs/PlayListKmlWriter.h"

#include <cstring>
#include <utility>

#include "media/jobs/KmlGroupExport.h"

PlayListKmlWriter::PlayListKmlWriter(ListFileSource& list, std::function<bool()> running)
    : m_list(list), m_running(std::move(running)) {}

bool PlayListKmlWriter::WriteGroupKml(const GroupJobEntry& group, const std::string& kmlPath) {
    // The windows fill the record; its name need not be terminated.
    const std::string name(group.groupName, strnlen(group.groupName, sizeof group.groupName));
    // The leading :: selects the free function; unqualified, the name would find this method.
    return ::WriteGroupKml(kmlPath, name, m_list, group.firstListIndex, group.fileCount, m_running);
}
