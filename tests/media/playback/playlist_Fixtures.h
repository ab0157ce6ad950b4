/*
 * Gives the play list tests a target that stores each call instead of playing, and a maker of tiny
 * recordings. A test builds recordings in a temporary folder, loads them through a list bound to
 * the target, then compares the list's records and the target's stored calls with what it expects.
 */
#pragma once
// A play list with a target that records what the list hands over, and
// small simulator recordings.

#include <filesystem>
#include <string>
#include <vector>

#include "card/QDiskSystem.h"
#include "media/playback/MediaPlayList.h"
#include "support/SimFixtures.h"

namespace playlisttest {

class RecordingTarget : public PlayListTarget {
public:
    // Each kind of call is kept in its own order; the order between the kinds is not recorded.
    std::vector<std::vector<ListFileInfo>> lists;
    int clears = 0;
    std::vector<std::string> opened;
    void SetFileList(const std::vector<ListFileInfo>& files) override { lists.push_back(files); }
    void ClearFileList() override { ++clears; }
    void OpenSingleFile(const std::string& path) override { opened.push_back(path); }
    // Lets a test show with one number that a load did not reach the target.
    int Calls() const { return int(lists.size()) + clears + int(opened.size()); }
};

// A small recording; `start` as "2012-03-07 10:00:05".
inline testsupport::SimRecording Recording(const testsupport::TempDir& dir, const std::string& name,
                                           const std::string& start, int group, bool pc,
                                           std::vector<std::string> more = {}) {
    // Two frames a second for two seconds give the four frames that the listing tests expect.
    std::vector<std::string> args{"--size", "64x48", "--fps", "2", "--seconds", "2", "--start", start,
                                  "--group", std::to_string(group), "--form", pc ? "pc" : "slot"};
    // Extra arguments follow the defaults, so a caller can give an option such as --size a second
    // time.
    args.insert(args.end(), more.begin(), more.end());
    return testsupport::MakeSimRecording(dir, name, args);
}

// Drops the folders, which differ from run to run, and keeps the list order.
inline std::vector<std::string> Paths(const std::vector<XHFileInfo>& list) {
    std::vector<std::string> paths;
    for (const XHFileInfo& r : list) paths.push_back(std::filesystem::path(r.file.path).filename().string());
    return paths;
}

}  // namespace playlisttest
