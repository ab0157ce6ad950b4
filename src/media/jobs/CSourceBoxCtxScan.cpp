// The card scan: the card's format, the table of recordings and the lock
// map, read on the worker's own device handle.
#include <cstring>
#include <new>

#include "card/CardLayout.h"
#include "card/CardTableWalk.h"
#include "card/CardTime.h"
#include "card/CardVolumes.h"
#include "media/avi/AviFormat.h"
#include "media/avi/XHAviHeader.h"
#include "media/jobs/CSourceBoxCtx.h"
#include "media/playback/PlayListOrder.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(ScanTrace, "CSourceBoxCtx")

namespace {

// The top byte is widened before its shift: as an int, a value of 128 or more would run into the
// sign bit. Bytes 80 07 00 00 (hex) give 1920.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

// Starts from a copy of the whole directory entry and then overwrites parts of it, so the copy
// must come first. The cluster halves and groupHigh keep the entry's bytes; Cluster() and
// GroupKey() depend on that.
FileEntry MakeFileEntry(const DirFileEntry& record, const ListedRecord& listed, const uint8_t* header,
                        uint8_t lockFlags) {
    FileEntry e{};
    std::memcpy(&e, &record, sizeof e);
    e.firstByte = static_cast<uint8_t>(record.name[0]);
    std::memset(e.zero, 0, sizeof e.zero);
    e.resolution = ResolutionCode(Le32(header + slot::kWidth), Le32(header + slot::kHeight));
    e.listIndex = static_cast<uint8_t>(listed.lockMapIndex);
    e.framesPerSecond = header[slot::kFrameRate];
    std::memcpy(e.startTime, header + slot::kStartTime, sizeof e.startTime);
    e.lockFlags = lockFlags;
    // Takes bytes 28 to 31, where a FAT directory entry keeps the file size; ReadCardTable
    // therefore saves the size in m_slotBytes.
    e.frameCount = Le32(header + slot::kTotalFrames);
    e.emptyFlag = e.frameCount == 0 ? 1 : 0;
    e.groupByte = header[slot::kGroupByte];
    return e;
}

}  // namespace

// Returns the first element of a list this object keeps, so the pointer holds only until that list
// changes. Null with *error 0 means no recordings; -6 is a failed buffer allocation, -1 a failed
// open or read, -7 a card without the expected format.
const FileEntry* CSourceBoxCtx::OpenCardAndScan(int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    *error = 0;
    // An open device means no new scan: the working list is handed back if it has entries, else
    // the last scan's.
    if (IsDeviceOpen()) {
        const std::vector<FileEntry>& list = m_working.empty() ? m_scanned : m_working;
        return list.empty() ? nullptr : &list.front();
    }
    if (!m_sectorBuffer) {
        m_sectorBuffer.reset(new (std::nothrow) uint8_t[kSectorBufferBytes]);
        if (!m_sectorBuffer) {
            *error = -6;
            return nullptr;
        }
    }
    m_driveNumber = m_jobOwner.CardDriveNumber();
    if (m_driveNumber < 0 || !OpenDevice(m_driveNumber, kDeviceReadWrite)) {
        *error = -1;
        return nullptr;
    }
    std::vector<FileEntry> found;
    if (!ReadCardTable(found, error)) {
        // Left open, the device would make the next call take the early return above instead of
        // scanning.
        CloseDevice();
        return nullptr;
    }
    // The play list's order, so that its indexes name the same recordings here.
    SortAndGroup(found, [](const FileEntry& e) { return PlayOrderKey{Date6ToTime(e.startTime), e.GroupKey()}; });
    m_scanned = std::move(found);
    return &m_scanned.front();
}

// Presets *error to -1, so the plain returns report that code; only the signature and label tests
// change it to -7.
bool CSourceBoxCtx::ReadCardTable(std::vector<FileEntry>& found, int* error) {
    *error = -1;
    BootSector first[2];
    if (!ReadAt(0, first, sizeof first)) return false;
    if (!HasBootSignature(first[0])) {
        *error = -7;
        return false;
    }
    const BootSector& volume1 = first[0].bpb.totSec32 == 0 ? first[1] : first[0];
    if (!HasXhLabel(volume1, VolumeTypeOf(volume1, false))) {
        *error = -7;
        return false;
    }
    BootSector volume2;
    if (!ReadAt(VBR_START_ADDR, &volume2, sizeof volume2)) return false;
    const char type2 = VolumeTypeOf(volume2, true);
    if (!HasBootSignature(volume2) || type2 == '0') return false;
    const uint64_t dataOffset = Volume2DataOffset(volume2, type2);
    // Root entries take 32 bytes each, rounded up to whole sectors: 512 entries give 32 sectors, 1
    // entry gives 1.
    const uint64_t rootSectors = (uint64_t{volume2.bpb.rootEntries} * 32 + 511) / 512;
    // With 64 sectors per cluster and 32 root sectors, the data must begin at sector 96 or later,
    // since 96 + 32 reaches 2 x 64.
    if (dataOffset == 0 || dataOffset / 512 + rootSectors < 2u * volume2.bpb.sectorsPerCluster) return false;
    m_tableOffset = VBR_START_ADDR + dataOffset;

    uint64_t cardBytes = 0;
    if (!GetDeviceSize(cardBytes)) return false;
    DirFileEntry table[kFileEntryCount];
    uint8_t lockMap[kCardSectorSize];
    if (!ReadAt(m_tableOffset, table, sizeof table) || !ReadAt(m_tableOffset + kLockMapOffset, lockMap, sizeof lockMap))
        return false;

    uint8_t header[slot::kSector];
    // Cleared first, so that indexes not filled by this scan read 0 and no size survives from an
    // earlier card.
    m_slotBytes.fill(0);
    for (const ListedRecord& listed : ListTableRecords(table)) {
        const DirFileEntry& record = table[listed.tablePosition];
        // A bad record is skipped alone, but an unreadable header sector below fails the whole
        // scan.
        if (CheckCardRecord(record, m_tableOffset, cardBytes) != CardRecordProblem::None) continue;
        if (!ReadAt(SlotAddress(m_tableOffset, record.FirstCluster()), header, sizeof header)) return false;
        if (std::memcmp(header, "RIFF", 4) != 0) continue;  // deleted or never written
        // The map holds two bytes per index and the flags are the second: index 5 reads byte 11.
        found.push_back(MakeFileEntry(record, listed, header, lockMap[2 * listed.lockMapIndex + 1]));
        m_slotBytes[listed.lockMapIndex] = record.size;
    }
    *error = 0;
    // No recordings is false with *error 0, which also keeps the caller from taking front() of an
    // empty list.
    if (found.empty()) ScanTrace("CSourceBoxCtx::OpenCardAndScan - no recording on the card\n");
    return !found.empty();
}

// Needs the m_tableOffset set by a scan.
uint64_t CSourceBoxCtx::SlotOf(const FileEntry& recording) const {
    return SlotAddress(m_tableOffset, recording.Cluster());
}
