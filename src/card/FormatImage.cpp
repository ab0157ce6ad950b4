/*
 * Builds a FAT16 system area in a zeroed buffer. The boot fields and the sector constants must
 * agree: 4 reserved sectors put the first FAT at 4, 30 sectors per FAT the second at 34 and the
 * root at 64, and 512 root entries end at sector 96, or 49152 bytes.
 */
#include "card/FormatImage.h"

#include <cstring>

#include "card/LittleEndian.h"

namespace {

constexpr size_t kFirstFatSector = 4;
constexpr size_t kSecondFatSector = 34;
constexpr size_t kRootDirSector = 64;

void PutFatStart(uint8_t* fat) {
    // Fills the two reserved FAT entries; the first byte repeats the media byte at 21.
    const uint8_t media[] = {0xF8, 0xFF, 0xFF, 0xFF};
    std::memcpy(fat, media, sizeof media);
}

}  // namespace

std::vector<uint8_t> BuildFormatImage() {
    std::vector<uint8_t> image(kFormatImageSize, 0);
    uint8_t* s = image.data();
    const uint8_t jump[] = {0xEB, 0x3C, 0x90};
    std::memcpy(s, jump, sizeof jump);
    std::memcpy(s + 3, "X&H LABS", 8);
    PutLe16(s + 11, 512);
    s[13] = 32;
    PutLe16(s + 14, 4);
    s[16] = 2;
    PutLe16(s + 17, 512);
    s[21] = 0xF8;
    PutLe16(s + 22, 30);
    PutLe16(s + 24, 63);
    PutLe16(s + 26, 255);
    PutLe32(s + 32, 0x3C000);  // the formatter puts the card's size here
    s[38] = 0x29;
    // IsRecorderVolume1 looks for the leading "XHFS" at this offset.
    std::memcpy(s + 43, "XHFSFATDISK", 11);
    std::memcpy(s + 54, "FAT16   ", 8);
    s[510] = 0x55;
    s[511] = 0xAA;
    PutFatStart(s + kFirstFatSector * 512);
    PutFatStart(s + kSecondFatSector * 512);
    uint8_t* label = s + kRootDirSector * 512;
    std::memcpy(label, "DE_RODA    ", 11);
    // Attribute 0x08 makes this entry the volume label, not a file.
    label[11] = 0x08;
    return image;
}
