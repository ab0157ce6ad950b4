// Repair: a recording without an index gets one, read back through the
// card reader and the AVI reader; only its slot's sectors change.
#include <gtest/gtest.h>

#include <cstring>

#include "card/QDiskSystem.h"
#include "jobs_JobCard.h"
#include "media/avi/XHCardAVICodec.h"
#include "media/engine/EngineMessages.h"
#include "platform/storage/StorageFaults.h"

using namespace jobstest;

namespace {

// One 16-byte 'idx1' record without its flags, which CardIndex checks on their own.
struct IndexEntry {
    std::string fourcc;
    uint32_t offset, size;
    bool operator==(const IndexEntry&) const = default;
};

// GoogleTest finds this by name to print a mismatch, for example 00dc@4+1200. Nothing here calls
// it directly, hence maybe_unused.
[[maybe_unused]] void PrintTo(const IndexEntry& e, std::ostream* os) { *os << e.fourcc << "@" << e.offset << "+" << e.size; }

// The slot's 'idx1' chunk as the card holds it.
std::vector<IndexEntry> CardIndex(const JobCard& card, size_t position) {
    const uint64_t s = card.SlotAddress(position);
    // Byte 504 holds the size of the movie list and counting starts at byte 508, so the chunk
    // after the list is at 508 + size. Its 8-byte head puts the first entry at 516 + size.
    const uint32_t movieList = Le32(card.Bytes(s, 512), 504);
    const std::vector<uint8_t> head = card.Bytes(s + 508 + movieList, 8);
    EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "idx1");
    const uint32_t bytes = Le32(head, 4);
    const std::vector<uint8_t> raw = card.Bytes(s + 516 + movieList, bytes);
    std::vector<IndexEntry> entries;
    // Each record is id, flags, offset and size, four bytes each. The flags must be 0x10, the AVI
    // key frame flag, for sound entries too.
    for (size_t i = 0; i + 16 <= raw.size(); i += 16) {
        EXPECT_EQ(Le32(raw, i + 4), 0x10u);
        entries.push_back({std::string(raw.begin() + i, raw.begin() + i + 4), Le32(raw, i + 8), Le32(raw, i + 12)});
    }
    return entries;
}

// The chunks the simulator wrote, as index entries.
std::vector<IndexEntry> ManifestIndex(const Slot& slot) {
    std::vector<IndexEntry> entries;
    // Index offsets count from the 'movi' id at byte 508 of the slot, so a chunk at slot byte 512
    // is entered as 4.
    for (const testsupport::Json& c : slot.manifest["chunks"].array())
        entries.push_back({c["kind"].string(), uint32_t(c["offset"].integer() - 508), uint32_t(c["size"].integer())});
    return entries;
}

// Call this before the card is built, since the card is made from the slot file.
void PatchSlot(const Slot& slot, uint64_t offset, const std::vector<uint8_t>& bytes) {
    // "r+b" overwrites in place; a "w" mode would empty the recording.
    FILE* f = std::fopen(slot.file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, long(offset), SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct ReadBack {
    uint32_t frameCount = 0;
    uint32_t indexCount = 0;
    uint32_t framesRead = 0;
};

// The repaired recording through the card reader and the AVI reader.
ReadBack ReadThroughReader(size_t listIndex) {
    ReadBack r;
    EXPECT_EQ(disk_inst.Init(kLetter), 0);
    {
        // The inner block ends the codec's life before disk_inst is closed.
        const std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
        EXPECT_LT(listIndex, entries.size());
        XHCardAVICodec codec;
        // The name is taken as exactly eight characters, without relying on a terminator. at()
        // throws on a bad index, because the check above it does not stop the test.
        EXPECT_EQ(codec.Open(std::string(entries.at(listIndex).name, 8), true), 0);
        r.frameCount = codec.GetFrameCount();
        r.indexCount = codec.GetIndexCount();
        VideoFrame* frame = nullptr;
        while (codec.ReadNextVideo(&frame)) ++r.framesRead;
        // The loop hands the same pointer back to each read, so one release at the end covers the
        // frame still held.
        if (frame) codec.ReleaseVideo(frame);
    }
    disk_inst.Close();
    return r;
}

std::vector<Message> RepairMessages(size_t recordings) {
    // One progress message more than there are recordings, all sent and awaited, then two posted
    // messages. For one recording that makes four in all, in this order.
    std::vector<Message> m(recordings + 1, Message{WM_JOB_PROGRESS, 0, true});
    m.push_back({WM_REPAIR_DONE, 0, false});
    m.push_back({WM_JOB_FINISHED, 0, false});
    return m;
}

}  // namespace

TEST(Repair, IndexesAnUnindexedRecordingAndChangesOnlyItsSlot) {
    testsupport::TempDir dir;
    const Slot broken = MakeSlot(dir, "broken", {"--variant", "noindex"});
    const Slot good = MakeSlot(dir, "good", {});
    // The sound recording goes first, so that a repair of the wrong slot would show up in the
    // changed sectors.
    JobCard card({good, broken}, {"--files", "2"});
    const uint64_t s = card.SlotAddress(1);
    const uint32_t movieList = Le32(card.Bytes(s, 512), 504);
    const auto before = card.Snapshot("before.img");

    RecordingOwner owner;
    CSourceBoxCtx worker(nullptr, owner);
    // The lock map index is 1 while the list index is 0; the checks below expect the repair in the
    // slot at table position 1.
    std::vector<GroupJobEntry> jobs{Job(1, 0, 1)};
    ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_REPAIR_BY_GROUP));
    EXPECT_EQ(owner.Messages(), RepairMessages(1));

    EXPECT_EQ(CardIndex(card, 1), ManifestIndex(broken));
    const std::vector<uint8_t> header = card.Bytes(s, 512);
    // Byte 48 is the frame total of the AVI main header and byte 140 the length of the video
    // stream. Both must match the new index: two seconds at 30 fps.
    EXPECT_EQ(Le32(header, 48), 60u);
    EXPECT_EQ(Le32(header, 140), 60u);
    // The sound stream's length counts the 256-byte sound blocks indexed.
    uint32_t soundBytes = 0;
    for (const testsupport::Json& c : broken.manifest["chunks"].array())
        if (c["kind"].string() == "01wb") soundBytes += uint32_t(c["size"].integer());
    EXPECT_EQ(Le32(header, 408), soundBytes / 256);
    for (uint64_t sector : card.ChangedSince(before)) {
        // The position within the slot. A sector before the slot wraps round to a huge unsigned
        // value and so fails all three ranges below.
        const uint64_t at = sector * 512 - s;
        const bool header = at == 0;
        // The range starts at the sector that holds the index head and ends after 62 entries of 16
        // bytes, 992 bytes in all: 60 frames and two sound chunks.
        const bool index = at >= (movieList + 500) / 512 * 512 && at < movieList + 516 + 62 * 16;
        // The last 64 KiB before the 128 MiB mark of the slot, which the repair also writes.
        const bool sideData = at >= 0x7FF0000 && at < 0x8000000;
        EXPECT_TRUE(header || index || sideData) << "slot byte " << at;
    }
    const ReadBack r = ReadThroughReader(1);
    EXPECT_EQ(r.frameCount, 60u);
    // The index count includes the two sound chunks; the frame count does not.
    EXPECT_EQ(r.indexCount, 62u);
    EXPECT_EQ(r.framesRead, 60u);
}

TEST(Repair, StretchesShortSecondsToTheFrameRate) {
    testsupport::TempDir dir;
    // 15 real frames per second in a recording that says 30.
    const Slot slot = MakeSlot(dir, "slow", {"--variant", "noindex", "--fps", "15"});
    // Byte 132 is the low byte of the video stream's rate. Changing it makes the header claim 30
    // fps while each second holds only 15 frames.
    PatchSlot(slot, 132, {30});
    JobCard card({slot}, {"--files", "1"});
    RecordingOwner owner;
    CSourceBoxCtx worker(nullptr, owner);
    std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
    ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_REPAIR_BY_GROUP));
    EXPECT_EQ(owner.Messages(), RepairMessages(1));

    const std::vector<IndexEntry> real = ManifestIndex(slot);  // 15 frames and a sound chunk, twice
    ASSERT_EQ(real.size(), 32u);
    std::vector<IndexEntry> expected;
    for (size_t second = 0; second < 2; ++second) {
        // Each second takes 16 manifest entries, 15 frames and one sound chunk, so the second one
        // starts at entry 16.
        const size_t first = second * 16;
        // How 15 frames fill 30 places: the first is entered three times, the next 13 twice and
        // the last once, which is 3 + 26 + 1. The sound chunk is entered once, after them.
        for (int k = 0; k < 3; ++k) expected.push_back(real[first]);
        for (size_t f = 1; f < 14; ++f) expected.insert(expected.end(), 2, real[first + f]);
        expected.push_back(real[first + 14]);
        expected.push_back(real[first + 15]);
    }
    EXPECT_EQ(CardIndex(card, 0), expected);
    const ReadBack r = ReadThroughReader(0);
    // Repeated entries point at the same chunk, yet the reader counts and delivers each one as a
    // frame, so 30 stored frames play as 60.
    EXPECT_EQ(r.frameCount, 60u);
    EXPECT_EQ(r.framesRead, 60u);
}

TEST(Repair, SlowRecordingsAndIndexedOnesAreIndexedAsFound) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        uint32_t frames;  // video entries of the new index
    };
    // The 15 fps case differs from the stretching test only in its header, which here agrees with
    // the frames, so 2 x 15 = 30 entries are expected and none is repeated. A recording that has
    // an index already must come out with the same one.
    const std::vector<Case> cases = {
        {"15 fps", {"--variant", "noindex", "--fps", "15"}, 30},
        {"already indexed", {}, 60},
        // The frame cut off by the power loss keeps its chunk header: it is
        // indexed as found, after the frames that follow the last sound chunk.
        {"frames after the last sound chunk", {"--variant", "truncated"}, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const Slot slot = MakeSlot(dir, "r", c.args);
        JobCard card({slot}, {"--files", "1"});
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_REPAIR_BY_GROUP));
        EXPECT_EQ(owner.Messages(), RepairMessages(1));
        const std::vector<IndexEntry> expected = ManifestIndex(slot);
        std::vector<IndexEntry> index = CardIndex(card, 0);
        // The index may be longer than the manifest, because the cut-off frame is indexed too. The
        // manifest's chunks must still come first and in order, so only that part is compared
        // below.
        ASSERT_GE(index.size(), expected.size());
        uint32_t frames = 0;
        // The comparison adds 1 for each video entry; sound entries add nothing.
        for (const IndexEntry& e : index) frames += e.fourcc == "00dc";
        EXPECT_EQ(frames, c.frames);
        index.resize(expected.size());
        EXPECT_EQ(index, expected);
        const ReadBack r = ReadThroughReader(0);
        EXPECT_EQ(r.frameCount, c.frames);
        EXPECT_EQ(r.framesRead, c.frames);
    }
}

TEST(Repair, SoundLengthCountsTheSoundBlocksIndexed) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"30 fps, 16160 Hz", {"--variant", "noindex"}},
        {"30 fps, 8080 Hz", {"--variant", "noindex", "--rate", "8080"}},
        {"15 fps, 16160 Hz", {"--variant", "noindex", "--fps", "15"}},
        {"frames after the last sound chunk", {"--variant", "truncated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const Slot slot = MakeSlot(dir, "r", c.args);
        uint32_t soundBytes = 0;
        // Sums the sound bytes from the simulator's manifest, so the expected length does not
        // depend on the index that the repair writes.
        for (const testsupport::Json& chunk : slot.manifest["chunks"].array())
            if (chunk["kind"].string() == "01wb") soundBytes += uint32_t(chunk["size"].integer());
        JobCard card({slot}, {"--files", "1"});
        const uint64_t s = card.SlotAddress(0);
        // The block size is a 16-bit little-endian field of the sound format, read before the
        // repair. 256 is stored as 00 01.
        const uint32_t blockAlign = card.Bytes(s + 452, 1)[0] | (card.Bytes(s + 453, 1)[0] << 8);
        ASSERT_EQ(blockAlign, 256u);
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_REPAIR_BY_GROUP));
        EXPECT_EQ(owner.Messages(), RepairMessages(1));
        // The length is in blocks, not bytes or chunks: 512 sound bytes would count as 2.
        EXPECT_EQ(Le32(card.Bytes(s, 512), 408), soundBytes / blockAlign);
    }
}

TEST(Repair, FailuresAreReportedAndHostileHeadersRefused) {
    testsupport::TempDir dir;
    const Slot slot = MakeSlot(dir, "broken", {"--variant", "noindex"});
    struct Case {
        const char* what;
        int failWrite;
        bool hostile;
    };
    // The numbers follow the order of the repair's writes: side data, index, index head, then the
    // slot header. The last case fails no write and damages the header instead.
    for (const Case& c : {Case{"side data wipe", 1, false}, Case{"index", 2, false}, Case{"index header", 3, false},
                          Case{"header", 4, false}, Case{"movie list size", 0, true}}) {
        SCOPED_TRACE(c.what);
        JobCard card({slot}, {"--files", "1"});
        const uint64_t s = card.SlotAddress(0);
        if (c.hostile) {
            std::vector<uint8_t> header = card.Bytes(s, 512);
            // A size 12 above a multiple of 512 has 0x0C as its low byte. With 0x00 there the
            // remainder is 0 or 256, so the repair must refuse it whatever the other bytes are.
            header[504] = 0x00;  // not 12 more than a multiple of 512
            FILE* f = std::fopen(card.path().c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            // The card is already built, so the byte is changed in the image and not in the slot
            // file.
            std::fseek(f, long(s + 504), SEEK_SET);
            std::fwrite(&header[504], 1, 1, f);
            std::fclose(f);
        }
        // Taken after the header was altered, so the test's own edit does not count as a change.
        const auto before = card.Snapshot("before.img");
        const std::vector<uint8_t> headerBefore = card.Bytes(s, 512);
        RecordingOwner owner;
        CSourceBoxCtx worker(nullptr, owner);
        int error = 0;
        // Scanning before the plan is set keeps the write numbers tied to the repair alone.
        ASSERT_NE(worker.OpenCardAndScan(&error), nullptr);
        platform::StorageFaultPlan plan;
        plan.failWrite = c.failWrite;
        platform::SetStorageFaultPlan(plan);
        std::vector<GroupJobEntry> jobs{Job(0, 0, 1)};
        ASSERT_TRUE(RunJob(worker, owner, jobs, AVI_EVENT_REPAIR_BY_GROUP));
        platform::ClearStorageFaults();
        // The first progress message goes out before any write, so even a refused header gets one.
        // No repair-done message may come before the error.
        EXPECT_EQ(owner.Messages(),
                  (std::vector<Message>{{WM_JOB_PROGRESS, 0, true}, {WM_JOB_ERROR, kJobErrorCode, false}}));
        EXPECT_EQ(card.Bytes(s, 512), headerBefore);  // the counts are patched last
        // Only a refusal or a failure of the very first write must leave the card untouched. Later
        // failures come after the side data was wiped, so changed sectors are expected there.
        if (c.hostile || c.failWrite == 1) {
            EXPECT_TRUE(card.ChangedSince(before).empty());
        }
    }
}
