/*
 * Serves reads at byte positions from a device that is addressed in whole sectors. Open asks the
 * card reader for a recording; the reader opens the device and sets the range, and Read then turns
 * a position into a card address and picks the cache, a direct transfer or a temporary buffer. One
 * lock, m_use, covers the device, the position and the cache. Methods take it again while they
 * hold it, so it must admit its owner more than once. Where the reader's lock is needed too, that
 * one is taken first.
 */
#include "card/QDiskFileIO.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(QDiskFileTrace, "card")

namespace {
constexpr uint64_t kNoSector = ~uint64_t{0};
}

// The class name is spelled out because a virtual call would not reach a derived Close from a
// destructor anyway; this is the version that runs.
QDiskFileIO::~QDiskFileIO() { QDiskFileIO::Close(); }

bool QDiskFileIO::OpenDevice(int driveNumber, unsigned access) {
    platform::CriticalSectionLock lock(m_use);
    m_cachedSector = kNoSector;
    if (m_hDevice.Open(driveNumber, access)) return true;
    QDiskFileTrace("QDiskFileIO::OpenDevice - CreateFile GetLastError= %x\n",
                   static_cast<unsigned>(m_hDevice.LastError()));
    return false;
}

bool QDiskFileIO::ReadDevice(void* buffer, size_t count) {
    platform::CriticalSectionLock lock(m_use);
    if (!m_hDevice.IsOpen()) return false;
    if (m_hDevice.Read(buffer, count)) return true;
    QDiskFileTrace("QDiskFileIO::ReadDevice - ReadFile GetLastError= %x\n",
                   static_cast<unsigned>(m_hDevice.LastError()));
    return false;
}

bool QDiskFileIO::WriteDevice(const void* buffer, size_t count) {
    platform::CriticalSectionLock lock(m_use);
    if (!m_hDevice.IsOpen()) {
        QDiskFileTrace("QDiskFileIO::WriteDevice - m_hDevice == INVALID_HANDLE_VALUE\n");
        return false;
    }
    if (m_hDevice.Write(buffer, count)) return true;
    QDiskFileTrace("QDiskFileIO::WriteDevice - WriteDevice GetLastError= %x\n",
                   static_cast<unsigned>(m_hDevice.LastError()));
    return false;
}

bool QDiskFileIO::SetDevicePointer64(uint64_t address, int, uint64_t* newPosition) {
    platform::CriticalSectionLock lock(m_use);
    // With 512-byte sectors, address 1000 leaves a remainder of 488 and becomes 512.
    if (uint64_t r = address % kCardSectorSize; r != 0) {
        address -= r;
        QDiskFileTrace("QDiskFileIO::WriteDevice - repair address = %llx\n", static_cast<unsigned long long>(address));
    }
    if (!m_hDevice.IsOpen()) {
        QDiskFileTrace("QDiskFileIO::WriteDevice - address = %llx error=%x\n", static_cast<unsigned long long>(address),
                       static_cast<unsigned>(platform::StorageError::NotOpen));
        return false;
    }
    m_hDevice.SetPosition(address);
    if (newPosition) *newPosition = address;
    return true;
}

void QDiskFileIO::CloseDevice() {
    platform::CriticalSectionLock lock(m_use);
    m_hDevice.Close();
    m_cachedSector = kNoSector;
}

// Leaves the reader's list alone, unlike Close: the reader calls this while walking that list, and
// ForgetFile would erase from it during the walk.
void QDiskFileIO::RevokeDevice() { CloseDevice(); }

platform::StorageError QDiskFileIO::LastDeviceError() const {
    platform::CriticalSectionLock lock(m_use);
    return m_hDevice.LastError();
}

platform::DeviceIdentity QDiskFileIO::DeviceIdentity() const {
    platform::CriticalSectionLock lock(m_use);
    return m_hDevice.Identity();
}

bool QDiskFileIO::GetDeviceSize(uint64_t& bytes) const {
    platform::CriticalSectionLock lock(m_use);
    return m_hDevice.QuerySize(bytes);
}

bool QDiskFileIO::IsOpen() const {
    platform::CriticalSectionLock lock(m_use);
    return m_hDevice.IsOpen();
}

void QDiskFileIO::SetRange(uint64_t base, uint32_t size) {
    platform::CriticalSectionLock lock(m_use);
    m_base = base;
    m_size = size;
    m_position = 0;
    // The cache is tagged with a card address, not a file position. Dropping it makes the first
    // read in the new range go to the device.
    m_cachedSector = kNoSector;
}

bool QDiskFileIO::Open(const std::string& name, const std::string& mode) {
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w')) return false;
    // Opened again on another recording, the file keeps its device.
    if (g_pDiskInst->OpenFileEntry(name, this, mode[0]) == 0) return true;
    // A failed open also gives up the device of the recording that was open before, so the file
    // does not stay on the old one.
    Close();
    return false;
}

bool QDiskFileIO::ReadRange(uint64_t sector, uint8_t* target, size_t span) {
    // Read calls this with m_use held, so no other thread can move the device position between the
    // two calls.
    return SetDevicePointer64(sector) && ReadDevice(target, span);
}

int64_t QDiskFileIO::Read(void* buffer, size_t n) {
    platform::CriticalSectionLock lock(m_use);
    if (!m_hDevice.IsOpen() || n == 0) return 0;
    // Within the file only: the slot after it belongs to another recording.
    if (m_position > m_size || n > m_size - m_position) return 0;
    // The bounds test compares n with the bytes left instead of adding it to the position, so a
    // huge n cannot wrap round. A read that would pass the end gives 0, not a shorter count.
    const uint64_t abs = m_base + m_position;
    const uint64_t rem = abs % kCardSectorSize;
    const uint64_t first = abs - rem;
    auto* out = static_cast<uint8_t*>(buffer);

    if (m_cachedSector != kNoSector && first >= m_cachedSector && abs + n <= m_cachedSector + kCardSectorSize) {
        std::memcpy(out, m_cache + (abs - m_cachedSector), n);
        m_position += n;
        return static_cast<int64_t>(n);
    }
    // Whole sectors that cover the request. With 512-byte sectors, abs 1000 and n 100 give rem
    // 488, first 512 and span 1024, so the read crosses a sector border and takes the temporary
    // buffer.
    const uint64_t span = (rem + n + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize;
    if (rem == 0 && span == n) {
        if (!ReadRange(first, out, n)) return 0;
    } else if (span == kCardSectorSize) {
        // Marked empty before the transfer: a failed read may leave m_cache partly overwritten,
        // and the old address must not vouch for it.
        m_cachedSector = kNoSector;
        if (!ReadRange(first, m_cache, kCardSectorSize)) return 0;
        m_cachedSector = first;
        std::memcpy(out, m_cache + rem, n);
    } else {
        std::unique_ptr<uint8_t[]> temp(new (std::nothrow) uint8_t[span]);
        if (!temp || !ReadRange(first, temp.get(), span)) return 0;
        std::memcpy(out, temp.get() + rem, n);
    }
    // Reached only after a full read, so a failed one can be repeated from the same position.
    m_position += n;
    return static_cast<int64_t>(n);
}

int64_t QDiskFileIO::Write(const void*, size_t) { return -1; }

int64_t QDiskFileIO::Seek(int64_t offset, int whence) {
    platform::CriticalSectionLock lock(m_use);
    if (whence == SEEK_END) return m_size;
    // The offset is not checked here. One past the end, or a negative one that turns into a huge
    // unsigned value, makes Read return 0.
    m_position = static_cast<uint64_t>(offset);
    return offset;
}

int64_t QDiskFileIO::Tell(int whence) {
    platform::CriticalSectionLock lock(m_use);
    if (whence == SEEK_END) return m_size;
    return static_cast<int64_t>(m_position);
}

int QDiskFileIO::Close() {
    bool wasOpen;
    {
        platform::CriticalSectionLock lock(m_use);
        // Remembered so that only a file with an open device calls the reader. After RevokeDevice
        // this is false, and the reader drops the entry itself.
        wasOpen = m_hDevice.IsOpen();
        m_hDevice.Close();
        m_cachedSector = kNoSector;
    }
    // Outside the file's own lock: the reader takes its lock first, then ours.
    if (wasOpen) g_pDiskInst->ForgetFile(this);
    return 0;
}
