/*
 * Classifies boot sectors by their text fields and finds where volume 2's data begins. The type
 * character from VolumeTypeOf tells the other functions which FAT layout to read.
 */
#include "card/CardVolumes.h"

#include <cstring>

namespace {
bool TextAt(const BootSector& s, size_t offset, const char* text) {
    return std::memcmp(s.bytes + offset, text, std::strlen(text)) == 0;
}
}  // namespace

bool HasBootSignature(const BootSector& sector) { return sector.fat16.signature == kBootSignature; }

char VolumeTypeOf(const BootSector& sector, bool volume2) {
    if (TextAt(sector, 54, "FAT12") || TextAt(sector, 54, "FAT16")) return '1';
    if (TextAt(sector, 82, "FAT32")) return '3';
    // These names count for volume 2 alone; on volume 1 they give '0'.
    if (volume2 && (TextAt(sector, 82, "XHFS ") || TextAt(sector, 82, "XHFAT"))) return '3';
    return '0';
}

bool HasXhLabel(const BootSector& volume1, char volume1Type) {
    return TextAt(volume1, volume1Type == '3' ? 71 : 43, "XHFS");
}

uint64_t Volume2DataOffset(const BootSector& volume2, char volume2Type) {
    const FatBpb& bpb = volume2.bpb;
    if (bpb.bytesPerSector != kCardSectorSize || bpb.sectorsPerCluster != kXhSectorsPerCluster) return 0;
    uint64_t fatSz = volume2Type == '1' ? bpb.fatSz16 : volume2.fat32.fatSz32;
    if (volume2Type != '1' && fatSz > kMaxFatSz32) return 0;
    // Reserved sectors plus all FATs: 32 + 2 x 1000 is 2032 sectors, or 1,040,384 bytes. A result
    // of 0 means an unusable layout.
    uint64_t sectors = bpb.rsvdSecCnt + uint64_t{bpb.numFats} * fatSz;
    if (sectors == 0) return 0;
    return sectors * kCardSectorSize;
}
