// Loading the side data of an opened file, from fixed buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "card/CardTime.h"
#include "media/engine/EngineMessages.h"
#include "media/playback/MediaSideData.h"
#include "support/FakeSideData.h"

using testsupport::Bytes;
using testsupport::FakeSideData;
using testsupport::GpsRecord;
using testsupport::RecordingNotify;

namespace {

// The bytes are the memory image of the structs. Two samples give 16 bytes and a hundred give 800,
// the counts the tests below expect, so a field added to GSensorSample breaks those numbers.
std::vector<uint8_t> SampleBytes(const std::vector<GSensorSample>& samples) {
    std::vector<uint8_t> bytes(samples.size() * sizeof(GSensorSample));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// With a null owner both loads must return -1 even though the codec has GPS and G-sensor data to
// give. The codec's outstanding count must still be 0 afterwards, as after a load that succeeds.
TEST(SideDataLoad, WithoutOwnerNothingLoads) {
    FakeSideData codec;
    codec.gps = Bytes({GpsRecord(1, 'B', 1, 0, 0, 'N', 2, 0, 0, 'E')});
    codec.gsensor = SampleBytes({{0, 1, 2, 3}});
    MediaSideData side(nullptr);
    EXPECT_EQ(side.LoadGPS(&codec), -1);
    EXPECT_EQ(side.LoadGSensor(&codec), -1);
    EXPECT_TRUE(side.GpsPoints().empty());
    EXPECT_EQ(codec.outstanding, 0);
}

TEST(SideDataLoad, GpsPointsReplaceThoseOfThePreviousFile) {
    RecordingNotify notify;
    MediaSideData side(&notify);
    FakeSideData first, second, none;
    first.gps = Bytes({GpsRecord(1, 'B', 1, 0, 0, 'N', 2, 0, 0, 'E'), GpsRecord(2, 'B', 3, 0, 0, 'N', 4, 0, 0, 'E')});
    // A 'V' record still makes a point, so the second file gives a list of one with valid at 0,
    // not an empty list.
    second.gps = Bytes({GpsRecord(9, 'V', 0, 0, 0, 'N', 0, 0, 0, 'E')});
    ASSERT_EQ(side.LoadGPS(&first), 0);
    ASSERT_EQ(side.GpsPoints().size(), 2u);
    // The cursor is handed out by reference. Here it is put at the end of the two-point list,
    // which would lie past the one-point list of the next file if the load did not set it back to
    // 0.
    side.GpsCursor() = 2;
    ASSERT_EQ(side.LoadGPS(&second), 0);
    ASSERT_EQ(side.GpsPoints().size(), 1u);
    EXPECT_EQ(side.GpsCursor(), 0u);
    // The working point starts from zero at each load.
    EXPECT_EQ(+side.GpsPoints()[0].latitude, 0.0);
    EXPECT_EQ(+side.GpsPoints()[0].valid, 0);
    // A file without GPS data is no failure: the load returns 0 and the points of the file before
    // are gone.
    EXPECT_EQ(side.LoadGPS(&none), 0);
    EXPECT_TRUE(side.GpsPoints().empty());
    EXPECT_EQ(first.outstanding + second.outstanding, 0);
}

TEST(SideDataLoad, GSensorSamplesArePostedScaled) {
    RecordingNotify notify;
    MediaSideData side(&notify);
    FakeSideData codec;
    // With a gain of 20 the factor is 20 * 0.05 + 1 = 2. So 300 becomes 600, while 700 and -600
    // would become 1400 and -1200 and are held at 1024 and -1024.
    codec.gsensor = SampleBytes({{0, 300, 700, -600}, {1, -10, 0, 10}});
    // The count 999 disagrees with the 16 bytes of samples on purpose. The posted count must be
    // 16, so it has to come from the data and not from this field.
    codec.info = {999, {20, 20, 20}};
    ASSERT_EQ(side.LoadGSensor(&codec), 0);
    ASSERT_EQ(notify.posted.size(), 2u);
    // The order matters: the info message with count and gains goes first, and the samples it
    // describes follow.
    EXPECT_EQ(notify.posted[0].first, WM_GSENSOR_INFO);
    EXPECT_EQ(notify.posted[1].first, WM_GSENSOR_SAMPLES);
    // The second member of a posted pair is an address carried in an integer, so it is cast back
    // before it is read.
    const auto* info = reinterpret_cast<const GSensorBlockInfo*>(notify.posted[0].second);
    EXPECT_EQ(+info->byteCount, 16u);
    EXPECT_EQ(+info->gain[0], 20);
    GSensorSample s[2];
    std::memcpy(s, reinterpret_cast<const void*>(notify.posted[1].second), sizeof s);
    EXPECT_EQ(+s[0].x, 600);
    EXPECT_EQ(+s[0].y, 1024);
    EXPECT_EQ(+s[0].z, -1024);
    EXPECT_EQ(+s[1].index, 1);
    EXPECT_EQ(+s[1].x, -20);
    EXPECT_EQ(codec.outstanding, 0);

    // Closing the file tells the window there are no samples any more.
    side.FileClosed();
    ASSERT_EQ(notify.posted.size(), 3u);
    EXPECT_EQ(notify.posted[2].first, WM_GSENSOR_INFO);
    EXPECT_EQ(reinterpret_cast<const GSensorBlockInfo*>(notify.posted[2].second)->byteCount, 0u);
    // Each message has its own copy: the first still tells what it told.
    EXPECT_EQ(+info->byteCount, 16u);
    EXPECT_NE(notify.posted[1].second, reinterpret_cast<intptr_t>(side.GSensorSamples()));
}

// Two files opened before the window read anything: each message still
// tells its own file's count and samples.
TEST(SideDataLoad, MessagesReadLateKeepTheirOwnFilesData) {
    // The notifier just records the messages, so the first file's pair is still unread when the
    // second load runs. Entries 0 and 1 belong to the small file, 2 and 3 to the large one.
    RecordingNotify notify;
    MediaSideData side(&notify);
    FakeSideData small, large;
    small.gsensor = SampleBytes({{0, 1, 1, 1}, {1, 1, 1, 1}});
    // Index 5 in each of the hundred samples tells this file's block from the small file's, whose
    // first index is 0.
    std::vector<GSensorSample> many(100, GSensorSample{5, 9, 9, 9});
    large.gsensor = SampleBytes(many);
    ASSERT_EQ(side.LoadGSensor(&small), 0);
    ASSERT_EQ(side.LoadGSensor(&large), 0);
    ASSERT_EQ(notify.posted.size(), 4u);
    const auto* firstInfo = reinterpret_cast<const GSensorBlockInfo*>(notify.posted[0].second);
    const auto* secondInfo = reinterpret_cast<const GSensorBlockInfo*>(notify.posted[2].second);
    EXPECT_EQ(+firstInfo->byteCount, 16u);
    EXPECT_EQ(+secondInfo->byteCount, 800u);
    GSensorSample s;
    std::memcpy(&s, reinterpret_cast<const void*>(notify.posted[1].second), sizeof s);
    EXPECT_EQ(+s.index, 0);
    // The last sample starts at byte 99 * 8 = 792. Reading it shows that the whole block of 800
    // bytes was copied, not just its start.
    std::memcpy(&s, reinterpret_cast<const uint8_t*>(notify.posted[3].second) + 99 * sizeof s, sizeof s);
    EXPECT_EQ(+s.index, 5);
}

TEST(SideDataLoad, FileWithoutSamplesPostsOnlyAnEmptyInfo) {
    RecordingNotify notify;
    MediaSideData side(&notify);
    FakeSideData withSamples, without;
    withSamples.gsensor = SampleBytes({{0, 1, 1, 1}});
    ASSERT_EQ(side.LoadGSensor(&withSamples), 0);
    ASSERT_EQ(notify.posted.size(), 2u);
    // The address is taken before the list is cleared, because the clear drops the pair that
    // carries it.
    const auto* posted = reinterpret_cast<const uint8_t*>(notify.posted[1].second);
    notify.posted.clear();
    ASSERT_EQ(side.LoadGSensor(&without), 0);
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].first, WM_GSENSOR_INFO);
    EXPECT_EQ(reinterpret_cast<const GSensorBlockInfo*>(notify.posted[0].second)->byteCount, 0u);
    EXPECT_EQ(side.GSensorSamples(), nullptr);
    // The samples posted before stay readable with their message.
    GSensorSample s;
    std::memcpy(&s, posted, sizeof s);
    EXPECT_EQ(+s.x, 1);
    side.FileClosed();  // no samples: nothing to withdraw
    EXPECT_EQ(notify.posted.size(), 1u);
}

TEST(SideDataLoad, RecordTimeNeedsAWholeHeader) {
    RecordingNotify notify;
    MediaSideData side(&notify);
    XHAviHeader h = {};
    const uint8_t start[6] = {12, 3, 7, 9, 5, 3};
    std::memcpy(h.startTime, start, 6);
    // 36 bytes is the least that counts as a header, and the copy one byte shorter below must be
    // refused.
    std::vector<uint8_t> bytes(36);
    std::memcpy(bytes.data(), &h, 36);
    FakeSideData whole, short35, none;
    whole.header = bytes;
    short35.header = std::vector<uint8_t>(bytes.begin(), bytes.begin() + 35);
    ASSERT_EQ(side.ReadRecordTime(&whole), 0);
    ASSERT_NE(side.Header(), nullptr);
    EXPECT_EQ(side.StartTime(), Date6ToTime(start));
    EXPECT_NE(side.StartTime(), 0);
    // A failed read also clears what the file before left, so an old start time or header can't be
    // taken for that of the new file.
    EXPECT_EQ(side.ReadRecordTime(&short35), -1);
    EXPECT_EQ(side.StartTime(), 0);
    EXPECT_EQ(side.Header(), nullptr);
    EXPECT_EQ(side.ReadRecordTime(&none), -1);
    EXPECT_EQ(whole.outstanding + short35.outstanding, 0);
}

}  // namespace
