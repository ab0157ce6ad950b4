/*
 * Recognises FAT boot sectors, extracts their layout, and builds the boot and FSInfo sectors of a
 * new FAT32 volume. GetFatType is the gate for reading: ReadFatVolumeInfo goes on only with a type
 * it recognises, and the type decides which FAT size field counts. The sector pointers carry no
 * length, so callers must supply 512 readable bytes.
 */
#include "card/FatBootSector.h"

#include <cstring>

#include "card/LittleEndian.h"

namespace {

bool HasSignature(const uint8_t* s) { return s[510] == 0x55 && s[511] == 0xAA; }
bool TextAt(const uint8_t* s, int offset, const char* text) {
    return std::memcmp(s + offset, text, std::strlen(text)) == 0;
}

}  // namespace

int GetFatType(const uint8_t* s) {
    if (!HasSignature(s)) return 0;
    if (TextAt(s, 54, "FAT12")) return 1;
    if (TextAt(s, 54, "FAT16")) return 2;
    if (TextAt(s, 82, "FAT32") || TextAt(s, 82, "XHFS ") || TextAt(s, 82, "XHFAT")) return 3;
    return 0;
}

bool IsFatBootSector(const uint8_t* s) { return GetFatType(s) != 0; }

bool IsRecorderVolume1(const uint8_t* sector0, const uint8_t* sector1) {
    const uint8_t* s = GetLe32(sector0 + 32) == 0 ? sector1 : sector0;
    return HasSignature(s) && TextAt(s, 43, "XHFS");
}

bool ReadFatVolumeInfo(const uint8_t* s, FatVolumeInfo& info) {
    const int type = GetFatType(s);
    if (type == 0 || GetLe16(s + 11) != 512) return false;
    const uint32_t spc = s[13];
    if (spc == 0) return false;
    // Rounded up to whole sectors: 512 entries take 32. A FAT32 volume has 0 entries here and so
    // adds nothing.
    const uint32_t rootDirSectors = (GetLe16(s + 17) * 32u + 511) / 512;
    uint32_t totSec = GetLe16(s + 19);
    if (totSec == 0) totSec = GetLe32(s + 32);
    const uint32_t fatSz = type == 3 ? GetLe32(s + 36) : GetLe16(s + 22);
    if (type == 3 && fatSz > 0xFFFFF) return false;
    // Worked out in 64 bits so that a large FAT size cannot wrap the product.
    const uint64_t dataStart = uint64_t{s[16]} * fatSz + GetLe16(s + 14);
    if (dataStart + rootDirSectors < 2 * spc) return false;
    // Keeps the unsigned subtraction for dataClusters from going below zero.
    if (totSec < dataStart + rootDirSectors) return false;
    // This is the sector after the FATs; on FAT12 and FAT16 the root directory still comes before
    // the first cluster.
    info.dataStart = static_cast<uint32_t>(dataStart);
    info.dataClusters = (totSec - rootDirSectors - dataStart) / spc;
    info.rsvdSecCnt = GetLe16(s + 14);
    info.sectorsPerCluster = static_cast<uint8_t>(spc);
    return true;
}

SectorBytes BuildFat32BootSector(const VolumeGeometry& g, VolumeKind kind) {
    // Zero filling matters: the 16-bit root entry, total and FAT size fields stay 0, which sends
    // readers to the 32-bit fields.
    SectorBytes s{};
    s[0] = 0xE9;
    PutLe16(&s[11], 512);
    s[13] = g.sectorsPerCluster;
    PutLe16(&s[14], g.rsvdSecCnt);
    s[16] = g.numFats;
    s[21] = 0xF8;
    PutLe16(&s[24], g.chs.sectorsPerTrack);
    PutLe16(&s[26], g.chs.heads);
    PutLe32(&s[32], g.totSec);
    PutLe32(&s[36], g.fatSz);
    PutLe32(&s[44], 2);  // root cluster
    PutLe16(&s[48], 1);  // FSInfo sector
    PutLe16(&s[50], 6);  // backup boot sector
    s[66] = 0x29;
    PutLe32(&s[67], 0x12345678);
    // A plain card gets the space-padded label other systems expect.
    std::memcpy(&s[71], kind == VolumeKind::XhVolume2 ? "NO NAME\0\0\0\0" : "NO NAME    ", 11);
    // GetFatType looks for these texts at 82, so a change here needs the same change there.
    std::memcpy(&s[82], kind == VolumeKind::XhVolume2 ? "XHFS    " : "FAT32   ", 8);
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}

SectorBytes BuildFat32FsInfo() {
    SectorBytes s{};
    PutLe32(&s[0], 0x41615252);
    PutLe32(&s[484], 0x61417272);
    // 0xFFFFFFFF says that the free cluster count is unknown; the next field suggests cluster 2 as
    // the place to start searching.
    PutLe32(&s[488], 0xFFFFFFFF);
    PutLe32(&s[492], 2);
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}
