#pragma once
// A recording (or any file) on the PC, through the C runtime's stream.
// A file opened for reading and updating ("r+b") that may not be written
// opens read-only instead, so recordings on read-only media still play.

#include <cstdio>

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
    int Close() override;
    bool IsOpen() const override { return m_file != nullptr; }

private:
    FILE* m_file = nullptr;
};
