#pragma once
// A recording (or any file) on the PC, through the C runtime's stream.
// Writes are buffered; Close flushes and syncs a written file and reports
// any write that did not reach the disk.
// A file opened for reading and updating ("r+b") that may not be written
// opens read-only instead, so recordings on read-only media still play.

#include <cstdio>
#include <memory>

#include "card/FileIOInstance.h"

class DiskFileIO : public FileIOInstance {
public:
    DiskFileIO() = default;
    ~DiskFileIO() override;
    DiskFileIO(const DiskFileIO&) = delete;
    DiskFileIO& operator=(const DiskFileIO&) = delete;

    bool Open(const std::string& path, const std::string& mode) override;
    int64_t Read(void* buffer, size_t n) override;
    int64_t Write(const void* buffer, size_t n) override;
    int64_t Seek(int64_t offset, int whence) override;
    int64_t Tell(int whence) override;
    // 0, or -1 when a write, the flush, the sync or the close failed.
    int Close() override;
    bool IsOpen() const override { return m_file != nullptr; }

private:
    FILE* m_file = nullptr;
    // The stream's buffer of a written file: large, so that writes reach
    // the disk in big pieces however small the caller's pieces are.
    std::unique_ptr<char[]> m_writeBuffer;
    bool m_written = false;
    bool m_failed = false;
};
