/*
 * Wraps one stdio stream behind the FileIOInstance interface. Reads and writes are all or nothing:
 * a call reports the full byte count or a failure, never a partial count. Write keeps two flags,
 * one for a write tried and one for a write failed, and Close turns them into its result and
 * clears them, so the object can be opened again.
 */
#include "card/DiskFileIO.h"

#include <cerrno>
#include <cstdio>

#include "platform/storage/FileSync.h"
#include "platform/storage/StorageFaults.h"

static_assert(sizeof(long) == 8, "64-bit file offsets");

namespace {
constexpr size_t kWriteBufferBytes = size_t{1} << 20;
}

DiskFileIO::~DiskFileIO() { Close(); }

bool DiskFileIO::Open(const std::string& path, const std::string& mode) {
    Close();
    if (mode.empty()) return false;
    std::string stdioMode = mode;
    if (stdioMode.find('b') == std::string::npos) stdioMode += 'b';
    m_file = std::fopen(path.c_str(), stdioMode.c_str());
    // Only a refused permission leads to the read-only retry; a missing file stays a failure.
    // After the retry a Write returns -1, because the stream does not accept output.
    bool update = mode[0] == 'r' && mode.find('+') != std::string::npos;
    if (!m_file && update && (errno == EACCES || errno == EROFS || errno == EPERM))
        m_file = std::fopen(path.c_str(), "rb");
    if (m_file && mode[0] != 'r') {
        m_writeBuffer = std::make_unique<char[]>(kWriteBufferBytes);
        // setvbuf has to come before the first operation on the stream. The stream uses this
        // memory until fclose, so Close frees it only afterwards.
        std::setvbuf(m_file, m_writeBuffer.get(), _IOFBF, kWriteBufferBytes);
    }
    return m_file != nullptr;
}

int64_t DiskFileIO::Read(void* buffer, size_t n) {
    if (!m_file || n == 0) return 0;
    // Asks for one item of n bytes, so a short read at the end of the file gives 0 although the
    // position may have moved.
    return std::fread(buffer, n, 1, m_file) == 1 ? static_cast<int64_t>(n) : 0;
}

int64_t DiskFileIO::Write(const void* buffer, size_t n) {
    if (!m_file || n == 0) return 0;
    m_written = true;
    if (platform::storage_faults::FileWriteFails() || std::fwrite(buffer, n, 1, m_file) != 1) {
        m_failed = true;
        return -1;
    }
    return static_cast<int64_t>(n);
}

int64_t DiskFileIO::Seek(int64_t offset, int whence) {
    if (!m_file) return -1;
    if (std::fseek(m_file, static_cast<long>(offset), whence) != 0) return -1;
    return static_cast<int64_t>(std::ftell(m_file));
}

int64_t DiskFileIO::Tell(int whence) {
    if (!m_file) return -1;
    if (whence != SEEK_END) return static_cast<int64_t>(std::ftell(m_file));
    long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return static_cast<int64_t>(size);
}

int DiskFileIO::Close() {
    if (!m_file) return 0;
    // A file the disk could not take must not count as saved.
    bool ok = !m_failed && (m_written ? platform::FlushToDisk(m_file) : std::fflush(m_file) == 0);
    // fclose stands first in the expression so that the stream is released even when the flush has
    // already failed.
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    m_writeBuffer.reset();
    m_written = m_failed = false;
    return ok ? 0 : -1;
}
