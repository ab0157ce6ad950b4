#pragma once
// The recorder's card layout ("XH Disk Format"): byte addresses on the raw
// card and the records found there. All fields are little-endian and every
// record is packed, because they are read and written as raw sectors.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "card records are read in place");

constexpr uint32_t kCardSectorSize = 512;
// Volume 2, whose first data cluster holds the table of recordings.
constexpr uint64_t VBR_START_ADDR = 0x8000000;
constexpr uint64_t kFirmwareSlotA = 0x7800000;
constexpr uint64_t kFirmwareSlotB = 0x7D00000;
// Volume 2 clusters: 64 sectors; slots and files are addressed by cluster.
constexpr uint32_t kXhSectorsPerCluster = 64;
constexpr uint64_t kXhClusterBytes = 0x8000;
constexpr uint64_t kSlotBytes = 0x8000000;
constexpr uint32_t kMaxFatSz32 = 0xFFFFF;
// Offsets from the table address T.
constexpr size_t kFileEntryCount = 256;
constexpr size_t kFileEntryTableBytes = 8192;
constexpr uint64_t kLockMapOffset = 0x2000;
constexpr uint64_t kMarkerOffset = 0x2200;
constexpr uint64_t kSettingsOffset = 0x2400;
// Lock flags: a file is locked when its lock byte has one of these bits.
constexpr uint8_t kLockMask = 0x0A;
// Attribute bits of table records.
constexpr uint8_t kAttrVolumeLabel = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;
constexpr uint8_t kAttrNotAFile = 0x90;  // directory 0x10 or 0x80
constexpr uint16_t kBootSignature = 0xAA55;

#pragma pack(push, 1)

// Fields shared by every FAT boot sector (offsets 0 to 35).
struct FatBpb {
    uint8_t jump[3];
    char oemName[8];
    uint16_t bytesPerSector;   // 11
    uint8_t sectorsPerCluster; // 13
    uint16_t rsvdSecCnt;       // 14
    uint8_t numFats;           // 16
    uint16_t rootEntries;      // 17
    uint16_t totSec16;         // 19
    uint8_t media;             // 21
    uint16_t fatSz16;          // 22
    uint16_t secPerTrack;      // 24
    uint16_t numHeads;         // 26
    uint32_t hiddenSectors;    // 28
    uint32_t totSec32;         // 32
};
static_assert(sizeof(FatBpb) == 36);

// Volume 1 as a FAT12/16 boot sector.
struct Fat16BootSector {
    FatBpb bpb;
    uint8_t driveNumber;       // 36
    uint8_t reserved1;         // 37
    uint8_t bootSignature;     // 38: 0x29
    uint32_t volumeSerial;     // 39
    char volumeLabel[11];      // 43: "XHFS..." on a recorder card
    char fsType[8];            // 54: "FAT16   "
    uint8_t bootCode[448];
    uint16_t signature;        // 510
};
static_assert(sizeof(Fat16BootSector) == 512);
static_assert(offsetof(Fat16BootSector, volumeLabel) == 43);
static_assert(offsetof(Fat16BootSector, fsType) == 54);

// Volume 2 (and a volume 1 that types as FAT32).
struct Fat32BootSector {
    FatBpb bpb;
    uint32_t fatSz32;          // 36
    uint16_t extFlags;         // 40
    uint16_t fsVersion;        // 42
    uint32_t rootCluster;      // 44
    uint16_t fsInfoSector;     // 48
    uint16_t backupBootSector; // 50
    uint8_t reserved[12];      // 52
    uint8_t driveNumber;       // 64
    uint8_t reserved1;         // 65
    uint8_t bootSignature;     // 66
    uint32_t volumeSerial;     // 67
    char volumeLabel[11];      // 71
    char fsType[8];            // 82: "FAT32   ", "XHFS    " or "XHFAT..."
    uint8_t bootCode[420];
    uint16_t signature;        // 510
};
static_assert(sizeof(Fat32BootSector) == 512);
static_assert(offsetof(Fat32BootSector, volumeLabel) == 71);
static_assert(offsetof(Fat32BootSector, fsType) == 82);

union BootSector {
    uint8_t bytes[512];
    FatBpb bpb;
    Fat16BootSector fat16;
    Fat32BootSector fat32;
};
static_assert(sizeof(BootSector) == 512);

// At the start of a firmware slot; all 0xFF when the slot is empty.
struct FirmwareHeaderSector {
    uint32_t tag;              // 16-bit word sum of the image file
    uint32_t imageBytes;       // a multiple of 512
    uint8_t zero[504];
};
static_assert(sizeof(FirmwareHeaderSector) == 512);

// A record of the file-entry table: a FAT short directory entry. In the
// card reader's list three fields carry loaded values instead (see the
// accessors): the attribute holds the lock byte, ntRes the list index and
// wrtDate the lock map's byte 0.
struct DirFileEntry {
    char name[8];              // 0: "PICT0001"
    char ext[3];               // 8: "AVI"
    uint8_t attribute;         // 11
    uint8_t ntRes;             // 12
    uint8_t crtTimeTenth;      // 13
    uint16_t crtTime;          // 14
    uint16_t crtDate;          // 16
    uint16_t lstAccDate;       // 18
    uint16_t firstClusterHigh; // 20
    uint16_t wrtTime;          // 22
    uint16_t wrtDate;          // 24
    uint16_t firstClusterLow;  // 26
    uint32_t size;             // 28

    uint32_t FirstCluster() const { return (uint32_t{firstClusterHigh} << 16) | firstClusterLow; }
    // Of a listed entry.
    uint8_t LockByte() const { return attribute; }
    uint8_t ListIndex() const { return ntRes; }
    bool IsLocked() const { return (attribute & kLockMask) != 0; }
};
static_assert(sizeof(DirFileEntry) == 32);
static_assert(offsetof(DirFileEntry, firstClusterHigh) == 20);
static_assert(offsetof(DirFileEntry, wrtDate) == 24);
static_assert(offsetof(DirFileEntry, firstClusterLow) == 26);
static_assert(offsetof(DirFileEntry, size) == 28);

// One per listed file, in list order, in the lock map sector at T + 0x2000.
struct LockMapEntry {
    uint8_t byte0;             // carried into the list, read by nobody
    uint8_t lockFlags;         // locked when a bit of kLockMask is set
};
static_assert(sizeof(LockMapEntry) == 2);

struct LockMapSector {
    LockMapEntry entries[256];
};
static_assert(sizeof(LockMapSector) == 512);

// At T + 0x2200, written by the formatter.
struct MarkerSector {
    char xh[2];                // "XH"
    uint32_t sectorsAfterVolume1;  // card sectors - 0x40000
    uint8_t signature[2];      // AA 55
    uint8_t zero[504];
};
static_assert(sizeof(MarkerSector) == 512);

// At T + 0x2400: what the recorder reads at power-on.
struct SettingsSector {
    char passwordMd5[32];      // 0: lower-case hex; all zero = no password
    uint8_t zero[7];           // 32
    uint8_t tvOut;             // 39: 0 NTSC, 1 PAL
    uint8_t timeZoneValid;     // 40: 'U'
    int8_t timeZoneHours;      // 41
    uint8_t resolution720p;    // 42
    uint8_t fps30;             // 43
    uint8_t microphoneOff;     // 44
    uint8_t gSensor[3];        // 45: X, Y, Z sensitivity 1 to 20
    uint8_t deviceSettingsValid;  // 48: 0x55
    uint8_t rest[463];
};
static_assert(sizeof(SettingsSector) == 512);
static_assert(offsetof(SettingsSector, timeZoneHours) == 41);
static_assert(offsetof(SettingsSector, deviceSettingsValid) == 48);

// The head of the recorder's GPS log file.
struct GpsLogHeader {
    char tag[4];               // "GPSL"
    uint8_t unknown1[2];
    uint32_t startOffset;      // 6: oldest record, from byte 0x20000
    uint8_t unknown2[2];
    uint32_t endOffset;        // 12: behind the newest record, from byte 0x20000
};
static_assert(sizeof(GpsLogHeader) == 16);
static_assert(offsetof(GpsLogHeader, endOffset) == 12);
constexpr uint64_t kGpsLogRingStart = 0x20000;
constexpr uint64_t kGpsLogRingBytes = 0x7FE0000;

// A GPS log item: card time, file offset of a record block, index. Nothing
// fills or stores these; only the size is fixed.
struct GPSLOG_LIST {
    uint8_t time[6];           // year - 2000, month, day, hour, minute, second
    uint32_t offset;
    uint32_t index;
};
static_assert(sizeof(GPSLOG_LIST) == 14);

#pragma pack(pop)
