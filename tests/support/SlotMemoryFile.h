/*
 * Serves reads of a 128 MiB slot from two short buffers and fills whatever they do not cover with
 * zeros. Open rewinds the position, Seek moves it, and Read splits a request where the head region
 * meets the tail region. Reading, seeking and telling need a successful Open first.
 */
#pragma once
// A card slot in memory: its first bytes and its last ones (the side-data
// blocks from 0x7FE8000 on) with zeros between, without holding 128 MiB.
// Reads past the size fail, as on a card file. Read-only.

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "card/FileIOInstance.h"

class SlotMemoryFile : public FileIOInstance {
public:
    static constexpr uint64_t kSlotSize = 0x8000000;
    static constexpr uint64_t kTailOffset = 0x7FE8000;

    SlotMemoryFile(std::vector<uint8_t> head, std::vector<uint8_t> tail)
        : m_head(std::move(head)), m_tail(std::move(tail)) {
        // Cutting each buffer to its region keeps the two from overlapping; the tail region holds
        // 0x18000 bytes.
        if (m_head.size() > kTailOffset) m_head.resize(kTailOffset);
        if (m_tail.size() > kSlotSize - kTailOffset) m_tail.resize(kSlotSize - kTailOffset);
    }

    bool Open(const std::string&, const std::string& mode) override {
        if (mode.empty() || mode[0] != 'r') return false;
        m_open = true;
        m_pos = 0;
        return true;
    }
    int64_t Read(void* buffer, size_t n) override {
        // The position is compared first so that the unsigned subtraction cannot wrap.
        if (!m_open || m_pos > kSlotSize || kSlotSize - m_pos < n) return 0;
        uint8_t* out = static_cast<uint8_t*>(buffer);
        for (size_t i = 0; i < n;) {
            uint64_t at = m_pos + i;
            const std::vector<uint8_t>* part = at < kTailOffset ? &m_head : &m_tail;
            uint64_t partStart = at < kTailOffset ? 0 : kTailOffset;
            uint64_t partEnd = at < kTailOffset ? kTailOffset : kSlotSize;
            // A read of 0x200 bytes at 0x7FE7F00 takes two passes: 0x100 bytes up to the tail
            // region, then 0x100 from its start.
            size_t run = size_t(std::min<uint64_t>(n - i, partEnd - at));
            uint64_t rel = at - partStart;
            // The buffer may end before its region does; the memset below supplies the rest of the
            // run.
            size_t have = rel < part->size() ? std::min<size_t>(run, part->size() - size_t(rel)) : 0;
            if (have) std::memcpy(out + i, part->data() + rel, have);
            std::memset(out + i + have, 0, run - have);
            i += run;
        }
        m_pos += n;
        m_bytesRead += n;
        return int64_t(n);
    }
    int64_t Write(const void*, size_t) override { return -1; }
    int64_t Seek(int64_t offset, int whence) override {
        if (!m_open) return -1;
        if (whence == 2) return int64_t(kSlotSize);
        if (offset < 0) return -1;
        // A position past the end is accepted here, and the next Read returns 0.
        m_pos = uint64_t(offset);
        return offset;
    }
    int64_t Tell(int whence) override {
        if (!m_open) return -1;
        return whence == 2 ? int64_t(kSlotSize) : int64_t(m_pos);
    }
    int Close() override {
        m_open = false;
        return 0;
    }
    bool IsOpen() const override { return m_open; }
    uint64_t bytesRead() const { return m_bytesRead; }

private:
    std::vector<uint8_t> m_head, m_tail;
    uint64_t m_pos = 0;
    uint64_t m_bytesRead = 0;
    bool m_open = false;
};
