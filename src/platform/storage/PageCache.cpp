/*
 * Opens the path just long enough to advise the kernel to drop a range's cached pages; a length of
 * 0 reaches to the end.
 */
#include "platform/storage/PageCache.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool DropCachedPages(const std::string& path, uint64_t offset, uint64_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                                    POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
