// The writing jobs stay inside the slot the table gives each recording: a
// record too short for what the job writes is refused before any write.
#include <gtest/gtest.h>

#include <cstdio>

#include "jobs_JobCard.h"
#include "media/engine/EngineMessages.h"

using namespace jobstest;

namespace {

// The size field of a table record, as another tool (or a damaged card) may have left it.
void SetRecordSize(const JobCard& card, size_t position, uint32_t size) {
    const uint64_t table = uint64_t(card.manifest()["volume2"]["table_address"].integer());
    FILE* f = std::fopen(card.path().c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, long(table + 32 * position + 28), SEEK_SET);
    const uint8_t bytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
}

}  // namespace

TEST(SlotBounds, RecordsTooShortForTheJobAreRefusedBeforeAnyWrite) {
    struct Case {
        const char* what;
        int code;
        uint32_t recordSize;
        std::vector<Message> messages;
    };
    const std::vector<Case> cases = {
        // Repair writes up to the slot layout's end (the side-data blocks).
        {"repair, 1 MiB record", AVI_EVENT_REPAIR_BY_GROUP, 0x100000,
         {{WM_JOB_PROGRESS, 0, true}, {WM_JOB_ERROR, kJobErrorCode, false}}},
        {"repair, one byte short", AVI_EVENT_REPAIR_BY_GROUP, 0x7FFFFFF,
         {{WM_JOB_PROGRESS, 0, true}, {WM_JOB_ERROR, kJobErrorCode, false}}},
        // Delete writes the header sector; the lock map stays as it was too.
        {"delete, record smaller than a sector", AVI_EVENT_DELETE_BY_GROUP, 256,
         {{WM_JOB_ERROR, kJobErrorCode, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const Slot slot = MakeSlot(dir, "broken", {"--variant", "noindex"});
        JobCard card({slot, slot}, {"--files", "2", "--lock", "0=0x02"});
        SetRecordSize(card, 0, c.recordSize);
        const auto before = card.Snapshot("before.img");
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, c.code));
        EXPECT_EQ(owner.Messages(), c.messages);
        EXPECT_TRUE(card.ChangedSince(before).empty());
    }
}
