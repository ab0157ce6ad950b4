// The recording list of a card made by the simulator, walked through the
// card's play list as the main window walks its player's.
// Clip fields are packed: `+` reads them as values, never through references.
#include <filesystem>
#include <memory>

#include "card/QDiskSystem.h"
#include "media/playback/MediaPlayList.h"
#include "reclist_Fixture.h"
#include "support/SimFixtures.h"

using namespace reclisttest;
using testsupport::TempDir;

namespace {

// Two-second recordings at 2 frames per second.
testsupport::SimRecording Slot(const TempDir& dir, const std::string& name, const std::string& start) {
    // Gives 2 s x 2 = 4 frames, the frameCount expected of every clip below.
    return testsupport::MakeSimRecording(dir, name,
                                         {"--size", "64x48", "--fps", "2", "--seconds", "2", "--start", start,
                                          "--group", "1", "--form", "slot"});
}

// Builds the whole chain from recordings to card image, drive, disk system and play list. Each
// stage reads the one before it, so the order in SetUp matters.
class CardRecordList : public RecordListTest {
protected:
    void SetUp() override {
        RecordListTest::SetUp();
        // 10:00:00 and 10:00:03 join (1 s after the end); 10:00:10 is 6 s
        // later; the locked 10:00:12 starts its own group.
        const char* starts[] = {"2012-03-07 10:00:00", "2012-03-07 10:00:03", "2012-03-07 10:00:10",
                                "2012-03-07 10:00:12"};
        // Slots count from 0, so "3=2" locks the fourth recording with the value 2, which the grid
        // later shows as kCellLockedBit2.
        std::vector<std::string> args{"--size", std::to_string(1ull << 30), "--files", "4", "--lock", "3=2"};
        for (int i = 0; i < 4; ++i) {
            const std::string name = "s" + std::to_string(i) + ".avi";
            args.push_back("--slot-file");
            args.push_back(std::to_string(i) + "=" + Slot(m_dir, name, starts[i]).file.string());
        }
        testsupport::MakeSimCard(m_dir, "card.img", args);
        // The drive has to be there before Init looks for it, and it can only be made once the
        // image file exists.
        m_drive = std::make_unique<testsupport::SimCardDrive>(m_dir / "card.img");
        ASSERT_EQ(disk_inst.Init('E'), 0);
        m_playList.SetSourceKind(kSourceCard);
        ASSERT_EQ(m_playList.LoadFileList(std::string()), 4);
    }
    void TearDown() override {
        // disk_inst is shared and outlives the fixture, so it is closed while the drive is still
        // there; m_drive goes only after TearDown.
        disk_inst.Close();
        RecordListTest::TearDown();
    }

    // Members are destroyed in reverse order: the drive goes before the directory holding its
    // image, and the play list before the target it was given.
    TempDir m_dir;
    std::unique_ptr<testsupport::SimCardDrive> m_drive;
    NoTarget m_target;
    MediaPlayList m_playList{m_target, disk_inst};
    PlayListHost m_cardHost{m_playList};
};

}  // namespace

TEST_F(CardRecordList, GroupsTheCardsRecordingsIntoRows) {
    ASSERT_EQ(m_records.FillRecordList(m_cardHost, m_list), 1);
    ASSERT_EQ(m_records.ClipCount(), 4);
    ASSERT_EQ(m_list.GetItemCount(), 3);
    // The first row spans 10:00:00 to 10:00:05, the 1 s gap included, though its two clips hold
    // only 4 s of pictures.
    const char* expected[3][4] = {
        {"001", "2012/03/07 10:00:00", "00:00:05"},
        {"002", "2012/03/07 10:00:10", "00:00:02"},
        {"003 -Locked", "2012/03/07 10:00:12", "00:00:02"},
    };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Text(row, 0), expected[row][0]);
        EXPECT_EQ(Text(row, 2), expected[row][1]);
        EXPECT_EQ(Text(row, 3), expected[row][2]);
    }
    EXPECT_EQ(Image(2), kRowLocked);
    const std::vector<XHFileInfo>& files = m_playList.Recordings();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(+m_records.Clip(i).fileIndex, files[size_t(i)].listIndex) << i;
        EXPECT_EQ(+m_records.Clip(i).frameCount, 4u) << i;
        // groupIndex counts from 0 and so serves as the row number in the list.
        EXPECT_EQ(Text(+m_records.Clip(i).groupIndex, 1), ResolutionText(files[size_t(i)].resolution)) << i;
    }
    // Within a group the second clip starts exactly where the first ends, despite the second
    // between them on the clock.
    EXPECT_EQ(+m_records.Clip(1).continuousStart, +m_records.Clip(0).continuousEnd);
}

TEST_F(CardRecordList, GridShowsEveryRecordingByGroup) {
    ASSERT_EQ(m_records.FillRecordList(m_cardHost, m_list), 1);
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &m_parent, 1033));
    FakeGridHost host;
    // The grid is filled from m_records, so FillRecordList has to come first.
    SetGridDate(host, m_records, grid, m_list);
    const char* labels[] = {"G1-1", "G1-2", "G2-1", "G3-1"};
    // Recordings start at grid row 1, so clip i is in row i + 1. Wrapping in std::string compares
    // the characters, not the pointers.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(grid.GetCell(i + 1, 0)->GetText()), labels[i]);
    // Row 2 is the second clip of its group and has eight leading blanks; row 4 opens a group and
    // has one.
    EXPECT_EQ(std::string(grid.GetCell(2, 1)->GetText()), "        2012/03/07  10:00:03 ");
    EXPECT_EQ(std::string(grid.GetCell(4, 1)->GetText()), " 2012/03/07  10:00:12 ");
    EXPECT_EQ(grid.GetCell(4, 1)->GetImage(), kCellLockedBit2);
    EXPECT_TRUE(grid.IsWindowEnabled());
}
