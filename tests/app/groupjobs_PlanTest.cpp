// Job entries for the groups checked in the main window's list, from clip
// records grouped the way the list groups them: counts, first and lock-map
// indexes, output names, the groups SAVE and REPAIR take, the DELETE
// questions, the clip reselected after a delete and the progress bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GroupJobPlan.h"
#include "platform/base/TextConversion.h"

namespace {

constexpr int64_t kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

struct ClipSpec {
    int64_t gapBefore;  // seconds after the previous clip's end
    int64_t seconds;
    uint8_t lock;
    uint8_t damaged;
};

// Clips back to back unless a gap, a lock change or damage splits them.
std::vector<ClipRecord> Clips(const std::vector<ClipSpec>& specs) {
    std::vector<ClipRecord> clips;
    int64_t t = kStart;
    for (size_t i = 0; i < specs.size(); ++i) {
        ClipRecord c;
        t += specs[i].gapBefore;
        c.start = t;
        c.end = specs[i].seconds == 0 ? 0 : t + specs[i].seconds;
        t += specs[i].seconds;
        c.lockFlags = specs[i].lock;
        c.damaged = specs[i].damaged;
        c.fileIndex = static_cast<uint8_t>(10 + i);
        clips.push_back(c);
    }
    GroupClipRecords(clips.data(), static_cast<int>(clips.size()), [](int) {});
    return clips;
}

// Groups: 0 = three normal clips, 1 = one normal clip after a gap, 2 = one
// damaged clip, 3 = four locked clips.
std::vector<ClipRecord> CardClips() {
    return Clips({{0, 60, 0, 0},
                  {0, 60, 0, 0},
                  {0, 60, 0, 0},
                  {100, 30, 0, 0},
                  {100, 0, 0, 1},
                  {100, 60, 0x02, 0},
                  {0, 60, 0x02, 0},
                  {0, 60, 0x02, 0},
                  {0, 60, 0x02, 0}});
}

std::string Name(const GroupJobEntry& e) { return platform::Utf16ToUtf8(e.outputName, std::size(e.outputName)); }

class GroupJobPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(GroupJobPlanTest, TheCardClipsFormFourGroups) {
    const auto clips = CardClips();
    ASSERT_EQ(clips.back().groupIndex, 3);
    EXPECT_EQ(ClipCountOfGroup(clips.data(), 9, 0), 3);
    EXPECT_EQ(FirstClipOfGroup(clips.data(), 9, 3), 5);
    EXPECT_EQ(FirstClipOfGroup(clips.data(), 9, 4), -1);
    EXPECT_TRUE(GroupIsDamaged(clips.data(), 9, 2));
    EXPECT_FALSE(GroupIsDamaged(clips.data(), 9, 1));
    EXPECT_TRUE(GroupHasLockedClip(clips.data(), 9, 3));
    EXPECT_FALSE(GroupHasLockedClip(clips.data(), 9, 0));
}

struct EntryCase {
    BackupMode mode;
    std::vector<int> groups;
    std::vector<uint32_t> counts, firsts, lockMapIndexes;
    std::vector<std::string> names;
    double step;
};

TEST_F(GroupJobPlanTest, EntriesForCheckedGroups) {
    const std::string g0 = "/b/G2023-11-14-22-13-20", g1 = "/b/G2023-11-14-22-18-00",
                      g2 = "/b/G2023-11-14-22-20-10", g3 = "/b/G2023-11-14-22-21-50";
    const std::vector<EntryCase> cases = {
        // Two groups of three and one clips.
        {BackupMode::Backup, {0, 1}, {3, 1}, {0, 3}, {10, 13}, {g0, g1}, 1.0 / 210},
        // The last group, four clips, in every job.
        {BackupMode::Backup, {3}, {4}, {5}, {15}, {g3}, 1.0 / 240},
        {BackupMode::Kml, {3}, {4}, {5}, {15}, {g3}, 1.0 / 240},
        {BackupMode::Unlock, {3}, {4}, {5}, {15}, {g3}, 1.0 / 240},
        {BackupMode::Repair, {3}, {4}, {5}, {15}, {g3}, 1.0 / 240},
        // Delete steps by clips.
        {BackupMode::Delete, {0, 3}, {3, 4}, {0, 5}, {10, 15}, {g0, g3}, 1.0 / 7},
        // A group of 0 recorded seconds takes a whole step, not 1 / 0.
        {BackupMode::Repair, {2}, {1}, {4}, {14}, {g2}, 1.0},
        // Nothing checked, or a row past the groups.
        {BackupMode::Backup, {}, {}, {}, {}, {}, 1.0},
        {BackupMode::Delete, {7}, {}, {}, {}, {}, 1.0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const EntryCase& c = cases[i];
        auto clips = CardClips();
        const GroupJobPlan plan = BuildGroupJobPlan(c.mode, clips.data(), 9, c.groups, "/b/");
        ASSERT_EQ(plan.entries.size(), c.counts.size());
        for (size_t k = 0; k < plan.entries.size(); ++k) {
            EXPECT_EQ(plan.entries[k].fileCount, c.counts[k]);
            EXPECT_EQ(plan.entries[k].firstListIndex, c.firsts[k]);
            EXPECT_EQ(plan.entries[k].lockMapIndex, c.lockMapIndexes[k]);
            EXPECT_EQ(Name(plan.entries[k]), c.names[k]);
            EXPECT_EQ(plan.entries[k].repairLastIndex, 0u);
        }
        EXPECT_DOUBLE_EQ(plan.progressStep, c.step);
    }
}

TEST_F(GroupJobPlanTest, DeleteAndUnlockClearTheLockFlagsOfTheirGroupsOnly) {
    for (BackupMode mode : {BackupMode::Delete, BackupMode::Unlock, BackupMode::Backup, BackupMode::Kml}) {
        auto clips = CardClips();
        BuildGroupJobPlan(mode, clips.data(), 9, {3}, "");
        const bool clears = mode == BackupMode::Delete || mode == BackupMode::Unlock;
        for (int i = 5; i < 9; ++i) EXPECT_EQ(ClipIsLocked(clips[static_cast<size_t>(i)]), !clears) << i;
    }
}

TEST_F(GroupJobPlanTest, SaveSkipsDamagedGroupsAndRepairKeepsOnlyThem) {
    const auto clips = CardClips();
    EXPECT_EQ(GroupsForSave(clips.data(), 9, {1, 2}, false), (std::vector<int>{1}));
    EXPECT_EQ(GroupsForSave(clips.data(), 9, {1, 2}, true), (std::vector<int>{2}));
    EXPECT_EQ(GroupsForSave(clips.data(), 9, {2}, false), (std::vector<int>{}));
    EXPECT_EQ(GroupsForSave(clips.data(), 9, {0, 3}, true), (std::vector<int>{}));
}

TEST_F(GroupJobPlanTest, DamageAndLocksComeFromTheRecordsNotFromLabels) {
    // A damaged clip inside an otherwise normal run still marks its group.
    auto clips = CardClips();
    clips[1].damaged = 1;
    EXPECT_TRUE(GroupIsDamaged(clips.data(), 9, 0));
    clips[7].lockFlags = 0x08;
    EXPECT_TRUE(GroupHasLockedClip(clips.data(), 9, 3));
}

TEST_F(GroupJobPlanTest, DeleteAsksTheLockQuestionForCheckedLockedGroups) {
    const auto clips = CardClips();
    EXPECT_TRUE(CheckedGroupsHoldLockedClip(clips.data(), 9, {0, 3}));
    EXPECT_FALSE(CheckedGroupsHoldLockedClip(clips.data(), 9, {0, 1, 2}));
    EXPECT_FALSE(CheckedGroupsHoldLockedClip(clips.data(), 9, {}));
}

TEST_F(GroupJobPlanTest, ClipReselectedAfterDelete) {
    const auto clips = CardClips();
    struct Case {
        int focus;
        std::vector<int> checked;
        int listedAfter;
        int clip;
    };
    const std::vector<Case> cases = {
        {6, {0}, 6, 3},      // group 3's second clip, after three deleted clips
        {6, {0, 1}, 5, 2},   // and one more
        {3, {3}, 5, 3},      // later groups leave it alone
        {1, {0}, 6, 0},      // its own group deleted: clamped to the first clip
        {8, {3}, 5, 4},      // the last group gone: the last listed clip
        {2, {}, 9, 2},
        {-1, {0}, 6, 0},
        {42, {0}, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        EXPECT_EQ(ClampClip(ClipToReselectAfterDelete(clips.data(), 9, c.focus, c.checked), c.listedAfter), c.clip);
    }
    EXPECT_EQ(ClampClip(5, 0), 0);
}

TEST_F(GroupJobPlanTest, ProgressOfA120SecondBackupStaysWithinTheBar) {
    auto clips = Clips({{0, 60, 0, 0}, {0, 60, 0, 0}});
    const GroupJobPlan plan = BuildGroupJobPlan(BackupMode::Backup, clips.data(), 2, {0}, "");
    double value = 0;
    for (int i = 1; i <= 130; ++i) {
        value = AdvanceProgress(value, plan.progressStep);
        const double expected = std::min(100.0, i * 100.0 / 120);
        ASSERT_NEAR(value, expected, 1e-9) << i;
        ASSERT_LE(ProgressPosition(value), 100);
    }
    EXPECT_EQ(ProgressPosition(value), 100);
    EXPECT_EQ(ProgressPosition(AdvanceProgress(100.0 / 120 * 60, plan.progressStep)), 50);
    EXPECT_EQ(AdvanceProgress(0, -1), 0);
    EXPECT_EQ(ProgressPosition(-5), 0);
    EXPECT_EQ(ProgressPosition(250), 100);
}

}  // namespace
