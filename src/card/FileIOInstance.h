#pragma once
// The abstract file through which the media engine reads and writes
// recordings, on the PC (DiskFileIO) or in a card slot (QDiskFileIO).
// Offsets are 64-bit: backups grow past 2 GiB.

#include <cstddef>
#include <cstdint>
#include <string>

class FileIOInstance {
public:
    virtual ~FileIOInstance() = default;

    // mode: "r", "rb", "r+b", "w+b"...; true when the file is open.
    virtual bool Open(const std::string& name, const std::string& mode) = 0;
    // n on success, 0 on failure.
    virtual int64_t Read(void* buffer, size_t n) = 0;
    // n on success, -1 on failure (0 when closed or n is 0 for PC files).
    virtual int64_t Write(const void* buffer, size_t n) = 0;
    // whence: 0 from the start, 1 from the current position, 2 from the end.
    virtual int64_t Seek(int64_t offset, int whence) = 0;
    // whence 2: the file size; otherwise the position.
    virtual int64_t Tell(int whence) = 0;
    virtual int Close() = 0;
    virtual bool IsOpen() const = 0;
};
