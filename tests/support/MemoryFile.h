#pragma once
// A FileIOInstance over bytes in memory, for the AVI tests and the fuzzers.
// It behaves like a PC file: reads are all or nothing, writes grow it,
// seeking past the end is allowed and a later write fills the gap with zeros.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "card/FileIOInstance.h"

class MemoryFile : public FileIOInstance {
public:
    using Bytes = std::vector<uint8_t>;
    MemoryFile() : m_bytes(std::make_shared<Bytes>()) {}
    explicit MemoryFile(std::shared_ptr<Bytes> bytes) : m_bytes(std::move(bytes)) {}
    explicit MemoryFile(Bytes bytes) : m_bytes(std::make_shared<Bytes>(std::move(bytes))) {}

    bool Open(const std::string& name, const std::string& mode) override {
        if (m_refuseOpen || mode.empty()) return false;
        if (mode[0] == 'w') m_bytes->clear();
        m_name = name;
        m_pos = 0;
        m_open = true;
        ++m_opens;
        return true;
    }
    int64_t Read(void* buffer, size_t n) override {
        ++m_reads;
        if (!m_open || m_pos > m_bytes->size() || m_bytes->size() - m_pos < n) return 0;
        if (n) std::memcpy(buffer, m_bytes->data() + m_pos, n);
        m_pos += n;
        m_bytesRead += n;
        return int64_t(n);
    }
    int64_t Write(const void* buffer, size_t n) override {
        if (!m_open || n == 0) return 0;
        if (m_failWritesAfter && m_bytes->size() + n > m_failWritesAfter) return -1;
        if (m_bytes->size() < m_pos + n) m_bytes->resize(m_pos + n);
        std::memcpy(m_bytes->data() + m_pos, buffer, n);
        m_pos += n;
        return int64_t(n);
    }
    int64_t Seek(int64_t offset, int whence) override {
        if (!m_open) return -1;
        int64_t base = whence == 1 ? int64_t(m_pos) : whence == 2 ? int64_t(m_bytes->size()) : 0;
        if (offset < 0 && -offset > base) return -1;
        m_pos = size_t(base + offset);
        return int64_t(m_pos);
    }
    int64_t Tell(int whence) override {
        if (!m_open) return -1;
        return whence == 2 ? int64_t(m_bytes->size()) : int64_t(m_pos);
    }
    int Close() override {
        m_open = false;
        return 0;
    }
    bool IsOpen() const override { return m_open; }

    Bytes& bytes() { return *m_bytes; }
    std::shared_ptr<Bytes> shared() const { return m_bytes; }
    const std::string& name() const { return m_name; }
    size_t reads() const { return m_reads; }
    size_t bytesRead() const { return m_bytesRead; }
    int opens() const { return m_opens; }
    void RefuseOpen(bool refuse) { m_refuseOpen = refuse; }
    // Writes that would grow the file past `limit` bytes fail (0: never).
    void FailWritesAfter(size_t limit) { m_failWritesAfter = limit; }

private:
    std::shared_ptr<Bytes> m_bytes;
    std::string m_name;
    size_t m_pos = 0;
    bool m_open = false;
    bool m_refuseOpen = false;
    size_t m_failWritesAfter = 0;
    size_t m_reads = 0;
    size_t m_bytesRead = 0;
    int m_opens = 0;
};
