// Unlock and delete: the lock map and the recordings' header sectors are
// the only sectors that change, and every failed write is reported.
#include <gtest/gtest.h>

#include "card/QDiskSystem.h"
#include "jobs_JobCard.h"
#include "media/engine/EngineMessages.h"
#include "platform/storage/StorageFaults.h"

using namespace jobstest;

namespace {

// Six recordings (the simulator's plain slots, all with the same start):
// group one at 0 to 2 with the first locked, group two at 3 to 5 whose first
// is not locked.
const std::vector<std::string> kSixRecordings = {"--files", "6", "--lock", "0=0x02", "--lock", "1=0x08",
                                                 "--lock", "3=0x01", "--lock", "4=0x08"};

// Each test gets a newly built card with the same six recordings and an empty owner, so a test may
// change the card freely.
class LockJobs : public testing::Test {
protected:
    uint64_t LockMapSector() const {
        // Snapshots are compared by 512-byte sector, so addresses are turned into sector numbers
        // here and in HeaderSector.
        return (uint64_t(m_card.manifest()["volume2"]["table_address"].integer()) + 0x2000) / 512;
    }
    uint64_t HeaderSector(size_t position) const { return m_card.SlotAddress(position) / 512; }
    std::string Mdir() const {
        // Without mdir both listings are empty and the comparison before and after a job passes
        // without checking anything.
        if (!testsupport::HaveProgram("mdir")) return "";
        // The number after @@ is the byte offset of the file system in the image, 128 MiB.
        testsupport::CommandResult r = testsupport::Run({"mdir", "-i", m_card.path().string() + "@@134217728", "::"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }
    // What the card reader lists as locked, in list order.
    std::vector<bool> ReaderLocks() {
        std::vector<bool> locked;
        // disk_inst is shared, so each Init is paired with a Close before the image is used again.
        EXPECT_EQ(disk_inst.Init(kLetter), 0);
        for (const DirFileEntry& e : disk_inst.GetFileEntries()) locked.push_back(e.IsLocked());
        disk_inst.Close();
        return locked;
    }

    JobCard m_card{{}, kSixRecordings};
    RecordingOwner m_owner;
};

}  // namespace

TEST_F(LockJobs, UnlockClearsGroupsWhoseFirstRecordingIsLocked) {
    const std::string mdirBefore = Mdir();
    const auto before = m_card.Snapshot("before.img");
    CSourceBoxCtx worker(nullptr, m_owner);
    // The flags start as 02 08 00 for group one and 01 08 00 for group two. Only 0x02 on a first
    // recording counts as locked here, so the first job clears three entries and the second clears
    // none, not even the 0x08 of entry 4.
    std::vector<GroupJobEntry> jobs{Job(0, 0, 3), Job(3, 3, 3)};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_UNLOCK_BY_GROUP));
    EXPECT_EQ(m_owner.Messages(), (std::vector<Message>{{WM_JOB_FINISHED, 0, false}}));
    EXPECT_EQ(LockFlags(m_card, 6), (std::vector<uint8_t>{0, 0, 0, 0x01, 0x08, 0}));
    // All six flags lie in one sector of the map, so one changed sector is the whole effect.
    EXPECT_EQ(m_card.ChangedSince(before), std::vector<uint64_t>{LockMapSector()});
    // The reader takes 0x08 at entry 4 as locked but not 0x01 at entry 3, although both flags are
    // still on the card.
    EXPECT_EQ(ReaderLocks(), (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(Mdir(), mdirBefore);
}

TEST_F(LockJobs, DeleteOfTheSecondGroupZeroesOnlyItsHeaderSectors) {
    const std::string mdirBefore = Mdir();
    const auto before = m_card.Snapshot("before.img");
    CSourceBoxCtx worker(nullptr, m_owner);
    std::vector<GroupJobEntry> jobs{Job(3, 3, 3)};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_DELETE_BY_GROUP));
    // One progress message for each of the three recordings, then the end.
    EXPECT_EQ(m_owner.Ids(), (std::vector<uint32_t>{WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_FINISHED}));
    // Group two's first recording was not locked: its flags stay.
    EXPECT_EQ(LockFlags(m_card, 6), (std::vector<uint8_t>{0x02, 0x08, 0, 0x01, 0x08, 0}));
    // The lock map sector is missing on purpose: a group whose first recording is not locked
    // causes no change there.
    EXPECT_EQ(m_card.ChangedSince(before), (std::vector<uint64_t>{HeaderSector(3), HeaderSector(4), HeaderSector(5)}));
    for (size_t p = 3; p < 6; ++p) EXPECT_EQ(m_card.Bytes(m_card.SlotAddress(p), 512), std::vector<uint8_t>(512, 0));
    EXPECT_EQ(Mdir(), mdirBefore);  // the table stays: only the recordings are gone

    RecordingOwner owner;
    // A new worker has no list from the delete job, so what it finds comes from the card. The
    // three recordings of group one must remain, numbered 0 to 2 without gaps.
    CSourceBoxCtx rescan(nullptr, owner);
    int error = 0;
    ASSERT_NE(rescan.OpenCardAndScan(&error), nullptr);
    ASSERT_EQ(rescan.ScannedList().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rescan.ScannedList()[i].listIndex, i);
}

TEST_F(LockJobs, DeleteOfTwoGroupsReportsEachRecording) {
    const auto before = m_card.Snapshot("before.img");
    CSourceBoxCtx worker(nullptr, m_owner);
    std::vector<GroupJobEntry> jobs{Job(0, 0, 3), Job(3, 3, 3)};
    ASSERT_TRUE(RunJob(worker, m_owner, jobs, AVI_EVENT_DELETE_BY_GROUP));
    // Progress runs on across groups: six messages for two groups of three, and a single end
    // message after the last.
    std::vector<uint32_t> ids(6, WM_JOB_PROGRESS);
    ids.push_back(WM_JOB_FINISHED);
    EXPECT_EQ(m_owner.Ids(), ids);
    // The vectors are compared in order, so this also expects the lock map to lie below the slot
    // headers on the card.
    std::vector<uint64_t> changed{LockMapSector()};
    for (size_t p = 0; p < 6; ++p) changed.push_back(HeaderSector(p));
    EXPECT_EQ(m_card.ChangedSince(before), changed);
    // The job entries are counted down in place.
    EXPECT_EQ(jobs[1].firstListIndex, 0u);
    EXPECT_EQ(jobs[1].fileCount, 0u);
}

TEST_F(LockJobs, FailedWritesAreReportedAndGoNoFurther) {
    struct Case {
        const char* what;
        int code;
        platform::StorageFaultPlan plan;
        std::vector<uint32_t> messages;
        bool lockMapChanged;
        size_t headersZeroed;
    };
    auto writeFails = [](int k) {
        // Writes are counted from 1. With the first recording locked, a delete writes the lock map
        // as number 1 and the three headers as numbers 2 to 4.
        platform::StorageFaultPlan p;
        p.failWrite = k;
        return p;
    };
    platform::StorageFaultPlan shortHeader;
    shortHeader.shortWrite = 2;
    // 100 bytes is less than a sector, so this fault can leave a header partly overwritten.
    shortHeader.partBytes = 100;
    // Nothing is rolled back: once write 1 has succeeded the lock map stays changed, whatever
    // fails later. Both plans that hit write 2 stop at the first header, with no progress and none
    // zeroed. A failure at write 4 comes after two finished headers, hence two progress messages
    // before the error.
    const std::vector<Case> cases = {
        {"unlock, lock map", AVI_EVENT_UNLOCK_BY_GROUP, writeFails(1), {WM_JOB_ERROR}, false, 0},
        {"delete, lock map", AVI_EVENT_DELETE_BY_GROUP, writeFails(1), {WM_JOB_ERROR}, false, 0},
        {"delete, first header", AVI_EVENT_DELETE_BY_GROUP, writeFails(2), {WM_JOB_ERROR}, true, 0},
        {"delete, second header", AVI_EVENT_DELETE_BY_GROUP, shortHeader, {WM_JOB_ERROR}, true, 0},
        {"delete, third header", AVI_EVENT_DELETE_BY_GROUP, writeFails(4), {WM_JOB_PROGRESS, WM_JOB_PROGRESS, WM_JOB_ERROR}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an unchanged card. Building it also puts this card in the drive table in
        // place of the fixture's.
        JobCard card({}, kSixRecordings);
        const auto before = card.Snapshot("before.img");
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        int error = 0;
        ASSERT_NE(worker.OpenCardAndScan(&error), nullptr);  // the plan counts the job's own transfers
        platform::SetStorageFaultPlan(c.plan);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 3)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, c.code));
        // The plan is set for the process, so it is cleared before the checks and before the next
        // case builds its card.
        platform::ClearStorageFaults();
        std::vector<uint32_t> ids = owner.Ids();
        EXPECT_EQ(ids, c.messages);
        EXPECT_EQ(owner.Messages().back().value, kJobErrorCode);
        std::vector<uint64_t> changed;
        const uint64_t table = uint64_t(card.manifest()["volume2"]["table_address"].integer());
        if (c.lockMapChanged) changed.push_back((table + 0x2000) / 512);
        for (size_t p = 0; p < c.headersZeroed; ++p) changed.push_back(card.SlotAddress(p) / 512);
        // A short write may leave its first bytes; it still counts as failed.
        std::vector<uint64_t> found = card.ChangedSince(before);
        // A partly written header shows up as one extra sector. It is the last one found because
        // headers lie above the lock map, so dropping the last entry leaves the expected list.
        if (c.plan.shortWrite && found.size() == changed.size() + 1) found.pop_back();
        EXPECT_EQ(found, changed);
    }
}

TEST_F(LockJobs, VolumeThatCannotBeDismountedFailsBeforeAnyWrite) {
    for (int code : {AVI_EVENT_UNLOCK_BY_GROUP, AVI_EVENT_DELETE_BY_GROUP}) {
        SCOPED_TRACE(code);
        const auto before = m_card.Snapshot("before.img");
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 3)};
        // The card is offered as E, so no drive answers to Q. Both codes can share one card
        // because neither is allowed to change it.
        ASSERT_TRUE(RunJob(worker, owner, jobs, code, "\\\\.\\Q:"));
        // The list is compared whole: the error must come without any progress message before it.
        EXPECT_EQ(owner.Messages(), (std::vector<Message>{{WM_JOB_ERROR, kJobErrorCode, false}}));
        EXPECT_TRUE(m_card.ChangedSince(before).empty());
    }
}
