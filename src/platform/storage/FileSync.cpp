/*
 * Finishes a written file, or removes a failed one without following links.
 */
#include "platform/storage/FileSync.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/StorageFaults.h"

namespace platform {

bool FlushToDisk(std::FILE* file) {
    // The flush comes first because fsync reaches only bytes the kernel already has.
    if (std::fflush(file) != 0) return false;
    if (::fsync(fileno(file)) != 0 && errno != EINVAL) return false;
    return !storage_faults::FileFlushFails();
}

void RemovePartialFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

}  // namespace platform
