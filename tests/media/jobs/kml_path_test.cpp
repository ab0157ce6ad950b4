// Export file names stay inside the chosen folder.
#include <gtest/gtest.h>

#include "media/jobs/KmlOutputPath.h"

namespace {

// Checks how an export path is joined from folder, prefix and suffix, and how a full output name
// is split into folder and prefix. A separator is added only where the folder lacks one. The
// prefix ".." is refused even with a suffix, while "..x" is an ordinary name.
TEST(KmlOutputPath, NamesThatWouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* folder;
        std::string prefix;
        const char* suffix;
        const char* expected;  // null: refused
    } cases[] = {
        {"/home/u/backup", "2012_03_07", ".kml", "/home/u/backup/2012_03_07.kml"},
        {"/home/u/backup/", "", "Gps_Log.kml", "/home/u/backup/Gps_Log.kml"},
        {"C:\\backup\\", "g1", ".kml", "C:\\backup\\g1.kml"},
        {"/b", "..", ".kml", nullptr},
        {"/b", "..x", ".kml", "/b/..x.kml"},
        {"/b", "../etc/x", ".kml", nullptr},
        {"/b", "a\\..\\x", ".kml", nullptr},
        {"/b", "..", "", nullptr},
        {"/b", ".", "", nullptr},
        {"/b", std::string("a\0/x", 4), ".kml", nullptr},
        {"", "a", ".kml", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // A refusal must leave the caller's string as it was.
        std::string path = "unchanged";
        bool ok = KmlOutputPath(c.folder, c.prefix, c.suffix, path);
        EXPECT_EQ(ok, c.expected != nullptr);
        EXPECT_EQ(path, c.expected ? c.expected : "unchanged");
    }
}

// The separator stays with the folder, so folder and prefix together give back the input. A bare
// name yields an empty folder, which KmlOutputPath refuses.
TEST(KmlOutputPath, OutputNameSplitsAtItsLastSeparator) {
    std::string folder, prefix;
    SplitOutputName("/home/u/backup/2012_03_07", folder, prefix);
    EXPECT_EQ(folder, "/home/u/backup/");
    EXPECT_EQ(prefix, "2012_03_07");
    SplitOutputName("C:\\b\\x", folder, prefix);
    EXPECT_EQ(folder, "C:\\b\\");
    EXPECT_EQ(prefix, "x");
    SplitOutputName("name", folder, prefix);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(prefix, "name");
}

}  // namespace
