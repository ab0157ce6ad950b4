// The KML of a group of simulator recordings read through the play list.
#include <gtest/gtest.h>

#include "card/QDiskSystem.h"
#include "support/KmlReading.h"
#include "media/jobs/KmlGroupExport.h"
#include "media/playback/MediaPlayList.h"
#include "support/SimFixtures.h"

using testsupport::TempDir;

namespace {

// Makes two simulator recordings, loads their folder into a MediaPlayList, exports both as one
// group and compares the KML with counts taken from the recordings' manifests. NoTarget only fills
// the play list's target interface, since nothing is played.
class NoTarget : public PlayListTarget {
public:
    void SetFileList(const std::vector<ListFileInfo>&) override {}
    void ClearFileList() override {}
    void OpenSingleFile(const std::string&) override {}
};

TEST(KmlPlayList, EveryPositionOfTheGroupsRecordingsIsWritten) {
    TempDir dir;
    std::filesystem::create_directories(dir / "rec");
    size_t positions = 0, fixes = 0;
    for (const char* start : {"2012-03-07 10:00:00", "2012-03-07 10:00:06"}) {
        // Characters 17 and 18 of the start are its seconds, so the files are named 00.avi and
        // 06.avi and do not overwrite each other.
        testsupport::SimRecording r = testsupport::MakeSimRecording(
            dir, std::string("rec/") + start[17] + start[18] + ".avi",
            {"--form", "pc", "--size", "64x48", "--fps", "2", "--seconds", "6", "--start", start});
        for (const testsupport::Json& g : r.manifest["gps"].array()) {
            // 'A' and 'B' records both lie on the line, but only 'A' records get a point of their
            // own.
            positions += g["status"].string() == "A" || g["status"].string() == "B";
            fixes += g["status"].string() == "A";
        }
    }
    NoTarget target;
    MediaPlayList list(target, disk_inst);
    ASSERT_EQ(list.LoadFileList((dir / "rec").string()), 2);
    const std::string out = (dir / "group.kml").string();
    ASSERT_TRUE(WriteGroupKml(out, "", list, 0, 2, [] { return true; }));
    std::vector<kmltest::OgrFeature> features = kmltest::OgrFeatures(out);
    ASSERT_EQ(features.size(), 1 + fixes);
    // A line of n points has n - 1 commas between them.
    EXPECT_EQ(kmltest::Count(features[0].geometry, ","), positions - 1);
    for (size_t i = 1; i < features.size(); ++i) EXPECT_EQ(features[i].when.substr(0, 11), "2012/03/07 ");
}

}  // namespace
