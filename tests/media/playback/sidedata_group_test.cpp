// The GPS track of a run of list entries.
#include <gtest/gtest.h>

#include "media/playback/GroupGpsTrack.h"
#include "support/FakeListFileSource.h"
#include "support/FakeSideData.h"

using testsupport::Bytes;
using testsupport::FakeSideData;
using testsupport::GpsRecord;

namespace {

using FakeList = testsupport::FakeListFileSource;

TEST(GroupGps, UnopenableEntryIsSkippedAndWorkingPointCarriesOver) {
    FakeSideData first, third;
    first.gps = Bytes({GpsRecord(0, 'A', 2232, 0, 0, 'N', 11415, 0, 0, 'E')});
    third.gps = Bytes({GpsRecord(5, 'V', 0, 0, 0, 'N', 0, 0, 0, 'E'), GpsRecord(10, 'C', 2300, 0, 0, 'N', 11400, 0, 0, 'E')});
    FakeList list;
    list.entries = {nullptr, nullptr, &first, nullptr, &third};
    std::vector<_GpsValEntry> points = CollectGroupGps(list, 2, 3);
    EXPECT_EQ(list.opened, (std::vector<size_t>{2, 3, 4}));
    EXPECT_EQ(list.released, 1);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(+points[0].latitude, 22 + 32.0 / 60);
    // The no-fix point of the third file keeps the first file's position.
    EXPECT_EQ(+points[1].frameIndex, 5u);
    EXPECT_EQ(+points[1].valid, 0);
    EXPECT_DOUBLE_EQ(+points[1].latitude, +points[0].latitude);
    // A decimal-form record is decoded in a group track as in playing.
    EXPECT_EQ(+points[2].frameIndex, 10u);
    EXPECT_DOUBLE_EQ(+points[2].latitude, 23.0);
    EXPECT_DOUBLE_EQ(+points[2].longitude, 114.0);
    EXPECT_EQ(first.outstanding + third.outstanding, 0);
}

TEST(GroupGps, NothingOpenedGivesNothingAndReleasesNothing) {
    FakeList list;
    EXPECT_TRUE(CollectGroupGps(list, 0, 4).empty());
    EXPECT_EQ(list.opened.size(), 4u);
    EXPECT_EQ(list.released, 0);
}

}  // namespace
