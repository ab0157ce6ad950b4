/*
 * Holds one process-wide fault plan and its counters behind a single mutex. Setting a plan
 * restarts the counts; after that each question about an open, transfer or file operation advances
 * its own counter, and the number reached picks the answer. The answer is only advice: the code
 * that asked has to fail, shorten or split the operation itself.
 */
#include "platform/storage/StorageFaults.h"

#include <mutex>
#include <thread>

#include "platform/storage/GrantedDevices.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    StorageFaultPlan plan;
    std::thread::id owner;
    int opens = 0;
    int reads = 0;
    int writes = 0;
    int fileWrites = 0;
    int fileFlushes = 0;
    StorageTransferCounts counts;
};

State& Faults() {
    static State state;
    return state;
}

bool InScope(const State& s) { return !s.plan.thisThreadOnly || s.owner == std::this_thread::get_id(); }

// Counters are advanced before the comparison and so start at 1, which is why a planned 0 matches
// no call. If one number is planned for several faults, Fail wins over Short and Short over Split.
storage_faults::Action Decide(int number, int fail, int shortAt, int split) {
    if (number == fail) return storage_faults::Action::Fail;
    if (number == shortAt) return storage_faults::Action::Short;
    if (number == split) return storage_faults::Action::Split;
    return storage_faults::Action::Normal;
}

}  // namespace

void SetStorageFaultPlan(const StorageFaultPlan& plan) {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.plan = plan;
    // With thisThreadOnly the plan must be set on the thread that does the transfers, because the
    // calling thread becomes the owner.
    s.owner = std::this_thread::get_id();
    s.opens = s.reads = s.writes = s.fileWrites = s.fileFlushes = 0;
    s.counts = {};
}

void ClearStorageFaults() { SetStorageFaultPlan({}); }

StorageTransferCounts StorageTransfers() {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.counts;
}

namespace storage_faults {

StorageError BeforeOpen() {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!InScope(s)) return StorageError::None;
    if (++s.opens != s.plan.failOpen) return StorageError::None;
    // Runs with the mutex held, so NoteDeviceRefusal must not call back into these functions.
    if (!s.plan.openRefusal.empty()) NoteDeviceRefusal(s.plan.openRefusal);
    return s.plan.openError;
}

Action BeforeRead(size_t) {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!InScope(s)) return Action::Normal;
    ++s.counts.reads;
    return Decide(++s.reads, s.plan.failRead, s.plan.shortRead, s.plan.splitRead);
}

Action BeforeWrite(size_t) {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!InScope(s)) return Action::Normal;
    ++s.counts.writes;
    return Decide(++s.writes, s.plan.failWrite, s.plan.shortWrite, s.plan.splitWrite);
}

void Transferred(bool write, size_t bytes) {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!InScope(s)) return;
    (write ? s.counts.bytesWritten : s.counts.bytesRead) += bytes;
}

size_t PartBytes() {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.plan.partBytes;
}

bool FileWriteFails() {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The && keeps threads out of scope from advancing the counter. With failFileWrite = 3 the
    // third write fails and the fourth succeeds again.
    return InScope(s) && ++s.fileWrites == s.plan.failFileWrite;
}

bool FileFlushFails() {
    State& s = Faults();
    std::lock_guard<std::mutex> lock(s.mutex);
    return InScope(s) && ++s.fileFlushes == s.plan.failFileFlush;
}

}  // namespace storage_faults
}  // namespace platform
