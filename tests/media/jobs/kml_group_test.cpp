// The KML file of a group, read back as text and by ogrinfo.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/KmlReading.h"
#include "media/jobs/KmlGroupExport.h"
#include "platform/storage/StorageFaults.h"
#include "support/FakeListFileSource.h"
#include "support/FakeSideData.h"

using testsupport::Bytes;
using testsupport::FakeListFileSource;
using testsupport::FakeSideData;
using testsupport::GpsRecord;
using testsupport::TempDir;

namespace {

// Feeds WriteGroupKml records from fake side data and checks the KML as text and through ogrinfo.
// The export goes through the group's entries twice, first for one line through the positions and
// then for a point at each 'A' record. The callback says whether to go on; a false answer ends the
// current pass, but the file is still completed. Timed fills a record's time as year since 2000,
// month, day, hour, minute and second, and takes at most six values.
CardGpsRecord Timed(CardGpsRecord r, std::initializer_list<uint8_t> time) {
    std::copy(time.begin(), time.end(), r.time);
    return r;
}

bool Always() { return true; }

TEST(KmlGroup, TrackAndPointsOfTheGroup) {
    FakeSideData first, second;
    // An 'A' record holds degrees and minutes: 2456 with the fraction 7890 of 4 digits is 24 +
    // 56.789 / 60 = 24.946483. A 'B' record holds decimal degrees: 24 with 5 of 1 digit is 24.5,
    // and its 'S' and 'W' do not make it negative as they do for an 'A' record. Records marked 'V'
    // or 'C' are left out.
    first.gps = Bytes({Timed(GpsRecord(0, 'A', 2456, 7890, 4, 'N', 12130, 1234, 4, 'E', 10, 5, 1), {12, 3, 7, 9, 5, 3}),
                       GpsRecord(5, 'V', 1, 0, 0, 'N', 1, 0, 0, 'E'),
                       GpsRecord(10, 'B', 24, 5, 1, 'S', 121, 25, 2, 'W')});
    second.gps = Bytes({Timed(GpsRecord(0, 'A', 2456, 0, 0, 'S', 12130, 0, 0, 'W', 0, 0, 0), {5, 12, 31, 23, 59, 58}),
                        GpsRecord(1, 'C', 2456, 0, 0, 'N', 12130, 0, 0, 'E')});
    FakeListFileSource list;
    list.entries = {nullptr, &first, nullptr, &second};
    TempDir dir;
    // The group starts at entry 1 and has three entries. Entry 2 is null and is passed over in
    // both passes without ending them.
    ASSERT_TRUE(WriteGroupKml((dir / "g.kml").string(), "Trip <1> & more", list, 1, 3, Always));
    EXPECT_EQ(list.opened, (std::vector<size_t>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(first.outstanding + second.outstanding, 0);

    std::string text = kmltest::Lines(dir / "g.kml");
    // With position 0, rfind can match only at the start of the text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns='http://www.opengis.net/kml/2.2'>\n", 0), 0u);
    EXPECT_NE(text.find("<coordinates>\n121.502057,24.946483,30\n121.250000,24.500000,30\n-121.500000,-24.933333,30\n</coordinates>"),
              std::string::npos);
    EXPECT_NE(text.find("<when>2012-03-07T09:05:03Z</when>"), std::string::npos);
    EXPECT_NE(text.find("<value>2012-3-7 9:5:3</value>"), std::string::npos);
    EXPECT_NE(text.find("<when>2005-12-31T23:59:58Z</when>"), std::string::npos);
    // Knots become km/h: 10.5 * 1.852 = 19.446, written as 19.
    EXPECT_NE(text.find("<name>19</name>"), std::string::npos);  // 10.5 knots
    EXPECT_NE(text.find("<name>Trip &lt;1&gt; &amp; more</name>"), std::string::npos);
    EXPECT_EQ(kmltest::Count(text, "<Point>"), 2u);  // 'A' records only
    // The two closing tags with their line ends are 12 + 7 = 19 characters.
    EXPECT_EQ(text.substr(text.size() - 19), "</Document>\n</kml>\n");

    std::vector<kmltest::OgrFeature> features = kmltest::OgrFeatures(dir / "g.kml");
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0].name, "Trip <1> & more");
    EXPECT_EQ(features[0].geometry.substr(0, 10), "LINESTRING");
    EXPECT_NE(features[0].geometry.find("121.502057 24.946483 30"), std::string::npos) << features[0].geometry;
    EXPECT_EQ(features[1].name, "19");
    EXPECT_EQ(features[1].when.substr(0, 19), "2012/03/07 09:05:03");
    EXPECT_NE(features[1].geometry.find("121.502057 24.946483"), std::string::npos) << features[1].geometry;
    EXPECT_EQ(features[2].when.substr(0, 19), "2005/12/31 23:59:58");
}

// Without a fix in the group the line stays in the file with no coordinates, and ogrinfo must
// still accept it.
TEST(KmlGroup, NoFixGroupHasAnEmptyLineAndNoPoints) {
    FakeSideData only;
    only.gps = Bytes({GpsRecord(0, 'V', 1, 0, 0, 'N', 1, 0, 0, 'E'), GpsRecord(1, 'V', 1, 0, 0, 'N', 1, 0, 0, 'E')});
    FakeListFileSource list;
    list.entries = {&only};
    TempDir dir;
    ASSERT_TRUE(WriteGroupKml((dir / "v.kml").string(), "", list, 0, 1, Always));
    std::string text = kmltest::Lines(dir / "v.kml");
    EXPECT_NE(text.find("<coordinates>\n</coordinates>"), std::string::npos);
    EXPECT_EQ(kmltest::Count(text, "<Point>"), 0u);
    EXPECT_EQ(testsupport::Run({"ogrinfo", "-ro", "-al", "-q", (dir / "v.kml").string()}).exitCode, 0);
}

TEST(KmlGroup, StopRequestEndsEachPassButFinishesTheFile) {
    FakeSideData a, b;
    a.gps = Bytes({GpsRecord(0, 'A', 2456, 0, 0, 'N', 12130, 0, 0, 'E')});
    b.gps = a.gps;
    FakeListFileSource list;
    list.entries = {&a, &b};
    TempDir dir;
    // The callback refuses from the start, yet each pass handles one entry before it stops. So
    // entry 0 is opened twice, b is never opened, and the file has one line and one point.
    ASSERT_TRUE(WriteGroupKml((dir / "s.kml").string(), "", list, 0, 2, [] { return false; }));
    EXPECT_EQ(list.opened, (std::vector<size_t>{0, 0}));
    std::string text = kmltest::Lines(dir / "s.kml");
    EXPECT_EQ(kmltest::Count(text, "121.500000,24.933333,30"), 2u);  // once in the line, once as a point
    EXPECT_EQ(kmltest::OgrFeatures(dir / "s.kml").size(), 2u);
}

TEST(KmlGroup, FileThatCannotBeCreatedFails) {
    FakeListFileSource list;
    TempDir dir;
    EXPECT_FALSE(WriteGroupKml((dir / "missing" / "x.kml").string(), "", list, 0, 0, Always));
    EXPECT_TRUE(list.opened.empty());
}

TEST(KmlGroup, WriteThatDoesNotReachTheDiskFailsAndLeavesNoFile) {
    struct Case {
        const char* what;
        int failFileWrite;
        int failFileFlush;
    };
    // A value of 1 fails the first call of that kind and 0 arms no fault. The flush has its own
    // case because buffered data may fail to reach the disk only when the file is closed.
    for (const Case& c : {Case{"write", 1, 0}, Case{"closing flush", 0, 1}}) {
        SCOPED_TRACE(c.what);
        FakeSideData first;
        first.gps = Bytes({GpsRecord(0, 'A', 2456, 7890, 4, 'N', 12130, 1234, 4, 'E', 10, 5, 1)});
        FakeListFileSource list;
        list.entries = {&first};
        TempDir dir;
        platform::StorageFaultPlan plan;
        plan.failFileWrite = c.failFileWrite;
        plan.failFileFlush = c.failFileFlush;
        platform::SetStorageFaultPlan(plan);
        EXPECT_FALSE(WriteGroupKml((dir / "g.kml").string(), "", list, 0, 1, Always));
        platform::ClearStorageFaults();
        // A partial file could be taken for a finished export, so it must be gone after the
        // failure.
        EXPECT_FALSE(std::filesystem::exists(dir / "g.kml"));
    }
}

}  // namespace
