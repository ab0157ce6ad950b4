#pragma once
// The running program's own file, read through a descriptor opened once,
// so the bytes stay the same whatever happens to the path meanwhile.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct FileStamp {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // local time
};

class OwnExecutable {
public:
    OwnExecutable() = default;
    ~OwnExecutable();
    OwnExecutable(const OwnExecutable&) = delete;
    OwnExecutable& operator=(const OwnExecutable&) = delete;

    bool Open();
    // The file name without folders ("xhplay").
    const std::string& FileName() const { return m_name; }
    uint64_t Size() const { return m_size; }
    FileStamp Modified() const { return m_modified; }
    // Exactly n bytes at offset, or false.
    bool ReadAt(uint64_t offset, void* buffer, size_t n) const;

private:
    int m_fd = -1;
    std::string m_name;
    uint64_t m_size = 0;
    FileStamp m_modified;
};

}  // namespace platform
