#include "media/avi/XHAVICodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/avi/FileRead.h"

XHAVICodec::XHAVICodec(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer)
    : RecordingCodec(std::move(reader), std::move(writer)) {}

namespace {

constexpr size_t kHeaderBlock = 65536;

// A chunk id is four printable characters; anything else (the zero tail
// of a slot-sized copy, say) means there are no more chunks.
bool PlausibleChunkId(const uint8_t* id) {
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7E) return false;
    return true;
}

// Chunk headers read through one block, so a run of small chunks costs
// one read per block rather than a seek and a read each.
class ChunkHeaders {
public:
    ChunkHeaders(FileIOInstance& file, uint64_t end) : m_file(file), m_end(end) {}
    const uint8_t* At(uint64_t pos) {
        if (pos < m_start || pos + 8 > m_start + m_block.size()) {
            const size_t n = size_t(std::min<uint64_t>(kHeaderBlock, m_end - pos));
            m_block.resize(n);
            m_start = pos;
            if (n < 8 || !ReadFileAt(m_file, pos, m_block.data(), n)) {
                m_block.clear();
                return nullptr;
            }
        }
        return m_block.data() + (pos - m_start);
    }

private:
    FileIOInstance& m_file;
    uint64_t m_end;
    uint64_t m_start = 0;
    std::vector<uint8_t> m_block;
};

}  // namespace

// Walks the top-level chunks from the end of the first RIFF (stepping over
// 'AVIX' RIFFs too) with 64-bit positions; a chunk reaching past the end of
// the file, or a header that is no chunk's, ends the walk.
uint8_t* XHAVICodec::ReadAppendedChunk(uint32_t fourcc, uint32_t* size) {
    FileIOInstance& file = *readFile;
    if (!file.IsOpen()) return nullptr;
    uint64_t end = FileSize(file);
    uint8_t first[8];
    if (!ReadFileAt(file, 0, first, 8) || LoadLe32(first) != fourcc::kRiff) return nullptr;
    ChunkHeaders headers(file, end);
    for (uint64_t pos = 8 + uint64_t(LoadLe32(first + 4)); pos + 8 <= end;) {
        const uint8_t* head = headers.At(pos);
        if (!head || !PlausibleChunkId(head)) return nullptr;
        uint32_t n = LoadLe32(head + 4);
        if (pos + 8 + uint64_t(n) > end) return nullptr;
        if (LoadLe32(head) == fourcc) {
            uint8_t* data = static_cast<uint8_t*>(std::malloc(n ? n : 1));
            if (!data) return nullptr;
            if (!ReadFileAt(file, pos + 8, data, n)) {
                std::free(data);
                return nullptr;
            }
            if (size) *size = n;
            return data;
        }
        pos += 8 + uint64_t(n);
    }
    return nullptr;
}

uint8_t* XHAVICodec::ReadGpsData(uint32_t* size) { return ReadAppendedChunk(fourcc::kGps1, size); }

// Copies at most `room` bytes of a descriptive chunk into `out`.
static void CopyPrefix(uint8_t* data, uint32_t n, void* out, size_t room) {
    std::memset(out, 0, room);
    if (data) std::memcpy(out, data, std::min<size_t>(n, room));
    std::free(data);
}

uint8_t* XHAVICodec::ReadGSensorData(uint32_t* size, GSensorBlockInfo* info) {
    if (info) {
        uint32_t n = 0;
        uint8_t* data = ReadAppendedChunk(fourcc::kGsrh, &n);
        CopyPrefix(data, n, info, sizeof *info);
    }
    return ReadAppendedChunk(fourcc::kGsr1, size);
}

uint8_t* XHAVICodec::ReadIqData(uint32_t* size, uint8_t* header) {
    if (header) {
        uint32_t n = 0;
        uint8_t* data = ReadAppendedChunk(fourcc::kIqdh, &n);
        CopyPrefix(data, n, header, slot::kIqHeader);
    }
    return ReadAppendedChunk(fourcc::kIqd1, size);
}

uint8_t* XHAVICodec::ReadHeader(uint32_t* size) { return ReadAppendedChunk(fourcc::kXhh1, size); }

int XHAVICodec::WriteAppendedChunk(uint32_t fourcc, const void* data, uint32_t size) {
    FileIOInstance& file = *writeFile;
    if (!AVIEnc::IsOpen() || !file.IsOpen() || (size && !data)) return -1;
    uint8_t head[8];
    StoreLe32(head, fourcc);
    StoreLe32(head + 4, size);
    if (file.Write(head, 8) != 8) return -1;
    return size == 0 || file.Write(data, size) == int64_t(size) ? 0 : -1;
}

int XHAVICodec::WriteGpsData(const void* records, uint32_t size) {
    return WriteAppendedChunk(fourcc::kGps1, records, size);
}

int XHAVICodec::WriteGSensorData(const GSensorBlockInfo* info, const void* samples, uint32_t size) {
    if (info && WriteAppendedChunk(fourcc::kGsrh, info, sizeof *info) != 0) return -1;
    return WriteAppendedChunk(fourcc::kGsr1, samples, size);
}

int XHAVICodec::WriteIqData(const uint8_t* header, const void* records, uint32_t size) {
    if (header && WriteAppendedChunk(fourcc::kIqdh, header, slot::kIqHeader) != 0) return -1;
    return WriteAppendedChunk(fourcc::kIqd1, records, size);
}

int XHAVICodec::WriteHeader(const XHAviHeader& header) {
    return WriteAppendedChunk(fourcc::kXhh1, &header, sizeof header);
}
