// The KML of the card's GPS log, from card images whose log ring the test
// fills with records.
#include <gtest/gtest.h>

#include <fstream>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "support/KmlReading.h"
#include "media/jobs/KmlGpsLogExport.h"
#include "support/FakeSideData.h"
#include "support/SimFixtures.h"

using testsupport::GpsRecord;
using testsupport::TempDir;

namespace {

// Writes log records straight into the ring of a simulated card image, opens the card through
// disk_inst and checks the KML that WriteGpsLogKml makes of it. MakeCard has to finish the image
// before the drive is attached and Init is called, and disk_inst is closed again after each test.
// The output is read as text for exact coordinates and through ogrinfo for the tracks. Record
// offsets count from kGpsLogRingStart, and kRing is the ring's length in bytes.
constexpr uint32_t kRing = 0x7FE0000;

// Positions are degrees times 100 plus minutes: 2456 gives 24 + 56 / 60 = 24.933333, and the fixed
// 12130 gives 121.5. The time is 2012-03-07 09:05 plus the given second, so a track's name shows
// which record it began with.
CardGpsRecord LogRecord(uint16_t track, char status, uint16_t latInt, uint8_t second) {
    CardGpsRecord r = GpsRecord(track, status, latInt, 0, 0, 'N', 12130, 0, 0, 'E');
    const uint8_t time[6] = {12, 3, 7, 9, 5, second};
    std::copy(time, time + 6, r.time);
    return r;
}

class GpsLogKml : public testing::Test {
protected:
    // A card whose record 1 is the GPS log with these ring offsets.
    void MakeCard(uint32_t start, uint32_t end, const std::vector<std::pair<uint32_t, CardGpsRecord>>& records,
                  std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--size", std::to_string(1ull << 30), "--files", "2",
                                      "--gpsl", "1=" + std::to_string(start) + ":" + std::to_string(end)};
        args.insert(args.end(), extra.begin(), extra.end());
        testsupport::Json card = testsupport::MakeSimCard(m_dir, "card.img", args);
        uint64_t slot = uint64_t(card["records"][1]["slot_address"].integer());
        std::fstream image(m_dir / "card.img", std::ios::in | std::ios::out | std::ios::binary);
        for (const auto& [offset, record] : records) {
            image.seekp(std::streamoff(slot + kGpsLogRingStart + offset));
            image.write(reinterpret_cast<const char*>(&record), sizeof record);
        }
        // A failed seek or write would leave the ring without its records, and the export would
        // then be blamed for the missing points.
        ASSERT_TRUE(image.good());
        // Closing flushes the buffered records into the image before the drive opens it.
        image.close();
        m_drive = std::make_unique<testsupport::SimCardDrive>(m_dir / "card.img");
        ASSERT_EQ(disk_inst.Init('E'), 0);
    }
    void TearDown() override { disk_inst.Close(); }
    std::string Out() const { return (m_dir / "Gps_Log.kml").string(); }

    // Declared before m_drive, so the drive is destroyed before the folder that holds its image.
    TempDir m_dir;
    std::unique_ptr<testsupport::SimCardDrive> m_drive;
};

// The end offset is exclusive: 64 to 192 covers the records at 64, 96, 128 and 160. The 'V' record
// at 96 adds no point, and the key changing from 1 to 2 at 160 begins the second track.
TEST_F(GpsLogKml, RecordsFromStartToEndFormTracksByTheirKey) {
    MakeCard(64, 64 + 4 * 32,
             {{0, LogRecord(9, 'A', 1111, 0)},  // before the start offset: not listed
              {64, LogRecord(1, 'A', 2456, 1)},
              {96, LogRecord(1, 'V', 2457, 2)},
              {128, LogRecord(1, 'A', 2458, 3)},
              {160, LogRecord(2, 'A', 2459, 4)}});
    ASSERT_EQ(WriteGpsLogKml(disk_inst, Out()), GpsLogKmlResult::kWritten);
    std::string text = kmltest::Lines(Out());
    EXPECT_EQ(text.find("-121.500000,11"), std::string::npos);
    EXPECT_EQ(kmltest::Count(text, "</Folder>\n</Document>\n</kml>\n"), 1u);
    std::vector<kmltest::OgrFeature> tracks = kmltest::OgrFeatures(Out());
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, "2012-03-07 09:05:01");
    EXPECT_EQ(tracks[0].geometry, "LINESTRING Z (121.5 24.933333 30,121.5 24.966667 30)");
    EXPECT_EQ(tracks[1].name, "2012-03-07 09:05:04");
    EXPECT_EQ(tracks[1].geometry, "LINESTRING Z (121.5 24.983333 30)");
}

TEST_F(GpsLogKml, WrappedRingReadsToItsEndThenFromItsStart) {
    MakeCard(kRing - 64, 64,
             {{kRing - 64, LogRecord(3, 'A', 2401, 1)},
              {kRing - 32, LogRecord(3, 'A', 2402, 2)},
              {0, LogRecord(3, 'A', 2403, 3)},
              {32, LogRecord(3, 'A', 2404, 4)},
              {64, LogRecord(3, 'A', 2405, 5)}});  // at the end offset: not listed
    ASSERT_EQ(WriteGpsLogKml(disk_inst, Out()), GpsLogKmlResult::kWritten);
    std::vector<kmltest::OgrFeature> tracks = kmltest::OgrFeatures(Out());
    // The key 3 is the same on both sides of the wrap, so the two spans must join into one track.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].name, "2012-03-07 09:05:01");
    std::string text = kmltest::Lines(Out());
    EXPECT_NE(text.find("121.500000,24.016667,30\n121.500000,24.033333,30\n121.500000,24.050000,30\n"
                        "121.500000,24.066667,30\n</coordinates>"),
              std::string::npos);
}

// The record size set for the log ends 16 bytes into the record at 96. That record is written
// whole into the image, so reading past the log's size would find a plausible fourth point.
TEST_F(GpsLogKml, ShortLogListsOnlyTheRecordsItHolds) {
    // The header claims almost the whole ring; the file holds three records.
    MakeCard(0, kRing - 32,
             {{0, LogRecord(4, 'A', 2401, 1)},
              {32, LogRecord(4, 'A', 2402, 2)},
              {64, LogRecord(4, 'A', 2403, 3)},
              {96, LogRecord(4, 'A', 2404, 4)}},  // past the file's end
             {"--record", "1=size:" + std::to_string(kGpsLogRingStart + 3 * 32 + 16)});
    ASSERT_EQ(WriteGpsLogKml(disk_inst, Out()), GpsLogKmlResult::kWritten);
    std::vector<kmltest::OgrFeature> tracks = kmltest::OgrFeatures(Out());
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].geometry, "LINESTRING Z (121.5 24.016667 30,121.5 24.033333 30,121.5 24.05 30)");
}

TEST_F(GpsLogKml, EmptyOrImpossibleRingGivesOneEmptyTrack) {
    // Equal offsets, a start outside the ring and an end outside it all count as no records. The
    // export still succeeds, with one placemark that has no coordinates.
    for (auto [start, end] : {std::pair<uint32_t, uint32_t>{4096, 4096}, {0xFFFFFFF0u, 0}, {0, 0xFFFFFFE0u}}) {
        SCOPED_TRACE(testing::Message() << start << ":" << end);
        MakeCard(start, end, {{0, LogRecord(1, 'A', 2456, 1)}});
        ASSERT_EQ(WriteGpsLogKml(disk_inst, Out()), GpsLogKmlResult::kWritten);
        std::string text = kmltest::Lines(Out());
        EXPECT_EQ(kmltest::Count(text, "<Placemark>"), 1u);
        EXPECT_NE(text.find("<coordinates>\n</coordinates>"), std::string::npos);
        EXPECT_EQ(testsupport::Run({"ogrinfo", "-ro", "-al", "-q", Out()}).exitCode, 0);
        // The next round builds card.img anew, so the disk is closed and the drive dropped first.
        disk_inst.Close();
        m_drive.reset();
    }
}

TEST_F(GpsLogKml, CardWithoutLogWritesNothing) {
    testsupport::MakeSimCard(m_dir, "plain.img", {"--size", std::to_string(1ull << 30), "--files", "2"});
    m_drive = std::make_unique<testsupport::SimCardDrive>(m_dir / "plain.img");
    ASSERT_EQ(disk_inst.Init('E'), 0);
    // A card without a log is told apart from an empty log: it has its own result and leaves no
    // file, where an empty ring still gives a KML.
    EXPECT_EQ(WriteGpsLogKml(disk_inst, Out()), GpsLogKmlResult::kNoLog);
    EXPECT_FALSE(std::filesystem::exists(Out()));
}

TEST_F(GpsLogKml, UnwritableOutputIsReported) {
    MakeCard(0, 32, {{0, LogRecord(1, 'A', 2456, 1)}});
    // The folder "no" does not exist, so the output file cannot be created.
    EXPECT_EQ(WriteGpsLogKml(disk_inst, (m_dir / "no" / "Gps_Log.kml").string()), GpsLogKmlResult::kWriteFailed);
}

}  // namespace
