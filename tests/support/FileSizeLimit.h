#pragma once
// A file size limit for this process while it lives (RLIMIT_FSIZE), the
// way a full disk or a quota makes writes fail: a write past the limit
// fails with EFBIG instead of raising SIGXFSZ.

#include <cstdint>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace testsupport
