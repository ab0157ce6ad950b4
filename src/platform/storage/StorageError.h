#pragma once
// Why a storage operation failed, in the terms the card code maps to its
// result codes (AccessDenied becomes the access-denied codes).

namespace platform {

enum class StorageError : int {
    None = 0,
    NotFound,        // no such drive, file or device (also: the card was removed)
    AccessDenied,    // permission denied, or a write to a read-only card or image
    NotADevice,      // neither a block device nor a regular file
    BadSectorSize,   // a block device whose logical sector is not 512 bytes
    NotOpen,         // no device open, or opened for reading only
    PastEnd,         // a write that would pass the end (images never grow)
    ShortTransfer,   // the device ended before the count was transferred
    IoError,         // any other failure of the system call
    InjectedFault,   // a failure planned by a test (StorageFaults.h)
};

// A short English text for traces and developer tools.
const char* StorageErrorText(StorageError error);

}  // namespace platform
