// The worker's card scan: which recordings it lists, in which order, with
// which lock-map index and flags, and how it refuses cards it cannot use.
#include <gtest/gtest.h>

#include "jobs_JobCard.h"
#include "media/engine/EngineMessages.h"
#include "platform/storage/StorageFaults.h"

using namespace jobstest;

namespace {

// Builds simulated card images and runs the worker's card scan on them, both directly through
// OpenCardAndScan and through jobs begun with Start. The card's manifest tells where the builder
// put each record, and tablePosition leads from an expected list entry to its manifest record. A
// scan without a usable list returns null, sets the error and leaves the device closed. The owner
// collects the messages a job posts, so a refused or dropped job can be told from one that ran.
struct Expected {
    size_t tablePosition;
    uint8_t lockFlags;
    uint8_t group;
};

}  // namespace

// The list is ordered by group first and by start time within the group. So a (10:00, group 1) is
// followed by c (10:02, group 1) and then b (10:01, group 2), although b started before c and
// precedes it in the table.
TEST(JobScan, ListsRecordingsInPlayListOrderWithTheirLockMapIndex) {
    testsupport::TempDir dir;
    const Slot a = MakeSlot(dir, "a", {"--start", "2024-05-17 10:00:00", "--group", "1", "--fps", "15"});
    const Slot b = MakeSlot(dir, "b", {"--start", "2024-05-17 10:01:00", "--group", "2"});
    const Slot c = MakeSlot(dir, "c", {"--start", "2024-05-17 10:02:00", "--group", "1"});
    // Position 1 holds a deleted recording: its header sector is zero.
    JobCard card({a}, {"--files", "4", "--empty-slot", "1", "--slot-file", "2=" + b.file.string(), "--slot-file",
                       "3=" + c.file.string(), "--lock", "2=0x02", "--lock", "3=0x08"});
    RecordingOwner owner;
    CSourceBoxCtx worker(nullptr, owner);
    // Starts nonzero, so the zero checked below must have been written by the scan.
    int error = 1;
    ASSERT_NE(worker.OpenCardAndScan(&error), nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(worker.TableOffset(), uint64_t(card.manifest()["volume2"]["table_address"].integer()));

    // Lock flags are looked up by table position, with the deleted record at 1 still counted: c at
    // 3 gets 0x08 and b at 2 gets 0x02. An index over the listed recordings alone would give both
    // the wrong flags.
    const std::vector<Expected> expected = {{0, 0x00, 1}, {3, 0x08, 1}, {2, 0x02, 2}};
    const std::vector<FileEntry>& list = worker.ScannedList();
    ASSERT_EQ(list.size(), expected.size());
    const auto& records = card.manifest()["records"].array();
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const testsupport::Json& record = records[expected[i].tablePosition];
        EXPECT_EQ(list[i].listIndex, record["list_index"].integer());
        EXPECT_EQ(list[i].Cluster(), uint32_t(record["first_cluster"].integer()));
        EXPECT_EQ(list[i].lockFlags, expected[i].lockFlags);
        EXPECT_EQ(list[i].GroupKey(), expected[i].group);
        EXPECT_EQ(list[i].firstByte, 'P');
        // Only a was made at 15 frames per second, so its two seconds hold 30 frames where the
        // others hold 60.
        EXPECT_EQ(list[i].frameCount, 60u - (i == 0 ? 30u : 0u));
        EXPECT_EQ(list[i].framesPerSecond, i == 0 ? 15 : 30);
        EXPECT_EQ(list[i].emptyFlag, 0);
    }
    EXPECT_EQ(list[0].startTime[3], 10);
    EXPECT_EQ(list[1].startTime[4], 2);
}

TEST(JobScan, RefusesCardsItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        int error;
    };
    // Error 0 with a null list means a readable card with nothing on it, so the return value alone
    // does not show a failure.
    const std::vector<Case> cases = {
        {{"--no-signature"}, -7},
        {{"--label", "NOTOURS"}, -7},
        {{"--no-volume2"}, -1},
        {{"--vol2-bytes-per-sector", "1024"}, -1},
        {{"--vol2-fatsz32", "0x100000"}, -1},
        {{"--empty-slot", "0"}, 0},  // a card without recordings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args{"--files", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        JobCard card({}, args);
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        int error = 1;
        EXPECT_EQ(worker.OpenCardAndScan(&error), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(worker.IsDeviceOpen());
        std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
        worker.SetGroupJob(jobs.data(), 1, AVI_EVENT_UNLOCK_BY_GROUP);
        EXPECT_FALSE(worker.Start());
        // The window waiting for the job's end learns why it never began.
        const long reported = c.error != 0 ? c.error : kJobErrorCode;
        // An empty card's 0 would not read as an error, so kJobErrorCode is posted for it; the
        // other cases post their own -7 or -1.
        EXPECT_EQ(owner.Messages(), (std::vector<Message>{{WM_JOB_ERROR, reported, false}}));
    }
}

TEST(JobScan, ReadFailureClosesTheCard) {
    testsupport::TempDir dir;
    JobCard card({MakeSlot(dir, "a", {})}, {"--files", "1"});
    // Fails the first to the fourth read in turn. The scan must make at least four reads, or the
    // last fault would never fire.
    for (int failing = 1; failing <= 4; ++failing) {
        SCOPED_TRACE(failing);
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        platform::StorageFaultPlan plan;
        plan.failRead = failing;
        platform::SetStorageFaultPlan(plan);
        int error = 0;
        EXPECT_EQ(worker.OpenCardAndScan(&error), nullptr);
        platform::ClearStorageFaults();
        EXPECT_EQ(error, -1);
        EXPECT_FALSE(worker.IsDeviceOpen());
    }
}

TEST(JobScan, NoCardSourceNoScan) {
    testsupport::TempDir dir;
    JobCard card({MakeSlot(dir, "a", {})}, {"--files", "1"});
    RecordingOwner owner;
    owner.drive = -1;
    CSourceBoxCtx worker(nullptr, owner);
    int error = 0;
    EXPECT_EQ(worker.OpenCardAndScan(&error), nullptr);
    EXPECT_EQ(error, -1);
}

TEST(JobScan, GroupKmlJobOpensNoCard) {
    testsupport::TempDir dir;
    JobCard card({MakeSlot(dir, "a", {})}, {"--files", "1"});
    RecordingOwner owner;
    CSourceBoxCtx worker(nullptr, owner);
    std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
    ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_KML_BY_GROUP));
    EXPECT_FALSE(worker.IsDeviceOpen());
}

// A finished thread counts as held until Stop takes it back, and a job set meanwhile is dropped,
// not queued. The unchanged 0x02 and the lack of messages show that the unlock never ran later.
TEST(JobScan, JobIsNotStoredWhileTheLastThreadIsHeld) {
    testsupport::TempDir dir;
    JobCard card({MakeSlot(dir, "a", {})}, {"--files", "1", "--lock", "0=0x02"});
    RecordingOwner owner;
    CSourceBoxCtx worker(nullptr, owner);
    worker.SetGroupJob(nullptr, 0, AVI_EVENT_PLAY);
    ASSERT_TRUE(worker.Start());
    std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
    worker.SetGroupJob(jobs.data(), 1, AVI_EVENT_UNLOCK_BY_GROUP);
    EXPECT_FALSE(worker.Start());
    EXPECT_NE(worker.Stop(10000), -1);
    ASSERT_TRUE(worker.Start());  // no job stored: the thread ends at once
    EXPECT_NE(worker.Stop(10000), -1);
    EXPECT_TRUE(owner.Messages().empty());
    EXPECT_EQ(LockFlags(card, 1), std::vector<uint8_t>{0x02});
}
