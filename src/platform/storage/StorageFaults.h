#pragma once
// Test seam of the raw device layer: a test plans that the k-th open, read
// or write from now fails, transfers only part of its count, or is split by
// the system into two calls (which the transfer loops must join). It also
// counts the transfers, so a test can see how many device reads a
// cached reader really made.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage/StorageError.h"

namespace platform {

struct StorageFaultPlan {
    // 1 = the next transfer, 2 = the one after it...; 0 = never.
    int failRead = 0;
    int failWrite = 0;
    int shortRead = 0;   // the transfer stops after partBytes: it fails
    int shortWrite = 0;
    int splitRead = 0;   // the first system call moves only partBytes; the rest follows
    int splitWrite = 0;
    size_t partBytes = 0;
    int failOpen = 0;    // the k-th open fails with openError
    StorageError openError = StorageError::AccessDenied;
    // With failOpen: that open counts as refused by the disk service for
    // this reason (LastDeviceRefusal).
    std::string openRefusal;
    // Files on the PC (DiskFileIO): the k-th write fails, or the k-th
    // closing flush and sync of a written file fails (a full disk).
    int failFileWrite = 0;
    int failFileFlush = 0;
    // Only transfers of the thread that set the plan count and fail; other
    // threads (a card monitor, say) are left alone.
    bool thisThreadOnly = false;
};

struct StorageTransferCounts {
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t bytesRead = 0;
    uint64_t bytesWritten = 0;
};

// Replaces the plan and restarts the counts.
void SetStorageFaultPlan(const StorageFaultPlan& plan);
// No faults; every thread counted.
void ClearStorageFaults();
// Transfers (RawDevice::ReadAt / WriteAt calls) since the plan was set.
StorageTransferCounts StorageTransfers();

namespace storage_faults {
// Used by RawDevice and, for the PC file faults, DiskFileIO only.
enum class Action { Normal, Fail, Short, Split };
// None, or the error the open must fail with.
StorageError BeforeOpen();
Action BeforeRead(size_t count);
Action BeforeWrite(size_t count);
void Transferred(bool write, size_t bytes);
size_t PartBytes();
bool FileWriteFails();
bool FileFlushFails();
}  // namespace storage_faults

}  // namespace platform
