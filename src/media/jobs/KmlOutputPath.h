#pragma once
// The path of an export file: the chosen folder, then the job's name with
// the file's suffix. A name that would leave the folder is refused.

#include <string>

#include "media/engine/GroupJobEntry.h"

// Splits a job's output name ("folder/prefix") at its last slash or
// backslash; a name without one is all prefix.
void SplitOutputName(const std::string& outputName, std::string& folder, std::string& prefix);

// folder + "/" + prefix + suffix; false (path untouched) when the prefix
// holds a slash, a backslash or a zero byte, is "." or "..", or when the
// folder is empty.
bool KmlOutputPath(const std::string& folder, const std::string& prefix, const std::string& suffix,
                   std::string& path);

// The export file of a job record: its output name split into folder and
// prefix, then the suffix added as above.
bool JobKmlPath(const GroupJobEntry& job, const std::string& suffix, std::string& path);
