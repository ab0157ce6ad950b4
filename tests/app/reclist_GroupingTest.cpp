// The group rule, record by record, and the recording list's rows.
// Clip fields are packed: `+` reads them as values, never through references.
#include "reclist_Fixture.h"

using namespace reclisttest;

namespace {

// A case passes when each record lands in the group listed at the same position. The gap is
// counted from the previous end rounded up to a whole second, and up to 2 s continues the group.
// 604 frames from 10:00:00 end at 10:01:01, so a start at 10:01:03 continues and one at 10:01:04
// splits.
struct GroupCase {
    // Also used as the test's name once all but letters and digits are dropped, so two cases must
    // still differ after that.
    const char* name;
    // The values of a record stand for hour, minute, second, frames, lock bits, damage, group key,
    // resolution code and size in MB. Trailing ones may be left out.
    std::vector<Rec> recs;
    std::vector<int> groups;   // group index per clip
};

// At 10 frames per second: 600 frames = 60 s, 604 frames = 60.4 s.
const GroupCase kCases[] = {
    {"gap of 1 s continues", {{10, 0, 0, 600}, {10, 1, 1, 600}}, {0, 0}},
    {"gap of 2 s continues", {{10, 0, 0, 600}, {10, 1, 2, 600}}, {0, 0}},
    {"gap of 3 s splits", {{10, 0, 0, 600}, {10, 1, 3, 600}}, {0, 1}},
    {"a fraction rounds the end up", {{10, 0, 0, 604}, {10, 1, 3, 600}}, {0, 0}},
    {"a fraction plus 3 s splits", {{10, 0, 0, 604}, {10, 1, 4, 600}}, {0, 1}},
    {"no frames always splits", {{10, 0, 0, 0}, {10, 0, 0, 600}}, {0, 1}},
    {"a damaged clip starts a group", {{10, 0, 0, 600}, {10, 1, 0, 600, 0, 1}}, {0, 1}},
    {"after a damaged clip the group goes on", {{10, 0, 0, 600, 0, 1}, {10, 1, 0, 600}}, {0, 0}},
    {"another group key splits", {{10, 0, 0, 600, 0, 0, 1}, {10, 1, 0, 600, 0, 0, 2}}, {0, 1}},
    {"only the key's low byte counts", {{10, 0, 0, 600, 0, 0, 0x101}, {10, 1, 0, 600, 0, 0, 0x201}}, {0, 0}},
    {"locking splits", {{10, 0, 0, 600}, {10, 1, 0, 600, 0x02}}, {0, 1}},
    {"unlocking splits", {{10, 0, 0, 600, 0x08}, {10, 1, 0, 600}}, {0, 1}},
    {"either lock bit is one state", {{10, 0, 0, 600, 0x02}, {10, 1, 0, 600, 0x08}}, {0, 0}},
    {"other lock bits are no lock", {{10, 0, 0, 600}, {10, 1, 0, 600, 0x05}}, {0, 0}},
    {"an earlier start continues", {{10, 0, 0, 600}, {9, 0, 0, 600}}, {0, 0}},
    {"example of four",
     {{10, 0, 0, 600}, {10, 1, 1, 600}, {10, 2, 30, 600}, {10, 3, 30, 300, 0x02}},
     {0, 0, 1, 2}},
};

class GroupRule : public RecordListTest, public ::testing::WithParamInterface<GroupCase> {};

}  // namespace

TEST_P(GroupRule, GivesEachClipItsGroupAndEachGroupARow) {
    const GroupCase& c = GetParam();
    ASSERT_EQ(Fill(c.recs), 1);
    ASSERT_EQ(m_records.ClipCount(), int(c.recs.size()));
    std::vector<int> groups;
    for (int i = 0; i < m_records.ClipCount(); ++i) {
        const ClipRecord& clip = m_records.Clip(i);
        groups.push_back(+clip.groupIndex);
        // A clip is a head when it is the first or its group differs from the one before. Only
        // heads carry their own index, and the other members hold 0 rather than their head's
        // index. Groups 0, 0, 1, 2 therefore give head indices 0, 0, 2, 3.
        const bool head = i == 0 || clip.groupIndex != m_records.Clip(i - 1).groupIndex;
        EXPECT_EQ(+clip.groupHeadIndex, head ? i : 0) << i;
    }
    EXPECT_EQ(groups, c.groups);
    // Groups are numbered from 0 without holes, so the last index plus one is the count. This
    // needs at least one clip in the case.
    EXPECT_EQ(m_records.GroupCount(), c.groups.back() + 1);
    EXPECT_EQ(m_list.GetItemCount(), c.groups.back() + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupRule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             // Test names may not contain spaces or punctuation, so "gap of 1 s
                             // continues" becomes "gapof1scontinues".
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The first row joins two clips: 60 s, a gap of 1 s and 60 s give 00:02:01, and 20 + 30 give 50
// MB. The third clip starts 29 s after the second ends and splits. The fourth follows without a
// gap but is locked, so it gets its own row.
TEST_F(RecordListTest, ExampleRowsShowLabelsImagesResolutionStartLengthAndSize) {
    ASSERT_EQ(Fill({{10, 0, 0, 600, 0, 0, 1, 1, 20},
                    {10, 1, 1, 600, 0, 0, 1, 1, 30},
                    {10, 2, 30, 600, 0, 0, 1, 2, 7},
                    {10, 3, 30, 300, 0x02, 0, 1, 6, 3}}),
              1);
    ASSERT_EQ(m_list.GetItemCount(), 3);
    const char* expected[3][5] = {
        {"001", "HD", "2012/03/07 10:00:00", "00:02:01", "50 MB"},
        {"002", "VGA", "2012/03/07 10:02:30", "00:01:00", "7 MB"},
        {"003 -Locked", "WVGA", "2012/03/07 10:03:30", "00:00:30", "3 MB"},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) EXPECT_EQ(Text(row, col), expected[row][col]) << row << "," << col;
    EXPECT_EQ(Image(0), kRowNormal);
    EXPECT_EQ(Image(2), kRowLocked);
    EXPECT_EQ(m_records.LastClipIndex(), 3);
    EXPECT_EQ(m_host.listed, 1);
    EXPECT_EQ(m_host.jobFlagClears, 1);
    EXPECT_TRUE(m_host.warnings.empty());
    EXPECT_DOUBLE_EQ(+m_records.Clip(1).length, 60.0);
}

// The continuous times run 0 to 60, 61 to 121 and on from 121 s, while the third clip really
// starts at 125 s. The row's length keeps the real gaps: from 10:00:00 to 10:03:05 is 185 s, or
// 00:03:05.
TEST_F(RecordListTest, ContinuousTimesCloseTheGapsOfAGroup) {
    // 60.4 s; 2 s later 60.5 s (its fraction of at least 0.1 adds a second); then 60 s.
    ASSERT_EQ(Fill({{10, 0, 0, 604}, {10, 1, 3, 605}, {10, 2, 5, 600}}), 1);
    const ClipRecord& a = m_records.Clip(0);
    const ClipRecord& b = m_records.Clip(1);
    const ClipRecord& c = m_records.Clip(2);
    ASSERT_EQ(+c.groupIndex, 0);
    EXPECT_EQ(+a.end - +a.start, 60);
    // 60.4 has no exact binary form, so the fraction is compared with a tolerance.
    EXPECT_NEAR(+a.fraction, 0.4, 1e-9);
    EXPECT_EQ(+a.continuousStart, +a.start);
    EXPECT_EQ(+a.continuousEnd, +a.start + 60);
    EXPECT_EQ(+b.continuousStart, +a.continuousEnd + 1);
    EXPECT_EQ(+b.continuousEnd, +b.continuousStart + 60);
    EXPECT_EQ(+c.continuousStart, +b.continuousEnd);
    EXPECT_EQ(Text(0, 3), "00:03:05");
}

// The row takes its state from the group's head: the undamaged second clip does not clear the
// mark. The third clip is both locked and damaged, and its row shows only the lock.
TEST_F(RecordListTest, DamagedHeadMarksTheRowAndLockWins) {
    ASSERT_EQ(Fill({{10, 0, 0, 600, 0, 1}, {10, 1, 0, 600}, {10, 2, 0, 600, 0x0A, 1}}), 1);
    ASSERT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(Text(0, 0), "001 -Damaged");
    EXPECT_EQ(Image(0), kRowDamaged);
    EXPECT_EQ(Text(1, 0), "002 -Locked");
    EXPECT_EQ(Image(1), kRowLocked);
}

// A length of zero and an unknown length differ. Half a second shows as 00:00:00 and keeps its
// size, whereas a last clip without frames has end 0 and empties both columns for the whole group.
TEST_F(RecordListTest, LengthsOfZeroAndOfALastClipWithoutFrames) {
    // Group 1: one clip shorter than a second (L = 0). Group 2: a clip, then one without frames.
    ASSERT_EQ(Fill({{10, 0, 0, 5, 0, 0, 1}, {11, 0, 0, 600, 0, 0, 2}, {11, 1, 0, 0, 0, 0, 2}}), 1);
    ASSERT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(Text(0, 3), "00:00:00");
    EXPECT_EQ(Text(0, 4), "1 MB");
    EXPECT_EQ(Text(1, 3), "");
    EXPECT_EQ(Text(1, 4), "");
    EXPECT_EQ(+m_records.Clip(2).end, 0);
}

// Dividing by a rate of 0 is avoided by treating the clip as one without frames, so end and
// fraction are 0. The frame count itself is still copied.
TEST_F(RecordListTest, NoFrameRateCountsAsNoFrames) {
    XHFileInfo f = FileInfo({10, 0, 0, 600});
    f.framesPerSecond = 0;
    ClipRecord c;
    FillClipRecord(f, c);
    EXPECT_EQ(+c.end, 0);
    EXPECT_EQ(+c.fraction, 0.0);
    EXPECT_EQ(+c.frameCount, 600u);
}

TEST_F(RecordListTest, OtherResolutionCodesLeaveTheColumnEmpty) {
    // Codes 1, 2 and 6 give HD, VGA and WVGA in the example above. 0 and 9 have no text, and the
    // clips are listed all the same.
    ASSERT_EQ(Fill({{10, 0, 0, 600, 0, 0, 1, 0}, {11, 0, 0, 600, 0, 0, 1, 9}}), 1);
    EXPECT_EQ(Text(0, 1), "");
    EXPECT_EQ(Text(1, 1), "");
}

TEST_F(RecordListTest, RecordsBeyond256AreNotListed) {
    std::vector<Rec> recs;
    // Clips a minute apart with 10 s of video and changing keys never join, so each record makes a
    // row. The file count still reaches 300 although the records stop at 256.
    for (int i = 0; i < 300; ++i) recs.push_back({i / 60, i % 60, 0, 100, 0, 0, uint16_t(i)});
    ASSERT_EQ(Fill(recs), 1);
    EXPECT_EQ(m_records.ClipCount(), RecordingList::kMaxClipRecords);
    EXPECT_EQ(m_records.ListedFileCount(), 300);
    EXPECT_EQ(m_list.GetItemCount(), 256);
    EXPECT_EQ(Text(255, 0), "256");
}

TEST_F(RecordListTest, ASecondFillStartsAgainFromRecordZero) {
    ASSERT_EQ(Fill({{10, 0, 0, 600}, {12, 0, 0, 600}, {14, 0, 0, 600}}), 1);
    // The second fill is shorter on purpose: records or rows left from the first would show in the
    // counts.
    ASSERT_EQ(Fill({{9, 0, 0, 600}}), 1);
    EXPECT_EQ(m_records.ClipCount(), 1);
    EXPECT_EQ(m_list.GetItemCount(), 1);
    EXPECT_EQ(Text(0, 2), "2012/03/07 09:00:00");
}

// An empty walk gives one warning and one cleared status text, and the host is not told that
// anything was listed.
TEST_F(RecordListTest, NoRecordingWarnsAndListsNothing) {
    EXPECT_EQ(Fill({}), 0);
    EXPECT_EQ(m_host.warnings, std::vector<std::string>{"Warning: Disk data error or no video data!!"});
    EXPECT_EQ(m_host.statusTexts, std::vector<std::string>{""});
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(m_records.LastClipIndex(), -1);
    EXPECT_EQ(m_host.listed, 0);
}

TEST_F(RecordListTest, OnlyCardFolderAndListSourcesAreWalked) {
    for (char kind : {'C', 'F', 'L', 'X', '\0'}) {
        m_host.kind = kind;
        // The truth value serves as both the return value and the row count, since one clip makes
        // one row. 'X' follows a successful 'L', so a refused source must also empty the list.
        const int expected = kind == 'C' || kind == 'F' || kind == 'L';
        EXPECT_EQ(Fill({{10, 0, 0, 600}}), expected) << int(kind);
        EXPECT_EQ(m_list.GetItemCount(), expected);
    }
}
