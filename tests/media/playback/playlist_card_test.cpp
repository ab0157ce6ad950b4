// The play list of a card image made by the simulator.
#include <gtest/gtest.h>

#include "card/CardDevice.h"
#include "media/playback/GroupGpsTrack.h"
#include "playlist_Fixtures.h"

using playlisttest::Recording;
using playlisttest::RecordingTarget;
using testsupport::Json;
using testsupport::SimRecording;
using testsupport::TempDir;

namespace {

// One card for the suite: making slots copies 128 MiB each.
class CardPlayList : public testing::Test {
protected:
    // Builds four recordings and puts them into slots 0 to 3 of a card with five entries; slot 4
    // stays empty and slot 1 is locked. The tests only read this card, so they can share it.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_slots = new std::vector<SimRecording>;
        s_slots->push_back(Recording(*s_dir, "s0.avi", "2012-03-07 10:00:00", 1, false));
        s_slots->push_back(Recording(*s_dir, "s1.avi", "2012-03-07 10:01:00", 2, false));
        // The only recording with two views. It shares key 1 with slot 0 but starts after slot 1,
        // so grouping has to move it forward.
        s_slots->push_back(
            Recording(*s_dir, "s2.avi", "2012-03-07 10:02:00", 1, false, {"--views", "2", "--size", "640x480"}));
        // The earliest start sits in the last filled slot, so the list cannot pass by merely
        // keeping the slot order.
        s_slots->push_back(Recording(*s_dir, "s3.avi", "2012-03-07 09:59:00", 7, false));
        std::vector<std::string> args{"--size", std::to_string(1ull << 30), "--files", "5", "--lock", "1=3",
                                      "--empty-slot", "4"};
        for (size_t i = 0; i < s_slots->size(); ++i) {
            args.push_back("--slot-file");
            args.push_back(std::to_string(i) + "=" + (*s_slots)[i].file.string());
        }
        s_card = new Json(testsupport::MakeSimCard(*s_dir, "card.img", args));
        // The image now holds the recordings, so the slot files can go; their manifests stay in
        // memory for the tests.
        for (const SimRecording& slot : *s_slots) std::filesystem::remove(slot.file);
    }
    static void TearDownTestSuite() {
        delete s_card;
        delete s_slots;
        delete s_dir;
    }
    void SetUp() override {
        m_drive = std::make_unique<testsupport::SimCardDrive>(*s_dir / "card.img");
        // The simulated drive is created first, so that it is there when disk_inst is initialised.
        // disk_inst is shared by the tests, which is why TearDown closes it again.
        ASSERT_EQ(disk_inst.Init('E'), 0);
        m_list.SetSourceKind(kSourceCard);
    }
    void TearDown() override { disk_inst.Close(); }
    static const Json& Manifest(size_t slot) { return (*s_slots)[slot].manifest; }

    static TempDir* s_dir;
    static std::vector<SimRecording>* s_slots;
    static Json* s_card;
    std::unique_ptr<testsupport::SimCardDrive> m_drive;
    RecordingTarget m_target;
    // Declared after m_target, because members are built in declaration order and the list is
    // given the target.
    MediaPlayList m_list{m_target, disk_inst};
};
TempDir* CardPlayList::s_dir = nullptr;
std::vector<SimRecording>* CardPlayList::s_slots = nullptr;
Json* CardPlayList::s_card = nullptr;

TEST_F(CardPlayList, ReadsTheWholeListingThroughOneOpenOfTheCard) {
    // The count runs on across tests, so only the difference says something about this load.
    const uint64_t before = CardDevice::OpenCount();
    ASSERT_EQ(m_list.LoadFileList(std::string()), 4);
    EXPECT_EQ(CardDevice::OpenCount() - before, 1u) << "five entries, one open";
    EXPECT_EQ(disk_inst.OpenFileCount(), 0u) << "nothing stays open after the listing";
}

TEST_F(CardPlayList, ListsRecordingsGroupedByTheirEarliestStart) {
    // Slot 4 has a blank header sector.
    ASSERT_EQ(m_list.LoadFileList(std::string()), 4);
    const std::vector<XHFileInfo>& list = m_list.Recordings();
    // 09:59 key 7; 10:00 and 10:02 key 1; 10:01 key 2.
    std::vector<std::string> names;
    // A card path is eight characters of name followed by the extension without a dot, such as
    // PICT0004AVI.
    for (const XHFileInfo& r : list) names.push_back(r.file.path.substr(0, 8));
    EXPECT_EQ(names, (std::vector<std::string>{"PICT0004", "PICT0001", "PICT0003", "PICT0002"}));
    EXPECT_EQ(list[0].groupKey, 7);
    EXPECT_EQ(list[1].groupKey, 1);
    EXPECT_EQ(list[2].groupKey, 1);
    EXPECT_EQ(list[3].groupKey, 2);
    EXPECT_EQ(list[2].resolution, 5);  // two views are listed from a card
    std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
    for (const XHFileInfo& r : list) {
        // The eighth character gives the place in the card's table: PICT0003 is at position 2.
        // This ties each record, whatever its place in the list, to its own directory entry and
        // manifest record.
        size_t pos = size_t(r.file.path[7] - '1');
        SCOPED_TRACE(r.file.path);
        EXPECT_EQ(r.file.path, "PICT000" + std::to_string(pos + 1) + "AVI");
        EXPECT_EQ(r.listIndex, entries[pos].ListIndex());
        EXPECT_EQ(r.lockByte, entries[pos].LockByte());
        EXPECT_EQ(r.file.sizeLow, uint32_t((*s_card)["records"][pos]["size"].integer()));
        EXPECT_EQ(r.frameCount, 4u);
    }
    // The last record is slot 1, which was locked when the card was made; list[1] is slot 0, which
    // was not.
    EXPECT_NE(list[3].lockByte, 0);
    EXPECT_EQ(list[1].lockByte, 0);
    ASSERT_EQ(m_target.lists.size(), 1u);
    EXPECT_EQ(m_target.lists[0][0].path, list[0].file.path);
}

TEST_F(CardPlayList, GroupTrackReadsEachEntryOfTheGroup) {
    ASSERT_EQ(m_list.LoadFileList(std::string()), 4);
    // The arguments are a first list index and a count. Indexes 1 and 2 are the two recordings of
    // key 1, from slots 0 and 2, so their manifests give the expected number of points.
    std::vector<_GpsValEntry> points = CollectGroupGps(m_list, 1, 2);
    size_t expected = Manifest(0)["gps"].size() + Manifest(2)["gps"].size();
    ASSERT_EQ(points.size(), expected);
    EXPECT_EQ(+points[0].valid, 1);
    EXPECT_EQ(+points[0].frameIndex, 0u);
    // Past the end of the list nothing is read.
    EXPECT_EQ(CollectGroupGps(m_list, 3, 5).size(), Manifest(1)["gps"].size());
}

// A card file is asked for by its eight-character name without extension. The blank slot
// (PICT0005) and an unknown name both give 0, and none of the three calls reaches the target.
TEST_F(CardPlayList, SingleCardFileIsListedNotOpened) {
    EXPECT_EQ(m_list.LoadFile("PICT0003"), 1);
    ASSERT_EQ(m_list.Recordings().size(), 1u);
    EXPECT_EQ(m_list.Recordings()[0].resolution, 5);
    EXPECT_EQ(m_list.LoadFile("PICT0005"), 0);
    EXPECT_EQ(m_list.LoadFile("NOSUCH01"), 0);
    EXPECT_EQ(m_target.Calls(), 0);
}

TEST_F(CardPlayList, CardWithoutRecordingsClearsThePlayList) {
    // The suite's card is closed first, because disk_inst is about to be initialised again on
    // another image.
    disk_inst.Close();
    TempDir other;
    testsupport::MakeSimCard(other, "blank.img",
                             {"--size", std::to_string(1ull << 30), "--files", "2", "--empty-slot", "0", "--empty-slot", "1"});
    testsupport::SimCardDrive drive(other / "blank.img");
    ASSERT_EQ(disk_inst.Init('E'), 0);
    EXPECT_EQ(m_list.LoadFileList(std::string()), 0);
    // The list tells the target to clear itself here, whereas a PC folder with no AVI files leaves
    // the target as it was.
    EXPECT_EQ(m_target.clears, 1);
}

}  // namespace
