// Decoding single GPS records and scaling G-sensor values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "media/playback/GSensorScale.h"
#include "media/playback/GpsDecode.h"
#include "support/FakeSideData.h"

using testsupport::Bytes;
using testsupport::GpsRecord;

namespace {

// Starts from a zeroed point, because decoding leaves fields alone when a record has no fix.
_GpsValEntry Decode(const CardGpsRecord& r) {
    _GpsValEntry p = {};
    DecodeGpsRecord(r, p);
    return p;
}

// Status 'A' stores degrees and minutes in one number, with the fraction and its digit count
// beside it: 2232, 1234, 4 is 22 degrees and 32.1234 minutes, and 'S' makes it negative. The speed
// goes from knots to km/h: 10 * 1.852 = 18.52.
TEST(GpsDecode, NmeaRecordBecomesSignedDecimalDegrees) {
    _GpsValEntry p = Decode(GpsRecord(7, 'A', 2232, 1234, 4, 'S', 11415, 25, 2, 'E', 10, 0, 0, 270));
    EXPECT_EQ(+p.frameIndex, 7u);
    EXPECT_EQ(+p.valid, 1);
    EXPECT_DOUBLE_EQ(+p.latitude, -(22 + 32.1234 / 60));
    EXPECT_DOUBLE_EQ(+p.longitude, 114 + 15.25 / 60);
    EXPECT_DOUBLE_EQ(+p.speed, 18.52);
    EXPECT_DOUBLE_EQ(+p.heading, 270);
    // 'W' is negative too; an unknown hemisphere letter is not.
    EXPECT_LT(+Decode(GpsRecord(0, 'A', 2232, 0, 0, 'N', 11415, 0, 0, 'W')).longitude, 0);
    EXPECT_GT(+Decode(GpsRecord(0, 'A', 2232, 0, 0, 'N', 11415, 0, 0, '?')).longitude, 0);
}

// Status 'C' uses the same degrees and minutes but keeps the speed as stored: 12, 5, 1 is 12.5.
// The sign rule differs too: only 'N' and 'E' are positive, so an unknown letter gives a negative
// value, where status 'A' gives a positive one.
TEST(GpsDecode, DecimalFormWithHemisphereSign) {
    struct Case {
        char hemisphere;
        double expected;
    } cases[] = {{'N', 22 + 32.5 / 60}, {'E', 22 + 32.5 / 60}, {'S', -(22 + 32.5 / 60)}, {'x', -(22 + 32.5 / 60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hemisphere);
        _GpsValEntry p = Decode(GpsRecord(1, 'C', 2232, 5, 1, c.hemisphere, 2232, 5, 1, c.hemisphere, 12, 5, 1));
        EXPECT_DOUBLE_EQ(+p.latitude, c.expected);
        EXPECT_DOUBLE_EQ(+p.longitude, c.expected);
        EXPECT_DOUBLE_EQ(+p.speed, 12.5);  // as stored
        EXPECT_EQ(+p.valid, 1);
    }
}

// Status 'B' stores plain degrees: 22, 5417, 4 is 22.5417, with no minutes to divide by 60. The
// letters 'S' and 'W' do not change the sign.
TEST(GpsDecode, StoredDegreesIgnoreHemisphereAndKeepSpeed) {
    _GpsValEntry p = Decode(GpsRecord(3, 'B', 22, 5417, 4, 'S', 114, 2541, 4, 'W', 12, 5, 1, 90));
    EXPECT_DOUBLE_EQ(+p.latitude, 22.5417);
    EXPECT_DOUBLE_EQ(+p.longitude, 114.2541);
    EXPECT_DOUBLE_EQ(+p.speed, 12.5);
    EXPECT_DOUBLE_EQ(+p.heading, 90);
}

TEST(GpsDecode, NoFixAndUnknownStatusRepeatThePreviousPoint) {
    std::vector<uint8_t> bytes = Bytes({GpsRecord(30, 'A', 2232, 1234, 4, 'N', 11415, 25, 2, 'E', 10, 5, 1, 45),
                                        GpsRecord(60, 'V', 1, 1, 1, 'S', 1, 1, 1, 'W', 99, 0, 0, 1),
                                        GpsRecord(90, 'X', 1, 1, 1, 'S', 1, 1, 1, 'W', 99, 0, 0, 1)});
    // 31 bytes are one short of a whole record, so the count of points stays at three.
    bytes.resize(bytes.size() + 31);  // an incomplete tail is ignored
    // Carries the last point from record to record, which is how one without a fix gets its
    // position.
    _GpsValEntry working = {};
    std::vector<_GpsValEntry> points;
    AppendGpsPoints(bytes.data(), uint32_t(bytes.size()), working, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(+points[0].frameIndex, 30u);
    EXPECT_EQ(+points[0].valid, 1);
    EXPECT_EQ(+points[1].frameIndex, 60u);
    EXPECT_EQ(+points[1].valid, 0);
    EXPECT_EQ(+points[1].latitude, +points[0].latitude);
    EXPECT_EQ(+points[1].speed, +points[0].speed);
    EXPECT_EQ(+points[1].heading, +points[0].heading);
    // 'V' takes its own frame index and clears valid, keeping the rest. An unknown status changes
    // nothing at all, so the third point still has frame index 60, although its record says 90.
    EXPECT_EQ(0, std::memcmp(&points[2], &points[1], sizeof points[1]));
}

// 65535 reads as 655 degrees and 35 minutes. The upper bound allows for the largest fraction,
// 65535 with a digit count of 0. With 255 digits the fraction shrinks to nothing, and the field is
// just its whole part.
TEST(GpsDecode, HostileDigitCountsStayFinite) {
    for (uint8_t digits : {uint8_t(0), uint8_t(5), uint8_t(19), uint8_t(20), uint8_t(255)}) {
        SCOPED_TRACE(int(digits));
        _GpsValEntry p = Decode(GpsRecord(0, 'A', 65535, 65535, digits, 'N', 65535, 65535, digits, 'E', 65535, 255,
                                          digits));
        EXPECT_TRUE(std::isfinite(p.latitude) && std::isfinite(p.longitude) && std::isfinite(p.speed));
        EXPECT_GE(+p.latitude, 655.0);
        EXPECT_LE(+p.latitude, 655 + (35 + 65535.0) / 60);
    }
    EXPECT_DOUBLE_EQ(GpsFieldValue(1, 65535, 255), 1.0);
}

// The cases fit value * (20 + gain) / 20, limited to -1024..1024: gain 20 doubles 300 to 600, and
// 700 stops at 1024. 101 with gain 3 is 116.15 and gives 116, and -101 gives -116, so both signs
// behave alike. The limit also holds at gain 0, where 1025 becomes 1024.
TEST(GSensorScale, GainScalesAndLimits) {
    struct Case {
        int16_t value;
        uint8_t gain;
        int16_t expected;
    } cases[] = {{300, 20, 600},   {700, 20, 1024}, {-600, 20, -1024}, {-300, 20, -600}, {1000, 0, 1000},
                 {-1000, 0, -1000}, {1025, 0, 1024}, {-32768, 255, -1024}, {101, 3, 116},  {-101, 3, -116}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " gain " << int(c.gain));
        EXPECT_EQ(ScaleGSensorValue(c.value, c.gain), c.expected);
    }
}

// Gains 0, 10 and 20 for x, y and z turn 100 into 100, 150 and 200; the index is not scaled.
TEST(GSensorScale, EachAxisHasItsOwnGain) {
    GSensorSample in[2] = {{5, 100, 100, 100}, {6, -100, -100, -100}};
    uint8_t out[sizeof in + 3] = {};
    const uint8_t gains[3] = {0, 10, 20};
    // The length passed in has three bytes more than two samples. They do not make a whole sample,
    // so nothing is written for them.
    ScaleGSensorSamples(reinterpret_cast<const uint8_t*>(in), sizeof in + 3, gains, out);
    GSensorSample s[2];
    // Copied out because a byte array need not be aligned for GSensorSample.
    std::memcpy(s, out, sizeof s);
    EXPECT_EQ(+s[0].index, 5);
    EXPECT_EQ(+s[0].x, 100);
    EXPECT_EQ(+s[0].y, 150);
    EXPECT_EQ(+s[0].z, 200);
    EXPECT_EQ(+s[1].index, 6);
    EXPECT_EQ(+s[1].z, -200);
    EXPECT_EQ(out[sizeof in], 0);  // the tail stays as it was
}

}  // namespace
