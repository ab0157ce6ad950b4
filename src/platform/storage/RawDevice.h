#pragma once
// A whole card, as a block device or an image file of one. Reads use a
// read-only descriptor, so a write-protected card still opens and plays;
// the descriptor becomes read-write only when the first write comes (and
// only when the device was opened with writes allowed). Transfers are
// positioned (pread/pwrite), so one object never has a seek and a read
// interleaved by two threads; short counts and EINTR are looped over.
// A write never grows an image past its end. A block device the user may
// not open is asked for through the desktop's disk service (GrantedDevices.h);
// when that fails too, the open fails with AccessDenied and
// LastDeviceRefusal() says why.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage/StorageError.h"

namespace platform {

// What tells one card from another behind the same path: a swapped image
// has another inode, a swapped card another disk sequence number.
struct DeviceIdentity {
    uint64_t device = 0;    // st_dev
    uint64_t inode = 0;     // st_ino
    uint64_t rdev = 0;      // st_rdev (block devices)
    uint64_t diskSeq = 0;   // BLKGETDISKSEQ where the kernel has it, else 0
    bool operator==(const DeviceIdentity&) const = default;
};

class RawDevice {
public:
    RawDevice() = default;
    ~RawDevice();
    RawDevice(const RawDevice&) = delete;
    RawDevice& operator=(const RawDevice&) = delete;

    // Opens a block device or an image file; closes a device still open.
    bool Open(const std::string& path, bool allowWrite);
    // Opens the card of drive number n of the drive table (DriveTable.h).
    bool OpenDrive(int number, bool allowWrite);
    // Switches to a read-write descriptor now (a write does it on its own);
    // false with AccessDenied on a read-only card or image.
    bool EnableWrite();
    // Ends with fsync when anything was written.
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Exactly n bytes at the byte offset, or false.
    bool ReadAt(uint64_t offset, void* buffer, size_t n);
    bool WriteAt(uint64_t offset, const void* buffer, size_t n);
    // fsync of what was written so far.
    bool Flush();

    // Size in bytes as found at open (BLKGETSIZE64 or the file size).
    uint64_t Size() const { return m_size; }
    // The size asked again of the device now; false when that fails.
    bool QuerySize(uint64_t& size) const;
    DeviceIdentity Identity() const { return m_identity; }
    const std::string& Path() const { return m_path; }
    // Why the last operation failed; None after a success.
    StorageError LastError() const { return m_error; }
    // errno of the last failed system call (0 when none).
    int LastErrno() const { return m_errno; }

private:
    bool Fail(StorageError error, int err = 0);
    bool Transfer(bool write, uint64_t offset, void* buffer, size_t n);

    int m_fd = -1;
    bool m_writable = false;    // the descriptor is read-write
    bool m_allowWrite = false;  // opened with writes allowed
    bool m_dirty = false;
    bool m_isBlockDevice = false;
    uint64_t m_size = 0;
    DeviceIdentity m_identity;
    std::string m_path;
    StorageError m_error = StorageError::None;
    int m_errno = 0;
};

}  // namespace platform
