/*
 * Reads the running program's own file through /proc/self/exe. Open records the name, size and
 * local modification time, and ReadAt then does positioned reads on the same descriptor, so Open
 * must succeed first. A repeated Open returns at once.
 */
#include "platform/storage/OwnExecutable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

namespace platform {

OwnExecutable::~OwnExecutable() {
    if (m_fd >= 0) ::close(m_fd);
}

bool OwnExecutable::Open() {
    if (m_fd >= 0) return true;
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    m_name = path.filename().string();
    // A deleted program shows as "name (deleted)"; the descriptor still reads it.
    const std::string deleted = " (deleted)";
    if (m_name.size() > deleted.size() &&
        m_name.compare(m_name.size() - deleted.size(), deleted.size(), deleted) == 0)
        m_name.resize(m_name.size() - deleted.size());
    // Opening the proc link rather than the path it shows reaches the running file even after that
    // path was deleted or replaced.
    m_fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
    struct stat st{};
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_size = static_cast<uint64_t>(st.st_size);
    struct tm local{};
    if (localtime_r(&st.st_mtime, &local)) {
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        m_modified = FileStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    return true;
}

bool OwnExecutable::ReadAt(uint64_t offset, void* buffer, size_t n) const {
    auto* p = static_cast<char*>(buffer);
    while (n > 0) {
        const ssize_t got = ::pread(m_fd, p, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the end of the file: the range was too long, and the buffer may be partly
        // filled.
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

}  // namespace platform
