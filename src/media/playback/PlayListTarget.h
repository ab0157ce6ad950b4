#pragma once
// What a finished play list is handed to: the playback control's own list
// of paths, and the opening of a single PC file for playing.

#include <string>
#include <vector>

#include "media/playback/XHFileInfo.h"

class PlayListTarget {
public:
    virtual ~PlayListTarget() = default;
    // The paths in play-list order (list scope, current index 0, range off).
    virtual void SetFileList(const std::vector<ListFileInfo>& files) = 0;
    virtual void ClearFileList() = 0;
    virtual void OpenSingleFile(const std::string& path) = 0;
};
