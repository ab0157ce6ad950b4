/*
 * Reads and writes a card or its image at byte offsets through one descriptor. Open starts
 * read-only, checks what kind of file it got and records identity and size; the first WriteAt goes
 * through EnableWrite, which trades the descriptor for a read-write one on the same node. Both
 * directions share Transfer, which loops until all bytes have moved. Written data marks the object
 * dirty until Flush or Close syncs it. Failures leave their cause in m_error and m_errno, and
 * storage_faults can stage them for opens and transfers.
 */
#include "platform/storage/RawDevice.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Trace.h"
#include "platform/storage/DriveTable.h"
#include "platform/storage/GrantedDevices.h"
#include "platform/storage/StorageFaults.h"

XH_TRACE_ROUTINE(StorageTrace, "storage")

namespace platform {
namespace {

// A reader without a card (ENOMEDIUM) counts as not found. EROFS counts as denied, which is how a
// write-protected card shows up when EnableWrite opens it.
StorageError ErrorOfErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ENOTDIR: return StorageError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS: return StorageError::AccessDenied;
        default: return StorageError::IoError;
    }
}

// A card device the user may not open is asked for through the desktop's
// disk service, which may prompt the user; image files never are.
int OpenCard(const std::string& path, bool readWrite) {
    int fd = ::open(path.c_str(), (readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    // Saved because the stat in IsBlockDevicePath may overwrite errno. When the service refuses
    // too, the first error is put back, so callers still see AccessDenied.
    const int err = errno;
    if (fd >= 0 || (err != EACCES && err != EPERM) || !IsBlockDevicePath(path)) {
        errno = err;
        return fd;
    }
    std::string refusal;  // traced, and kept for LastDeviceRefusal()
    fd = OpenGrantedDevice(path, readWrite, refusal);
    if (fd < 0) errno = err;
    return fd;
}

uint64_t DiskSequence(int fd) {
#ifdef BLKGETDISKSEQ
    uint64_t seq = 0;
    if (ioctl(fd, BLKGETDISKSEQ, &seq) == 0) return seq;
#else
    (void)fd;
#endif
    return 0;
}

}  // namespace

RawDevice::~RawDevice() { Close(); }

bool RawDevice::Fail(StorageError error, int err) {
    m_error = error;
    m_errno = err;
    return false;
}

bool RawDevice::Open(const std::string& path, bool allowWrite) {
    // Closing before any check means that a failed Open leaves the object closed, not on the old
    // card.
    Close();
    if (StorageError planned = storage_faults::BeforeOpen(); planned != StorageError::None) return Fail(planned);
    int fd = OpenCard(path, false);
    if (fd < 0) {
        int err = errno;
        StorageTrace("RawDevice::Open - %s: %s\n", path.c_str(), StorageErrorText(ErrorOfErrno(err)));
        return Fail(ErrorOfErrno(err), err);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(ErrorOfErrno(err), err);
    }
    bool block = S_ISBLK(st.st_mode);
    if (!block && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(StorageError::NotADevice);
    }
    if (block) {
        int sectorSize = 0;
        // Offsets and sizes elsewhere are plain bytes, but a block device with another logical
        // sector size, such as 4096, is turned away here. Image files skip this test.
        if (ioctl(fd, BLKSSZGET, &sectorSize) != 0 || sectorSize != 512) {
            StorageTrace("RawDevice::Open - %s: sector size %d\n", path.c_str(), sectorSize);
            ::close(fd);
            return Fail(StorageError::BadSectorSize);
        }
    }
    m_fd = fd;
    m_path = path;
    m_isBlockDevice = block;
    m_allowWrite = allowWrite;
    m_writable = false;
    m_dirty = false;
    m_identity = DeviceIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                                static_cast<uint64_t>(st.st_rdev), block ? DiskSequence(fd) : 0};
    // QuerySize reads m_fd and m_isBlockDevice, so they must be set by now. On failure errno is
    // saved before Close, whose system calls may change it.
    if (!QuerySize(m_size)) {
        int err = errno;
        Close();
        return Fail(ErrorOfErrno(err), err);
    }
    m_error = StorageError::None;
    m_errno = 0;
    return true;
}

bool RawDevice::OpenDrive(int number, bool allowWrite) {
    DriveEntry entry;
    if (!FindDriveByNumber(number, entry)) {
        // An unknown number also closes the device that was open, as a failed Open does.
        Close();
        return Fail(StorageError::NotFound);
    }
    return Open(entry.cardPath, allowWrite);
}

bool RawDevice::QuerySize(uint64_t& size) const {
    if (m_fd < 0) return false;
    if (m_isBlockDevice) return ioctl(m_fd, BLKGETSIZE64, &size) == 0;
    struct stat st {};
    if (fstat(m_fd, &st) != 0) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool RawDevice::EnableWrite() {
    // A device opened without writes allowed reports NotOpen here too, though it can still be
    // read.
    if (m_fd < 0 || !m_allowWrite) return Fail(StorageError::NotOpen);
    if (m_writable) return true;
    // The read-only descriptor stays in m_fd until the new one has passed the check below, so a
    // failed attempt leaves the card readable.
    int fd = OpenCard(m_path, true);
    if (fd < 0) {
        int err = errno;
        StorageTrace("RawDevice::EnableWrite - %s: %s\n", m_path.c_str(), StorageErrorText(ErrorOfErrno(err)));
        return Fail(ErrorOfErrno(err), err);
    }
    // The path must still name the card that was opened.
    struct stat st {};
    if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_ino) != m_identity.inode ||
        static_cast<uint64_t>(st.st_rdev) != m_identity.rdev) {
        ::close(fd);
        return Fail(StorageError::NotFound);
    }
    ::close(m_fd);
    m_fd = fd;
    m_writable = true;
    return true;
}

void RawDevice::Close() {
    if (m_fd < 0) return;
    // Close returns nothing, so a caller who must know whether the sync worked calls Flush first.
    if (m_dirty) Flush();
    ::close(m_fd);
    m_fd = -1;
    m_writable = false;
    m_dirty = false;
}

bool RawDevice::Flush() {
    if (m_fd < 0) return Fail(StorageError::NotOpen);
    // A failed sync leaves m_dirty set, so a later Flush or Close tries again.
    if (m_dirty && fsync(m_fd) != 0) return Fail(ErrorOfErrno(errno), errno);
    m_dirty = false;
    return true;
}

bool RawDevice::ReadAt(uint64_t offset, void* buffer, size_t n) {
    if (m_fd < 0) return Fail(StorageError::NotOpen);
    return Transfer(false, offset, buffer, n);
}

bool RawDevice::WriteAt(uint64_t offset, const void* buffer, size_t n) {
    if (m_fd < 0) return Fail(StorageError::NotOpen);
    if (!m_writable && !EnableWrite()) return false;
    uint64_t size = 0;
    if (!QuerySize(size)) return Fail(ErrorOfErrno(errno), errno);
    // Subtracting avoids the overflow that offset + n could have. With size 1000, offset 900 and n
    // 200, 200 > 100 fails before any byte is written. Reads have no such test and end in
    // ShortTransfer instead.
    if (offset > size || n > size - offset) return Fail(StorageError::PastEnd);
    return Transfer(true, offset, const_cast<void*>(buffer), n);
}

bool RawDevice::Transfer(bool write, uint64_t offset, void* buffer, size_t n) {
    using storage_faults::Action;
    Action action = write ? storage_faults::BeforeWrite(n) : storage_faults::BeforeRead(n);
    if (action == Action::Fail) return Fail(StorageError::InjectedFault);
    size_t limit = n;  // bytes this transfer may move at all
    size_t firstCall = n;
    // With n 1024 and PartBytes 512, Short moves 512 bytes and then fails with ShortTransfer,
    // while Split moves 512 and then the other 512 and succeeds.
    if (action == Action::Short) limit = std::min(n, storage_faults::PartBytes());
    if (action == Action::Split) firstCall = std::min(n, storage_faults::PartBytes());

    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < n) {
        if (done >= limit) {
            storage_faults::Transferred(write, done);
            return Fail(StorageError::ShortTransfer);
        }
        size_t want = std::min(n - done, limit - done);
        if (done == 0 && firstCall < want) want = firstCall;
        ssize_t got = write ? ::pwrite(m_fd, bytes + done, want, static_cast<off_t>(offset + done))
                            : ::pread(m_fd, bytes + done, want, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            storage_faults::Transferred(write, done);
            return Fail(ErrorOfErrno(err), err);
        }
        // No progress means the end of the device or image; going on would loop forever.
        if (got == 0) {
            storage_faults::Transferred(write, done);
            return Fail(StorageError::ShortTransfer);
        }
        done += static_cast<size_t>(got);
    }
    if (write) m_dirty = true;
    storage_faults::Transferred(write, done);
    m_error = StorageError::None;
    m_errno = 0;
    return true;
}

}  // namespace platform
