// Side data of simulator recordings, as a PC file and as a card slot,
// against the simulator's own record of what it wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "card/CardTime.h"
#include "card/QDiskSystem.h"
#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"
#include "media/playback/MediaSideData.h"
#include "support/FakeSideData.h"
#include "support/SimFixtures.h"

using testsupport::Json;
using testsupport::SimRecording;
using testsupport::TempDir;

namespace {

// A manifest number is held as whole part, fraction digits and digit count, so that leading zeros
// of the fraction survive: 12, 5, 2 is 12 + 5 / 100 = 12.05.
double Field(const Json& f) {
    return f[0].number() + f[1].number() / std::pow(10.0, f[2].number());
}

// The whole part holds degrees and minutes run together as ddmm. For 2232, 5, 1 the degrees are 22
// and the minutes 32.5, which gives 22 + 32.5 / 60, about 22.5417.
double Degrees(const Json& f) {
    double ddmm = f[0].number();
    return std::floor(ddmm / 100) + (std::fmod(ddmm, 100) + f[1].number() / std::pow(10.0, f[2].number())) / 60;
}

// What each manifest record must become in the program's unit.
void ExpectPoints(const std::vector<_GpsValEntry>& points, const Json& gps) {
    ASSERT_EQ(points.size(), gps.size());
    // Starting from zero means that a 'V' record at the head of the list is expected at latitude
    // and longitude 0.
    _GpsValEntry last = {};
    for (size_t k = 0; k < gps.size(); ++k) {
        const Json& r = gps[k];
        const std::string status = r["status"].string();
        SCOPED_TRACE(testing::Message() << "record " << k << " " << status);
        const _GpsValEntry& p = points[k];
        EXPECT_EQ(+p.frameIndex, uint32_t(r["frame"].integer()));
        // The two forms treat an odd hemisphere letter differently. Under 'A' just S and W are
        // negative and anything else is positive, while under the other form just N and E are
        // positive and anything else is negative.
        auto sign = [&](const char* key) {
            const std::string h = r[key][3].string();
            return status == "A" ? (h == "S" || h == "W" ? -1.0 : 1.0) : (h == "N" || h == "E" ? 1.0 : -1.0);
        };
        // A record without a fix must repeat the position of the point before it. As last is also
        // updated after a 'V' record, a run of them keeps carrying the same position.
        if (status == "V") {
            EXPECT_EQ(+p.valid, 0);
            EXPECT_EQ(+p.latitude, +last.latitude);
            EXPECT_EQ(+p.longitude, +last.longitude);
        } else if (status == "B") {
            // For 'B' the numbers are taken as they stand: no split into degrees and minutes, and
            // no sign from the hemisphere letter.
            EXPECT_EQ(+p.valid, 1);
            EXPECT_NEAR(+p.latitude, Field(r["lat"]), 1e-9);
            EXPECT_NEAR(+p.longitude, Field(r["lon"]), 1e-9);
            EXPECT_NEAR(+p.speed, Field(r["speed"]), 1e-9);
        } else {
            EXPECT_EQ(+p.valid, 1);
            EXPECT_NEAR(+p.latitude, sign("lat") * Degrees(r["lat"]), 1e-9);
            EXPECT_NEAR(+p.longitude, sign("lon") * Degrees(r["lon"]), 1e-9);
            // Under 'A' the speed is in knots and becomes km/h, so 10 is expected as 18.52. Under
            // 'C' it is expected unchanged.
            EXPECT_NEAR(+p.speed, status == "A" ? Field(r["speed"]) * 1.852 : Field(r["speed"]), 1e-9);
        }
        if (status != "V") {
            EXPECT_EQ(+p.heading, r["heading"].number());
        }
        if (status == "A" || status == "C") {
            EXPECT_LE(std::fabs(+p.latitude), 90.0);
            EXPECT_LE(std::fabs(+p.longitude), 180.0);
        }
        last = p;
    }
}

void ExpectSamples(const MediaSideData& side, const Json& manifest) {
    const Json& samples = manifest["gsensor"];
    const Json& gains = manifest["gains"];
    // This stops the helper when the counts differ, which keeps the copies in the loop below
    // inside the sample block.
    ASSERT_EQ(side.GSensorInfo().byteCount, samples.size() * sizeof(GSensorSample));
    for (size_t k = 0; k < samples.size(); ++k) {
        GSensorSample s;
        std::memcpy(&s, side.GSensorSamples() + k * sizeof s, sizeof s);
        EXPECT_EQ(+s.index, samples[k]["index"].integer());
        const char* axes[] = {"x", "y", "z"};
        const int16_t got[] = {s.x, s.y, s.z};
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(side.GSensorInfo().gain[a], gains[size_t(a)].integer());
            // The product is cut toward zero before it is clamped. With gain 7 the factor is 1.35,
            // so -11 gives -14.85 and then -14, where rounding would give -15.
            double scaled = std::trunc((gains[size_t(a)].number() * 0.05 + 1) * samples[k][axes[a]].number());
            EXPECT_EQ(got[a], int16_t(std::fmax(-1024, std::fmin(1024, scaled)))) << axes[a] << " of " << k;
        }
    }
}

// Taking the base class lets the PC file and the card slot go through the same checks. A failed
// ASSERT inside a helper leaves just that helper, so the later parts are still compared.
void ExpectAll(XHAVICodecInstance& codec, const Json& manifest) {
    testsupport::RecordingNotify notify;
    MediaSideData side(&notify);
    ASSERT_EQ(side.LoadGPS(&codec), 0);
    ExpectPoints(side.GpsPoints(), manifest["gps"]);
    ASSERT_EQ(side.LoadGSensor(&codec), 0);
    ExpectSamples(side, manifest);
    ASSERT_EQ(side.ReadRecordTime(&codec), 0);
    // The array starts at zero, so parts the manifest leaves out count as 0, and parts after the
    // sixth are ignored.
    uint8_t start[6] = {};
    for (size_t i = 0; i < manifest["start"].size() && i < 6; ++i) start[i] = uint8_t(manifest["start"][i].integer());
    EXPECT_EQ(side.StartTime(), Date6ToTime(start));
}

// The three gains differ, so a gain applied to the wrong axis shows up: 20 doubles x, 0 leaves y
// as it is and 7 multiplies z by 1.35.
const std::vector<std::string> kRecordingArgs{"--size", "160x120", "--fps", "5", "--seconds", "9", "--gains", "20,0,7",
                                              "--start", "2012-03-07 09:05:03"};

TEST(SideDataRecording, PcFile) {
    TempDir dir;
    std::vector<std::string> args = kRecordingArgs;
    args.insert(args.end(), {"--form", "pc"});
    SimRecording r = testsupport::MakeSimRecording(dir, "pc.avi", args);
    XHAVICodec codec;
    ASSERT_EQ(codec.Open(r.file.string(), false), 0);
    ExpectAll(codec, r.manifest);
}

TEST(SideDataRecording, CardSlot) {
    TempDir dir;
    SimRecording r = testsupport::MakeSimRecording(dir, "slot.avi", kRecordingArgs);
    testsupport::MakeSimCard(dir, "card.img",
                             {"--size", std::to_string(1ull << 30), "--files", "1", "--slot-file", "0=" + r.file.string()});
    // The drive has to stand before the disk is initialised on it, and it outlives the Close at
    // the end of the test.
    testsupport::SimCardDrive drive(dir / "card.img");
    ASSERT_EQ(disk_inst.Init('E'), 0);
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    ASSERT_EQ(entries.size(), 1u);
    {
        // The inner block destroys the codec before the disk it reads from is closed.
        XHCardAVICodec codec;
        // The length of 8 is given outright, so the name is taken without relying on a terminating
        // zero.
        ASSERT_EQ(codec.Open(std::string(entries[0].name, 8), false), 0);
        ExpectAll(codec, r.manifest);
    }
    disk_inst.Close();
}

}  // namespace
