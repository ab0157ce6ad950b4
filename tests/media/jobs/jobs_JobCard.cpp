/*
 * Runs the recorder simulator to make slot files and a card image, offers that image to this
 * process as a drive, and reads it back for the job tests. A test makes its slots first, builds a
 * card from them, takes a snapshot, runs a worker through RunJob and then checks the owner's
 * messages and the image's bytes. The worker reaches the image through the drive table while the
 * checks open the same file directly, so both see one state. The drive table is shared by the
 * process: building a card fills it, and destroying a card hands it an empty list.
 */
#include "jobs_JobCard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/engine/EngineMessages.h"
#include "platform/storage/DriveTable.h"
#include "support/ImageDiff.h"

namespace jobstest {

Slot MakeSlot(const testsupport::TempDir& dir, const std::string& name, const std::vector<std::string>& args) {
    Slot slot{dir / name, {}};
    const std::filesystem::path manifest = dir / (name + ".json");
    // Two seconds of video give 60 frames at 30 fps and 30 at 15 fps, the counts the repair tests
    // expect.
    std::vector<std::string> argv{testsupport::RecorderSim().string(), "recording", slot.file.string(), "--form",
                                  "slot", "--size", "160x120", "--seconds", "2", "--manifest", manifest.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // A failed run is recorded without stopping the caller, which then gets a slot with an empty
    // manifest.
    const testsupport::CommandResult made = testsupport::Run(argv);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    if (made.exitCode == 0) slot.manifest = testsupport::Json::Load(manifest);
    return slot;
}

JobCard::JobCard(const std::vector<Slot>& slots, const std::vector<std::string>& args) : m_path(m_dir / "card.img") {
    const std::filesystem::path manifest = m_dir / "card.json";
    // The ull suffix matters: 4 << 30 is 4294967296, which does not fit a 32-bit int.
    std::vector<std::string> argv{testsupport::RecorderSim().string(), "card", m_path.string(), "--size",
                                  std::to_string(4ull << 30), "--manifest", manifest.string()};
    for (size_t i = 0; i < slots.size(); ++i) {
        argv.push_back("--slot-file");
        // The index is the table position, so slots[1] is passed as "1=" and its file path.
        argv.push_back(std::to_string(i) + "=" + slots[i].file.string());
    }
    argv.insert(argv.end(), args.begin(), args.end());
    const testsupport::CommandResult made = testsupport::Run(argv);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    if (made.exitCode == 0) m_manifest = testsupport::Json::Load(manifest);
    platform::DriveEntry e;
    e.letter = kLetter;
    e.number = kDriveNumber;
    e.cardPath = e.volumePath = m_path.string();
    e.image = true;
    platform::UseDrives({e});
}

JobCard::~JobCard() { platform::UseDrives({}); }

uint64_t JobCard::SlotAddress(size_t tablePosition) const {
    // Matches on the record's own table_position, not on its place in the array. A miss fails the
    // test but still returns 0, which is also a valid image offset.
    for (const testsupport::Json& r : m_manifest["records"].array())
        if (size_t(r["table_position"].integer()) == tablePosition) return uint64_t(r["slot_address"].integer());
    ADD_FAILURE() << "no record at " << tablePosition;
    return 0;
}

std::filesystem::path JobCard::Snapshot(const std::string& name) const {
    const std::filesystem::path copy = m_dir / name;
    // A name may be used again, as when a test loops over job codes with one card; the later copy
    // replaces the earlier one.
    std::filesystem::remove(copy);
    const testsupport::CommandResult cp = testsupport::Run({"cp", "--sparse=always", m_path.string(), copy.string()});
    EXPECT_EQ(cp.exitCode, 0) << cp.output;
    return copy;
}

std::vector<uint64_t> JobCard::ChangedSince(const std::filesystem::path& snapshot) const {
    return testsupport::ChangedSectors(snapshot, m_path);
}

std::vector<uint8_t> JobCard::Bytes(uint64_t offset, size_t n) const {
    std::vector<uint8_t> bytes(n);
    // Returns fewer than n bytes at the end of the file and none if it cannot be opened, so
    // callers that index the result rely on a full read.
    FILE* f = std::fopen(m_path.c_str(), "rb");
    if (!f) return {};
    std::fseek(f, long(offset), SEEK_SET);
    const size_t got = std::fread(bytes.data(), 1, n, f);
    std::fclose(f);
    bytes.resize(got);
    return bytes;
}

void RecordingOwner::PostJobMessage(uint32_t message, long value) {
    // The worker reports from its own thread while RunJob polls, so both sides take the lock.
    std::lock_guard<std::mutex> lock(m_lock);
    m_messages.push_back({message, value, false});
}

void RecordingOwner::SendJobMessage(uint32_t message, long value) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_messages.push_back({message, value, true});
}

void RecordingOwner::ShowJobMessageBox(int stringId) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_boxes.push_back(stringId);
}

std::vector<int> RecordingOwner::Boxes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_boxes;
}

std::vector<Message> RecordingOwner::Messages() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_messages;
}

std::vector<uint32_t> RecordingOwner::Ids() const {
    std::vector<uint32_t> ids;
    // Messages() locks and returns a copy. Taking m_lock here as well would deadlock, since
    // std::mutex is not recursive.
    for (const Message& m : Messages()) ids.push_back(m.id);
    return ids;
}

bool RunJob(CSourceBoxCtx& worker, RecordingOwner& owner, std::vector<GroupJobEntry>& jobs, int code,
            const std::string& volumePath) {
    worker.SetDevicePath(volumePath);
    // The worker gets a pointer into the caller's vector and changes its entries, so the vector
    // must not be resized while the job runs.
    worker.SetGroupJob(jobs.data(), int(jobs.size()), code);
    if (!worker.Start()) return false;
    auto ended = [&] {
        // Looks at the whole history, so an owner that already holds an end message from an
        // earlier job would end the wait at once.
        for (uint32_t id : owner.Ids())
            if (id == WM_JOB_FINISHED || id == WM_JOB_ERROR) return true;
        return false;
    };
    // 6000 waits of 5 ms allow at least 30 seconds.
    for (int i = 0; i < 6000 && !ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ended()) << "the job did not end";
    // The body may still be posting after 8025; Stop waits for it.
    EXPECT_NE(worker.Stop(10000), -1);
    return true;
}

GroupJobEntry Job(uint32_t lockMapIndex, uint32_t firstListIndex, uint32_t count) {
    GroupJobEntry e{};
    e.lockMapIndex = lockMapIndex;
    e.firstListIndex = firstListIndex;
    e.fileCount = count;
    return e;
}

std::vector<uint8_t> LockFlags(const JobCard& card, size_t n) {
    const uint64_t table = uint64_t(card.manifest()["volume2"]["table_address"].integer());
    const std::vector<uint8_t> map = card.Bytes(table + 0x2000, 512);
    std::vector<uint8_t> flags;
    // The map has two bytes per entry with the flags in the second, so entry 3 is read from byte
    // 7. One 512-byte sector covers 256 entries; a larger n gives a shorter result.
    for (size_t i = 0; i < n && 2 * i + 1 < map.size(); ++i) flags.push_back(map[2 * i + 1]);
    return flags;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t o) {
    // The caller must supply o + 4 bytes. The top byte is cast first because 0x80 or more shifted
    // by 24 would run into the sign bit of an int.
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (uint32_t(b[o + 3]) << 24);
}

}  // namespace jobstest
