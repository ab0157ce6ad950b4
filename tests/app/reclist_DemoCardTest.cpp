// The demo card the build makes for the run command, read as the main
// window reads a card: its groups, the locked and the damaged one, slots
// never recorded left out of the list, and side data of cars on the move.
// Clip fields are packed: `+` reads them as values, never through references.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "card/QDiskSystem.h"
#include "media/avi/SideDataRecords.h"
#include "media/avi/XHCardAVICodec.h"
#include "media/playback/MediaPlayList.h"
#include "reclist_Fixture.h"
#include "support/SimFixtures.h"
#include "support/TestSupport.h"

using namespace reclisttest;

namespace {

class DemoCard : public RecordListTest {
protected:
    void SetUp() override {
        RecordListTest::SetUp();
        const std::filesystem::path image = testsupport::BinaryRoot() / "src/app/demo-card.img";
        ASSERT_TRUE(std::filesystem::exists(image)) << image;
        m_drive = std::make_unique<testsupport::SimCardDrive>(image);
        ASSERT_EQ(disk_inst.Init('E'), 0);
        m_playList.SetSourceKind(kSourceCard);
        m_listed = m_playList.LoadFileList(std::string());
    }
    void TearDown() override {
        disk_inst.Close();
        RecordListTest::TearDown();
    }

    // Side data of the card's recording at list index i.
    template <typename Record>
    std::vector<Record> SideData(int i, bool gps) {
        XHCardAVICodec codec;
        const DirFileEntry entry = disk_inst.GetFileEntries().at(size_t(i));
        std::vector<Record> out;
        if (codec.Open(std::string(entry.name, sizeof entry.name), false) != 0) return out;
        uint32_t size = 0;
        GSensorBlockInfo info{};
        uint8_t* data = gps ? codec.ReadGpsData(&size) : codec.ReadGSensorData(&size, &info);
        if (data) out.assign(reinterpret_cast<Record*>(data), reinterpret_cast<Record*>(data) + size / sizeof(Record));
        codec.FreeData(data);
        return out;
    }

    std::unique_ptr<testsupport::SimCardDrive> m_drive;
    NoTarget m_target;
    MediaPlayList m_playList{m_target, disk_inst};
    PlayListHost m_cardHost{m_playList};
    int m_listed = 0;
};

constexpr int kRecordings = 9;  // the 12 slots less the 3 never recorded

}  // namespace

TEST_F(DemoCard, ListsFiveGroupsOneLockedAndOneDamaged) {
    ASSERT_EQ(m_listed, kRecordings);
    ASSERT_EQ(m_records.FillRecordList(m_cardHost, m_list), 1);
    EXPECT_EQ(m_records.ClipCount(), kRecordings);
    ASSERT_EQ(m_list.GetItemCount(), 5);
    const char* labels[] = {"001", "002 -Locked", "003", "004", "005 -Damaged"};
    const int images[] = {kRowNormal, kRowLocked, kRowNormal, kRowNormal, kRowDamaged};
    int locked = 0, damaged = 0;
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Text(row, 0), labels[row]) << row;
        EXPECT_EQ(Image(row), images[row]) << row;
        locked += Image(row) == kRowLocked;
        damaged += Image(row) == kRowDamaged;
    }
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(damaged, 1);
    int damagedClips = 0;
    for (int i = 0; i < kRecordings; ++i) damagedClips += m_records.Clip(i).damaged != 0;
    EXPECT_EQ(damagedClips, 1);
    // Groups of several recordings play on without a gap.
    EXPECT_EQ(Text(0, 3), "00:00:15");
    EXPECT_EQ(Text(1, 3), "00:00:08");
}

TEST_F(DemoCard, RecordingsCarryValidMovingGpsTracksAndGSensorData) {
    ASSERT_EQ(m_listed, kRecordings);
    int knocks = 0;
    for (int i = 0; i < kRecordings - 1; ++i) {
        const std::vector<CardGpsRecord> gps = SideData<CardGpsRecord>(i, true);
        ASSERT_GE(gps.size(), 4u) << i;
        for (const CardGpsRecord& r : gps) {
            EXPECT_EQ(r.status, 'A') << i;
            EXPECT_GT(r.speedInt, 10) << i;  // knots: a car in town
        }
        const CardGpsRecord& a = gps.front();
        const CardGpsRecord& b = gps.back();
        EXPECT_TRUE(a.latFrac != b.latFrac || a.lonFrac != b.lonFrac) << "recording " << i << " stands still";
        EXPECT_EQ(a.latInt / 100, 25) << i;   // Taipei
        EXPECT_EQ(a.lonInt / 100, 121) << i;
        const std::vector<GSensorSample> g = SideData<GSensorSample>(i, false);
        ASSERT_GE(g.size(), 30u) << i;
        long z = 0;
        for (const GSensorSample& s : g) {
            z += s.z;
            knocks += std::abs(s.x) > 200;
        }
        EXPECT_NEAR(double(z) / double(g.size()), 64.0, 8.0) << "gravity, recording " << i;
    }
    EXPECT_GT(knocks, 0) << "the knock that locked a group";
}
