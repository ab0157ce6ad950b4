#pragma once
// Reading the two volumes of a card: their type, whether the card is the
// recorder's, and where the table of recordings lies.

#include <cstdint>

#include "card/CardLayout.h"

// '1' FAT12/16 ("FAT12"/"FAT16" at 54), '3' FAT32 ("FAT32" at 82, and for
// volume 2 also "XHFS " or "XHFAT"), '0' unrecognised.
char VolumeTypeOf(const BootSector& sector, bool volume2);
bool HasBootSignature(const BootSector& sector);
// "XHFS" at the label of a volume 1 of that type (71 for '3', else 43).
bool HasXhLabel(const BootSector& volume1, char volume1Type);

// Bytes from VBR_START_ADDR to volume 2's data area, (RsvdSecCnt + NumFATs
// x FATSz) x 512; 0 when the volume cannot hold the layout: sectors other
// than 512 bytes, clusters other than 64 sectors (slots are addressed in
// 32 KiB clusters), FATSz32 above 0xFFFFF, or no sectors before the data.
uint64_t Volume2DataOffset(const BootSector& volume2, char volume2Type);
