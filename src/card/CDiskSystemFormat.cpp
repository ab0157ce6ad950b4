// FormatXH, RestoreFat32 and the volume arithmetic they write.
#include <algorithm>
#include <cstring>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "card/FatBootSector.h"
#include "card/LittleEndian.h"
#include "platform/base/Trace.h"

// Builds the FAT32 volumes and fills volume 2 with preallocated recording files. MakeVolume writes
// an empty volume, PrepareXHFiles adds the file table, marker and cluster chains on top of it, and
// FormatVolume2 runs both and then resets the slots, the time zone and the firmware slots. The
// device must already be open for writing, and flushing is left to the caller. The file count
// found by PrepareXHFiles stays in m_fileCount for the progress steps.
XH_TRACE_ROUTINE(FormatTrace, "CDiskSystem")

namespace {

constexpr uint64_t kSector = 512;
constexpr uint32_t kFatChunkSectors = 64;

void Report(FormatProgressFn progress, void* user, int percent) {
    if (progress) progress(user, percent);
}

// Fills one 32-byte directory entry; the bytes it leaves alone rely on the caller's zeroed table.
// The name is exactly eight characters, so the terminator is not copied.
void PutTableRecord(uint8_t* r, uint32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "PICT%04u", number);
    std::memcpy(r, name, 8);
    std::memcpy(r + 8, "AVI", 3);
    r[11] = kAttrArchive;
    // Files lie back to back from cluster 3, 4096 clusters each. File 2 starts at 4099; file 17
    // starts at 65539, stored as high word 1 and low word 3.
    const uint32_t cluster = 3 + kClustersPerXhFile * (number - 1);
    PutLe16(r + 20, static_cast<uint16_t>(cluster >> 16));
    PutLe16(r + 26, static_cast<uint16_t>(cluster & 0xFFFF));
    PutLe32(r + 28, static_cast<uint32_t>(kSlotBytes));
}

}  // namespace

// The members and outputs change only on success, and any output may be null.
bool CDiskSystem::CalcChsGeometry(uint64_t sectors, uint16_t* cylinders, uint8_t* heads,
                                  uint8_t* sectorsPerTrack) {
    ChsGeometry chs;
    if (!::CalcChsGeometry(sectors, chs)) return false;
    m_cylinders = chs.cylinders;
    m_heads = chs.heads;
    m_sectorsPerTrack = chs.sectorsPerTrack;
    if (cylinders) *cylinders = chs.cylinders;
    if (heads) *heads = chs.heads;
    if (sectorsPerTrack) *sectorsPerTrack = chs.sectorsPerTrack;
    return true;
}

bool CDiskSystem::MakeVolume(uint64_t cardSectors, VolumeKind kind, FormatProgressFn progress,
                             void* user) {
    VolumeGeometry g;
    if (!CalcVolumeGeometry(cardSectors, kind, g)) return false;
    CalcChsGeometry(cardSectors - g.startSector, nullptr, nullptr, nullptr);
    const bool plain = kind == VolumeKind::PlainFat32;
    const uint64_t start = g.startSector * kSector;

    const SectorBytes boot = BuildFat32BootSector(g, kind);
    const SectorBytes fsInfo = BuildFat32FsInfo();
    // Reserved area: the boot sector stays invalid (no cluster size, no
    // signature) until the FATs and the root cluster are written.
    std::vector<uint8_t> reserved(g.rsvdSecCnt * kSector, 0);
    std::copy(boot.begin(), boot.end(), reserved.begin());
    reserved[13] = 0;
    reserved[510] = reserved[511] = 0;
    std::copy(fsInfo.begin(), fsInfo.end(), reserved.begin() + kSector);
    // Sectors 6 and 7 hold the backup copies, so the reserved area must have at least 8 sectors.
    // This copy of the boot sector is complete; just the one in sector 0 is held back.
    std::copy(boot.begin(), boot.end(), reserved.begin() + 6 * kSector);
    std::copy(fsInfo.begin(), fsInfo.end(), reserved.begin() + 7 * kSector);
    if (!WriteAt(start, reserved.data(), reserved.size())) return false;

    // Counts more than the FAT sectors, so the loop stays below 100 percent until the boot sector
    // is valid.
    const uint64_t total = uint64_t{g.DataStart()} + g.sectorsPerCluster;
    std::vector<uint8_t> chunk(kFatChunkSectors * kSector, 0);
    uint64_t fatSectorsWritten = 0;
    for (uint32_t f = 0; f < g.numFats; ++f) {
        const uint64_t fatStart = start + (uint64_t{g.rsvdSecCnt} + uint64_t{f} * g.fatSz) * kSector;
        for (uint32_t done = 0; done < g.fatSz;) {
            // A FAT of 100 sectors goes out as 64 and then 36.
            const uint32_t n = std::min(kFatChunkSectors, g.fatSz - done);
            std::fill(chunk.begin(), chunk.end(), 0);
            // Entries 0 and 1 are reserved and entry 2 ends the root directory's one-cluster
            // chain. They belong at the start of each FAT, so the buffer is cleared on every pass.
            if (done == 0) {
                PutLe32(&chunk[0], 0x0FFFFFF8);
                PutLe32(&chunk[4], 0x0FFFFFFF);
                PutLe32(&chunk[8], 0x0FFFFFFF);
            }
            if (!WriteAt(fatStart + uint64_t{done} * kSector, chunk.data(), n * kSector)) return false;
            done += n;
            fatSectorsWritten += n;
            if (plain) Report(progress, user, static_cast<int>(fatSectorsWritten * 100 / total));
        }
    }
    // A zeroed root cluster reads as an empty directory; old data there would show up as entries.
    if (!WriteZeroSectors(start + uint64_t{g.DataStart()} * kSector, g.sectorsPerCluster))
        return false;
    // The boot sector as read back, made valid.
    SectorBytes check{};
    if (!ReadAt(start, check.data(), check.size())) return false;
    check[13] = g.sectorsPerCluster;
    check[510] = 0x55;
    check[511] = 0xAA;
    if (!WriteAt(start, check.data(), check.size())) return false;
    if (plain) Report(progress, user, 100);
    return true;
}

// Without create this only reads the boot sector and returns the offset. The first buffer must
// hold 512 bytes. A failed first read closes the device, while the later failures return 0 and
// leave it open.
uint64_t CDiskSystem::PrepareXHFiles(uint64_t cardSectors, uint8_t* buffer1, uint8_t* /*buffer2*/,
                                     bool create) {
    if (!ReadAt(kVolume2Address, buffer1, kSector)) {
        CloseDevice();
        return 0;
    }
    FatVolumeInfo info;
    if (!IsFatBootSector(buffer1) || !ReadFatVolumeInfo(buffer1, info)) return 0;
    m_dataAreaStart = info.dataStart;
    const uint64_t d = uint64_t{info.dataStart} * kSector;
    if (!create) return d;

    const uint32_t files = XhFileCount(info.dataClusters);
    const uint64_t t = kVolume2Address + d;
    // Slots are addressed in 32 KiB clusters; the whole layout must lie on the card.
    if (files == 0 || info.sectorsPerCluster != kXhSectorsPerCluster) return 0;
    // The table takes the first data cluster and the files follow, hence the extra 1: one file
    // ends 4097 clusters, or 128 MiB + 32 KiB, after the start of the data area.
    const uint64_t lastSlotEnd = t + (uint64_t{kClustersPerXhFile} * files + 1) * kXhClusterBytes;
    if (lastSlotEnd > cardSectors * kSector) return 0;
    m_fileCount = files;

    std::vector<uint8_t> table(kFileEntryTableBytes, 0);
    for (uint32_t i = 1; i <= files; ++i) PutTableRecord(&table[(i - 1) * 32], i);
    // Rounds up to whole sectors of 16 records: 16 files need 1 sector, 17 need 2.
    const size_t tableSectors = (files - 1) * 32 / kSector + 1;
    if (!WriteAt(t, table.data(), tableSectors * kSector)) return 0;

    SectorBytes marker{};
    marker[0] = 'X';
    marker[1] = 'H';
    PutLe32(&marker[2], static_cast<uint32_t>(cardSectors - kVolume2Sector));
    marker[6] = 0xAA;
    marker[7] = 0x55;
    if (!WriteAt(t + kMarkerOffset, marker.data(), marker.size())) return 0;

    // One chain of 4096 clusters per file, from cluster 3 on.
    const uint64_t fatAddress = kVolume2Address + uint64_t{info.rsvdSecCnt} * kSector;
    // Each file needs 4096 entries of 4 bytes. The extra sector makes room for the three entries
    // before cluster 3 and keeps the length a multiple of 512.
    std::vector<uint8_t> fat(size_t{files} * 16384 + 512, 0);
    // Read first so that entries 0 to 2, written by MakeVolume, survive.
    if (!ReadAt(fatAddress, fat.data(), fat.size())) return 0;
    for (uint32_t k = 0; k < files; ++k) {
        // File 0 links 3 to 4, 4 to 5 and so on up to 4098, which gets the end mark; file 1 starts
        // at 4099.
        const uint32_t first = 3 + kClustersPerXhFile * k;
        for (uint32_t c = first; c < first + kClustersPerXhFile; ++c)
            PutLe32(&fat[c * 4], c + 1 == first + kClustersPerXhFile ? 0x0FFFFFFF : c + 1);
    }
    if (!WriteAt(fatAddress, fat.data(), fat.size())) return 0;
    std::vector<uint8_t> back(fat.size());
    // The chains are compared with what the card returns, so a card that drops writes without an
    // error can fail here.
    if (!ReadAt(fatAddress, back.data(), back.size()) || back != fat) return 0;
    return d;
}

bool CDiskSystem::FormatVolume2(uint64_t cardSectors, FormatProgressFn progress, void* user) {
    if (!MakeVolume(cardSectors, VolumeKind::XhVolume2, nullptr, nullptr)) return false;
    SectorBytes b1{}, b2{};
    const uint64_t d = PrepareXHFiles(cardSectors, b1.data(), b2.data(), true);
    if (d == 0) return false;
    const uint64_t t = kVolume2Address + d;
    std::vector<uint8_t> table(kFileEntryTableBytes);
    // Works from the table as the card returns it, which also checks that the records arrived.
    if (!ReadAt(t, table.data(), table.size())) return false;
    // Runs from 5 towards 98 and leaves 100 to FormatXH. Two files report 5 and 51.
    double percent = 5;
    for (size_t i = 0; i < kFileEntryCount; ++i) {
        const uint8_t* r = &table[i * 32];
        // A zero first byte ends the table; 0xE5 marks a deleted entry in FAT.
        if (r[0] == 0) break;
        if (r[0] == 'D' || r[0] == 0xE5) continue;
        if (r[0] != 'P') {
            FormatTrace("FormatXH: unexpected table record %zu\n", i);
            return false;
        }
        const uint32_t cluster = (uint32_t{GetLe16(r + 20)} << 16) | GetLe16(r + 26);
        // Data clusters count from 2, so cluster 3 lies 32 KiB after the table start. Clearing one
        // sector per file avoids rewriting the whole 128 MiB slot.
        if (cluster < 2 || !WriteZeroSectors(t + (uint64_t{cluster} - 2) * kXhClusterBytes, 1))
            return false;
        Report(progress, user, static_cast<int>(percent));
        // The count is not zero here, as PrepareXHFiles has refused a layout without files.
        percent += 93.0 / m_fileCount;
    }
    SectorBytes settings{};
    // Read, changed and written back, so the other bytes of the sector keep their values.
    if (!ReadAt(t + kSettingsOffset, settings.data(), settings.size())) return false;
    settings[40] = 'U';
    // Negative hours are stored in two's complement: -5 becomes 0xFB.
    settings[41] = static_cast<uint8_t>(static_cast<int8_t>(m_timeZoneHours()));
    if (!WriteAt(t + kSettingsOffset, settings.data(), settings.size())) return false;
    SectorBytes empty;
    empty.fill(0xFF);
    // Overwrites the first sector of each firmware slot and leaves the rest of the slot as it was.
    return WriteAt(kFirmwareSlotA, empty.data(), empty.size()) &&
           WriteAt(kFirmwareSlotB, empty.data(), empty.size());
}
