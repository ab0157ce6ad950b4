// Backup: the chosen groups are copied from the card into AVI files on the
// PC, at most 14 recordings per file, the sound decoded to PCM and the
// side data appended; each group's GPS track goes to a KML file first.
#include <cstring>
#include <vector>

#include "media/avi/AviFormat.h"
#include "media/avi/ImaAdpcm.h"
#include "media/engine/EngineMessages.h"
#include "media/jobs/BackupPart.h"
#include "media/jobs/CSourceBoxCtx.h"
#include "platform/base/TextConversion.h"
#include "platform/base/Trace.h"

// BackupByGroup drives the job: it walks each group's recordings and hands them to CopyRecording,
// which opens an output file when none is open, gathers the side data, finds the slot's index and
// lets CopyChunks move the chunks it lists. The card reads for side data and chunks share
// m_sectorBuffer, so its content lasts only until the next one. Copy values carry the outcome back
// up: EndGroup closes the current group without an error, while the three failures end the whole
// job.
XH_TRACE_ROUTINE(BackupTrace, "CSourceBoxCtx")

namespace {

constexpr uint32_t kSector = slot::kSector;
constexpr int kDiskFullString = 353;
constexpr uint32_t kAdpcmBlockBytes = 256;
constexpr int kMaxMisalignedEntries = 6;

// The top byte is widened first: shifted as an int, 0x80 or more would run into the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint64_t SectorOf(uint64_t position) { return position & ~uint64_t{kSector - 1}; }

}  // namespace

// A block with a wrong tag or length leaves its records empty and the copy goes on; only a failed
// read returns false.
bool CSourceBoxCtx::ReadSideData(uint64_t s, SlotSideData& side) {
    struct Block {
        uint64_t offset;
        uint32_t tag, headerBytes;
        std::vector<uint8_t>* records;
    };
    const Block blocks[] = {{slot::kGpsBlock, fourcc::kXHGI, slot::kBlockHeader, &side.gps},
                            {slot::kGSensorBlock, fourcc::kXHGS, slot::kBlockHeader, &side.gsensor},
                            {slot::kIqBlock, fourcc::kXHIQ, slot::kIqHeader, &side.iq}};
    uint8_t* buffer = m_sectorBuffer.get();
    for (const Block& b : blocks) {
        if (!ReadAt(s + b.offset, buffer, kSector)) return false;
        // Taken before the tag is checked, so these bytes are kept even when the block itself is
        // rejected.
        if (b.tag == fourcc::kXHIQ) std::memcpy(side.iqHeader, buffer, sizeof side.iqHeader);
        const uint32_t count = Le32(buffer + 4);
        // A block holds 32 KiB, header included; anything else is not a block.
        if (Le32(buffer) != b.tag || count == 0 || count > slot::kBlockMax - b.headerBytes) continue;
        // Rounded up to whole sectors: 600 bytes of header and records together give 1024.
        const uint32_t span = (b.headerBytes + count + kSector - 1) / kSector * kSector;
        if (!ReadAt(s + b.offset, buffer, span)) return false;
        b.records->assign(buffer + b.headerBytes, buffer + b.headerBytes + count);
    }
    return true;
}

CSourceBoxCtx::Copy CSourceBoxCtx::CopyChunks(uint64_t s, const std::vector<uint8_t>& index, uint32_t entries,
                                             BackupPart& part) {
    uint8_t* buffer = m_sectorBuffer.get();
    std::vector<uint8_t> pcm(BackupPart::kSoundBytesPerSecond);
    uint64_t previousVideo = 0;
    int misaligned = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        // The first 16 bytes of the index hold chunk headers, so entry 0 starts at byte 16 and
        // entry 3 at byte 64.
        const uint8_t* e = &index[16 + 16 * size_t{i}];
        const uint32_t fourcc = Le32(e), offset = Le32(e + 8), size = Le32(e + 12);
        const uint64_t chunk = s + slot::kMovieFourcc + offset;
        if (chunk % kSector != 0) {
            BackupTrace("FATSaveByGroup - offset_sectbl%%512!=0 \n");
            // Up to six misaligned entries are skipped; the seventh ends this recording, but the
            // result is still Done and what was copied stays.
            if (++misaligned > kMaxMisalignedEntries) {
                BackupTrace("FATSaveByGroup - offset_error > 5\n");
                break;
            }
            continue;
        }
        // The second extra sector covers the 8-byte chunk header: a size of 511 needs 519 bytes
        // and reads 1024, a size of 1000 reads 1536.
        const uint64_t bytes = uint64_t{size} / kSector * kSector + 2 * kSector;
        if (bytes > kSectorBufferBytes) {
            BackupTrace("FATSaveByGroup - sectorcount size > m_pSubBlk\n");
            return Copy::JobFailed;
        }
        // An entry pointing out of the slot is damage, not data.
        if (offset + bytes > slot::kIqBlock) {
            BackupTrace("FATSaveByGroup -data error index %u \n", part.Frames());
            continue;
        }
        if (!ReadAt(chunk, buffer, bytes)) {
            BackupTrace("FATSaveByGroup - !CStoReader::ReadDevice 5\n");
            return Copy::CardFailed;
        }
        if (!m_running) {
            BackupTrace("FATSaveByGroup - !m_running 3\n");
            break;
        }
        // The chunk's own length counts, but no further than the bytes read: an index size of 1000
        // reads 1536 bytes, so at most 1528 are data.
        const uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(Le32(buffer + 4), bytes - 8));
        if (fourcc == AVI_HEADER_AUDIO) {
            const int decoded = ConvertAdpcm(buffer + 8, pcm.data(), uint32_t(pcm.size()), kAdpcmDecodeImaMono,
                                             dataBytes, kAdpcmBlockBytes, true);
            // WriteSound takes exactly one second, 16160 samples or 32320 bytes. A chunk that
            // decodes to any other length becomes a second of silence, so the sound keeps its
            // length against the frames.
            if (decoded != int(pcm.size())) {
                std::fill(pcm.begin(), pcm.end(), 0);
                BackupTrace("FATSaveByGroup -audio size != 16160 at frame index %u \n", part.Frames());
            }
            if (!part.WriteSound(pcm.data())) return Copy::FileFailed;
            m_jobOwner.PostJobMessage(WM_JOB_PROGRESS, 0);
        } else if (fourcc == AVI_HEADER_VIDEO) {
            // An index may name one frame several times in a row, as the repair does to fill up a
            // second; such an entry is passed on as a repeat instead of being stored again.
            if (chunk == previousVideo) {
                if (!part.RepeatVideo()) return Copy::FileFailed;
                BackupTrace("FATSaveByGroup - WriteDummyVideo at frame index %u\n", part.Frames());
            } else if (!part.WriteVideo(buffer + 8, dataBytes)) {
                return Copy::FileFailed;
            }
            previousVideo = chunk;
        } else {
            BackupTrace("FATSaveByGroup -data error index %u \n", part.Frames());
        }
    }
    return Copy::Done;
}

CSourceBoxCtx::Copy CSourceBoxCtx::CopyRecording(const FileEntry& recording, BackupPart& part,
                                                const std::string& prefix, int& partNumber) {
    const uint64_t s = SlotOf(recording);
    uint8_t header[kSector];
    // The file is opened only when a recording needs it, so later recordings of the group join the
    // open one and no empty file follows a full part.
    if (!part.IsOpen()) {
        if (!ReadAt(s, header, sizeof header)) {
            BackupTrace("FATSaveByGroup - !CStoReader::ReadDevice 1\n");
            return Copy::CardFailed;
        }
        const std::string path = prefix + "-" + std::to_string(partNumber) + ".avi";
        if (!part.Open(path, header, recording)) {
            BackupTrace("CSourceBoxCtx: AVIFileOpen %s Failed \n", path.c_str());
            return Copy::JobFailed;
        }
    }
    SlotSideData side;
    if (!ReadSideData(s, side)) return Copy::CardFailed;
    if (!ReadAt(s, header, sizeof header)) {
        BackupTrace("FATSaveByGroup - !CStoReader::ReadDevice 2\n");
        return Copy::CardFailed;
    }
    // This comes before the recording's first frame is written, since the side data is numbered
    // from the part's frame count at this moment.
    part.AddRecording(std::move(side), header);
    // A slot without a RIFF header ends only this group: the caller finishes the file and goes on
    // with the next group.
    if (std::memcmp(header, "RIFF", 4) != 0) {
        BackupTrace("AVITAG!=AVI_HEADER_TAG");
        return Copy::EndGroup;
    }
    const uint64_t movieList = Le32(header + slot::kMovieListSize);
    if (movieList + 500 + kSector > slot::kIqBlock) {
        BackupTrace("FATSaveByGroup - m_paviindx == NULL \n");
        return Copy::JobFailed;
    }
    // The index sector follows the movie list: with the slot on a sector boundary, a list size of
    // 1036 gives the slot's byte 1536.
    const uint64_t indexStart = SectorOf(s + movieList + 500);
    uint8_t first[kSector];
    if (!ReadAt(indexStart, first, sizeof first)) {
        BackupTrace("FATSaveByGroup - !CStoReader::ReadDevice 3\n");
        return Copy::CardFailed;
    }
    // The 'idx1' tag is at byte 8 of this sector and its length at byte 12.
    const uint64_t indexBytes = Le32(first + 12);
    BackupTrace("FATSaveByGroup - Index Count %u ... \n", unsigned(indexBytes / 16));
    // The index lies inside the slot, before its side-data blocks.
    const uint64_t span = indexBytes / kSector * kSector + kSector;
    if (indexStart - s + span > slot::kIqBlock) {
        BackupTrace("FATSaveByGroup - m_paviindx == NULL \n");
        return Copy::JobFailed;
    }
    // The span has room for the 16 bytes ahead of the entries: 1008 bytes of index give a span of
    // 1024, where the 63rd entry ends exactly.
    std::vector<uint8_t> index(span + 16);
    if (!ReadAt(indexStart, index.data(), span)) {
        BackupTrace("FATSaveByGroup - !CStoReader::ReadDevice 4\n");
        return Copy::CardFailed;
    }
    // Counting ends at the stored length or at the first zero offset. Offsets are counted from the
    // 'movi' tag, so no real chunk has offset 0.
    uint32_t entries = 0;
    while (16u * (entries + 1) <= indexBytes && Le32(&index[16 + 16 * size_t{entries} + 8]) != 0) ++entries;
    if (!m_running) {
        BackupTrace("FATSaveByGroup - !m_running 2\n");
        return Copy::EndGroup;
    }
    const Copy copied = CopyChunks(s, index, entries, part);
    if (copied != Copy::Done) return copied;
    // A group of 30 recordings thus gives files numbered 0, 1 and 2 with 14, 14 and 2 recordings.
    if (part.Full()) {
        if (!part.Finish()) return Copy::FileFailed;
        ++partNumber;
    }
    return Copy::Done;
}

bool CSourceBoxCtx::BackupByGroup() {
    m_jobOwner.PostJobMessage(WM_BACKUP_START, 0);
    std::optional<PlayListKmlWriter> ownKml;
    GroupKmlWriter* kmlWriter = GroupWriter(ownKml);
    if (!kmlWriter) return false;
    // Closing the handle makes the next Start scan the card again.
    if (!IsDeviceOpen() || !DismountVolume()) {
        BackupTrace("fileHandle == INVALID_HANDLE_VALUE\n");
        CloseDevice();
        return false;
    }
    BackupPart part;
    Copy failure = Copy::Done;
    for (int j = 0; j < m_jobCount && failure == Copy::Done; ++j) {
        GroupJobEntry& job = m_jobEntries[j];
        if (m_working.empty()) {
            BackupTrace("FATSaveByGroup: m_fettoplay_vector.empty()\n");
            return false;
        }
        const std::string prefix = platform::Utf16ToUtf8(job.outputName, std::size(job.outputName));
        // The track is a side product: the recordings are copied without it.
        WriteJobKml(*kmlWriter, job);
        // Numbering restarts with each group, as the prefix comes from the group's own output
        // name.
        int partNumber = 0;
        WalkJobEntry(job, [&](FileEntry& recording) {
            if (!m_running) {
                BackupTrace("FATSaveByGroup - !m_running 1\n");
                return Step::Stop;
            }
            const Copy copied = CopyRecording(recording, part, prefix, partNumber);
            if (copied == Copy::EndGroup) return Step::Stop;
            if (copied != Copy::Done) {
                failure = copied;
                return Step::Fail;
            }
            if (!m_running) {
                BackupTrace("FATSaveByGroup - !m_running 4\n");
                return Step::Stop;
            }
            return Step::Next;
        });
        if (failure != Copy::Done) break;
        // The last part is closed here even after a stop, so it gets its index, and no file mixes
        // recordings of two groups.
        if (part.IsOpen() && !part.Finish()) failure = Copy::FileFailed;
        if (!m_running) {
            BackupTrace("FATSaveByGroup - !m_running 5\n");
            break;
        }
    }
    switch (failure) {
    case Copy::Done:
    case Copy::EndGroup:
        ClearJob();
        m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
        return true;
    case Copy::FileFailed:
        // The PC's disk is full (or gone): the user is told, the card is fine.
        part.Abandon();
        ClearJob();
        m_jobOwner.PostJobMessage(WM_JOB_FINISHED, 0);
        m_jobOwner.ShowJobMessageBox(kDiskFullString);
        BackupTrace("FATSaveByGroup - AVI Write file Fail, Please check your disk !! \n");
        // True although the copy failed: the user has been told by the message box, and false
        // would make Run report an error as well.
        return true;
    case Copy::CardFailed:
        part.Abandon();
        CloseDevice();
        return false;
    case Copy::JobFailed:
        part.Abandon();
        return false;
    }
    return false;
}
