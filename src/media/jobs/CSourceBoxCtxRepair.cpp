// Repair: a recording cut off by a power loss has movie chunks but no
// index. Its chunks are scanned, an 'idx1' index is written after the movie
// list, the header's counts are patched and the side-data blocks wiped.
#include <cstring>
#include <vector>

#include "media/avi/AviFormat.h"
#include "media/engine/EngineMessages.h"
#include "media/jobs/CSourceBoxCtx.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(RepairTrace, "CSourceBoxCtx")

namespace {

constexpr uint32_t kSector = slot::kSector;
constexpr uint32_t kEntriesPerSector = kSector / 16;
constexpr uint32_t kIndexFlags = 0x10;
constexpr uint32_t kVideoChunk = AVI_HEADER_VIDEO;
constexpr uint32_t kAudioChunk = AVI_HEADER_AUDIO;
constexpr uint32_t kIndexChunk = fourcc::kIdx1;
// Both side-data blocks after XHIQ: XHGS and XHGI.
constexpr uint32_t kWipedBytes = 0x10000;

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t SectorOf(uint64_t position) { return position & ~uint64_t{kSector - 1}; }

struct IndexEntry {
    uint32_t fourcc, flags, offset, size;
};

// The index being written, one sector at a time from the sector after the
// movie list; the first sector's first entry place holds the chunk header.
class IndexWriter {
public:
    IndexWriter(uint64_t first, uint64_t limit) : m_position(SectorOf(first)), m_limit(limit) {}

    template <typename Write> bool Add(const IndexEntry& e, Write& write) {
        uint8_t* p = m_sector + 16 * m_fill;
        PutLe32(p, e.fourcc);
        PutLe32(p + 4, e.flags);
        PutLe32(p + 8, e.offset);
        PutLe32(p + 12, e.size);
        ++m_written;
        if (e.fourcc == kVideoChunk) ++m_video;
        else m_soundBytes += e.size;
        if (++m_fill < kEntriesPerSector) return true;
        if (!Flush(write)) return false;
        m_position += kSector;
        std::memset(m_sector, 0, sizeof m_sector);
        m_fill = 0;
        return true;
    }
    template <typename Write> bool Flush(Write& write) {
        return m_position + kSector <= m_limit && write(m_position, m_sector);
    }
    uint32_t Written() const { return m_written; }
    uint32_t Video() const { return m_video; }
    uint64_t SoundBytes() const { return m_soundBytes; }

private:
    uint8_t m_sector[kSector] = {};
    uint32_t m_fill = 1;
    uint64_t m_position;
    uint64_t m_limit;
    uint32_t m_written = 0;
    uint32_t m_video = 0;
    uint64_t m_soundBytes = 0;
};

// The sound stream's length counts its blocks: what the indexed sound
// chunks hold, whatever the sample rate and the frame rate.
uint32_t SoundBlocks(uint64_t soundBytes, const uint8_t* header) {
    const uint16_t blockAlign = Le16(header + slot::kAudioBlockAlign);
    return blockAlign == 0 ? 0 : static_cast<uint32_t>(soundBytes / blockAlign);
}

// Below 21 frames per second the recorder's seconds are indexed as found;
// above it a second with fewer frames is stretched to the frame rate by
// repeating its frames evenly.
std::vector<IndexEntry> StretchSecond(const std::vector<IndexEntry>& video, uint32_t fps) {
    const size_t v = video.size();
    if (fps < 21 || v == 0 || v >= fps) return video;
    std::vector<IndexEntry> out;
    out.reserve(fps);
    const double step = double(v) / double(fps - v);
    double sum = 0.0;
    size_t j = 1, source = 0;
    for (uint32_t t = 0; t < fps; ++t) {
        out.push_back(video[source]);
        if (sum > double(j)) {
            ++j;
            if (source + 1 < v) ++source;
        } else {
            sum += step;
        }
    }
    return out;
}

}  // namespace

bool CSourceBoxCtx::RepairByGroup() {
    m_jobOwner.SendJobMessage(WM_JOB_PROGRESS, 0);
    if (!IsDeviceOpen()) return false;
    // Repair writes up to the slot layout's end: a record the table gives
    // less room would have its neighbour overwritten. Refused before any write.
    for (const FileEntry& recording : m_working) {
        for (int j = 0; j < m_jobCount; ++j) {
            if (recording.listIndex != m_jobEntries[j].lockMapIndex || SlotBytesOf(recording) >= slot::kSlotSize)
                continue;
            RepairTrace("CSourceBoxCtx::RepairByGroup - recording %u has %u bytes, too few to repair\n",
                        unsigned{recording.listIndex}, SlotBytesOf(recording));
            return false;
        }
    }
    if (!DismountVolume()) return false;
    for (FileEntry& recording : m_working) {
        for (int j = 0; j < m_jobCount; ++j) {
            if (recording.listIndex != m_jobEntries[j].lockMapIndex) continue;
            if (!RepairRecording(recording)) {
                RepairTrace("CSourceBoxCtx::RepairByGroup - recording %u failed\n", unsigned{recording.listIndex});
                return false;
            }
        }
    }
    ClearJob();
    m_jobOwner.PostJobMessage(WM_REPAIR_DONE, 0);
    m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
    return true;
}

bool CSourceBoxCtx::RepairRecording(FileEntry& recording) {
    const uint64_t s = SlotOf(recording);
    uint8_t header[kSector];
    if (!ReadAt(s, header, sizeof header)) return false;
    const uint64_t movieList = Le32(header + slot::kMovieListSize);
    // The header patch and the index placement assume the recorder's movie
    // list sizes; any other value is refused before anything is written.
    if (movieList % kSector != 12 || movieList + 508 + kSector > slot::kIqBlock) {
        RepairTrace("CSourceBoxCtx::Repair - movie list size %llu cannot be indexed\n", (unsigned long long)movieList);
        return false;
    }
    uint8_t* buffer = m_sectorBuffer.get();
    std::memset(buffer, 0, kWipedBytes);
    if (!WriteAt(s + slot::kGSensorBlock, buffer, kWipedBytes)) return false;

    auto write = [this](uint64_t position, const uint8_t* sector) { return WriteAt(position, sector, kSector); };
    const uint64_t movieEnd = s + slot::kMovieFourcc + movieList;  // where 'idx1' goes
    IndexWriter index(s + movieList + 516, s + slot::kIqBlock);
    std::vector<IndexEntry> pending;
    uint64_t position = s + kSector;
    uint64_t offset = 4;
    uint8_t chunk[kSector];
    while (position < movieEnd) {
        if (!ReadAt(position, chunk, sizeof chunk)) return false;
        const uint32_t fourcc = Le32(chunk);
        const uint32_t size = Le32(chunk + 4);
        const uint64_t step = (uint64_t{size} + 8 + kSector - 1) / kSector * kSector;
        if (fourcc != kVideoChunk && fourcc != kAudioChunk) break;
        if (position + step > movieEnd) break;  // a chunk cut off by the index place
        const IndexEntry entry{fourcc, kIndexFlags, static_cast<uint32_t>(offset), size};
        position += step;
        offset += step;
        if (fourcc == kVideoChunk) {
            pending.push_back(entry);
            continue;
        }
        std::vector<IndexEntry> second = StretchSecond(pending, recording.framesPerSecond);
        second.push_back(entry);
        for (const IndexEntry& e : second)
            if (!index.Add(e, write)) return false;
        pending.clear();
    }
    if (position < movieEnd) RepairTrace("Not Find AVI_HEADER_VIDEO AND AVI_HEADER_AUDIO\n");
    // Frames after the last sound chunk are real frames: they are indexed too.
    for (const IndexEntry& e : pending)
        if (!index.Add(e, write)) return false;
    if (!index.Flush(write)) return false;

    uint8_t sector[kSector];
    const uint64_t indexHeader = SectorOf(s + movieList + 500);
    if (!ReadAt(indexHeader, sector, sizeof sector)) return false;
    PutLe32(sector, kVideoChunk);
    PutLe32(sector + 4, 16);
    PutLe32(sector + 8, kIndexChunk);
    PutLe32(sector + 12, 16 * index.Written());
    if (!WriteAt(indexHeader, sector, sizeof sector)) return false;

    const uint32_t frames = index.Video();
    if (!ReadAt(s, header, sizeof header)) return false;
    PutLe32(header + slot::kTotalFrames, frames);
    PutLe32(header + slot::kVideoLength, frames);
    PutLe32(header + slot::kAudioLength, SoundBlocks(index.SoundBytes(), header));
    // A recording cut off before its index has a RIFF that ends with the
    // movie list; it must take in the new index or no reader will find it.
    const uint64_t riffSize = slot::kMovieFourcc + movieList + 8 + 16 * uint64_t{index.Written()} - 8;
    if (Le32(header + 4) < riffSize) PutLe32(header + 4, static_cast<uint32_t>(riffSize));
    if (!WriteAt(s, header, sizeof header) || !FlushDevice()) return false;
    recording.frameCount = frames;
    recording.emptyFlag = frames == 0 ? 1 : 0;
    m_jobOwner.SendJobMessage(WM_JOB_PROGRESS, 0);
    return true;
}
