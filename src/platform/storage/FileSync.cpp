#include "platform/storage/FileSync.h"

#include <cerrno>
#include <unistd.h>

#include "platform/storage/StorageFaults.h"

namespace platform {

bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    if (::fsync(fileno(file)) != 0 && errno != EINVAL) return false;
    return !storage_faults::FileFlushFails();
}

}  // namespace platform
