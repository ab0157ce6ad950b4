#pragma once
// Byte layout of the recorder's AVI recordings: fourccs, the AVI header
// records as stored (1-byte packing, little-endian) and the slot geometry.

#include <cstdint>
#include <cstring>

constexpr uint32_t MakeFourcc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

constexpr uint32_t AVI_HEADER_TAG = MakeFourcc("RIFF");
constexpr uint32_t AVI_HEADER_VIDEO = MakeFourcc("00dc");
constexpr uint32_t AVI_HEADER_VIDEO_PC = MakeFourcc("00db");
constexpr uint32_t AVI_HEADER_AUDIO = MakeFourcc("01wb");

namespace fourcc {
constexpr uint32_t kRiff = MakeFourcc("RIFF");
constexpr uint32_t kList = MakeFourcc("LIST");
constexpr uint32_t kAvi = MakeFourcc("AVI ");
constexpr uint32_t kAvix = MakeFourcc("AVIX");
constexpr uint32_t kHdrl = MakeFourcc("hdrl");
constexpr uint32_t kStrl = MakeFourcc("strl");
constexpr uint32_t kOdml = MakeFourcc("odml");
constexpr uint32_t kDmlh = MakeFourcc("dmlh");
constexpr uint32_t kMovi = MakeFourcc("movi");
constexpr uint32_t kAvih = MakeFourcc("avih");
constexpr uint32_t kStrh = MakeFourcc("strh");
constexpr uint32_t kStrf = MakeFourcc("strf");
constexpr uint32_t kIdx1 = MakeFourcc("idx1");
constexpr uint32_t kVids = MakeFourcc("vids");
constexpr uint32_t kAuds = MakeFourcc("auds");
constexpr uint32_t kMjpg = MakeFourcc("MJPG");
constexpr uint32_t kGps1 = MakeFourcc("gps1");
constexpr uint32_t kGsrh = MakeFourcc("gsrh");
constexpr uint32_t kGsr1 = MakeFourcc("gsr1");
constexpr uint32_t kIqdh = MakeFourcc("iqdh");
constexpr uint32_t kIqd1 = MakeFourcc("iqd1");
constexpr uint32_t kXhh1 = MakeFourcc("xhh1");
constexpr uint32_t kXHGI = MakeFourcc("XHGI");
constexpr uint32_t kXHGS = MakeFourcc("XHGS");
constexpr uint32_t kXHIQ = MakeFourcc("XHIQ");
}  // namespace fourcc

inline uint32_t LoadLe32(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline void StoreLe32(void* p, uint32_t v) {
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
    b[2] = uint8_t(v >> 16);
    b[3] = uint8_t(v >> 24);
}
inline void StoreLe16(void* p, uint16_t v) {
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

// The records below are stored little-endian; the system runs on
// little-endian machines only, so they are read and written as they lie.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian host required");

#pragma pack(push, 1)

struct AVIINDEX_ENTRY {
    uint32_t ckid;
    uint32_t flags;
    uint32_t offset;  // from the 'movi' fourcc to the chunk header
    uint32_t size;
};
static_assert(sizeof(AVIINDEX_ENTRY) == 16);

struct AviMainHeader {  // 'avih'
    uint32_t microSecPerFrame;
    uint32_t maxBytesPerSec;
    uint32_t paddingGranularity;
    uint32_t flags;
    uint32_t totalFrames;
    uint32_t initialFrames;
    uint32_t streams;
    uint32_t suggestedBufferSize;
    uint32_t width;
    uint32_t height;
    uint32_t reserved[4];
};
static_assert(sizeof(AviMainHeader) == 56);

struct AviStreamHeader {  // the first 48 bytes of 'strh'
    uint32_t fccType;
    uint32_t fccHandler;
    uint32_t flags;
    uint16_t priority;
    uint16_t language;
    uint32_t initialFrames;
    uint32_t scale;
    uint32_t rate;
    uint32_t start;
    uint32_t length;
    uint32_t suggestedBufferSize;
    uint32_t quality;
    uint32_t sampleSize;
};
static_assert(sizeof(AviStreamHeader) == 48);

struct AviBitmapInfoHeader {  // video 'strf'
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(AviBitmapInfoHeader) == 40);

struct AviWaveFormat {  // audio 'strf' (first 16 bytes)
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};
static_assert(sizeof(AviWaveFormat) == 16);

#pragma pack(pop)

constexpr uint32_t kAviIndexFlagKeyFrame = 0x10;
constexpr uint32_t kAvihHasIndex = 0x10;
constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatMsAdpcm = 2;
constexpr uint16_t kWaveFormatImaAdpcm = 0x11;

// A recording slot of the card.
namespace slot {
constexpr uint64_t kSlotSize = 0x8000000;
constexpr uint32_t kSector = 512;
constexpr uint32_t kBlockMax = 0x8000;         // a side-data block has 32 KiB
constexpr uint64_t kIqBlock = 0x7FE8000;       // XHIQ
constexpr uint64_t kGSensorBlock = 0x7FF0000;  // XHGS
constexpr uint64_t kGpsBlock = 0x7FF8000;      // XHGI
constexpr uint32_t kIqHeader = 12;
constexpr uint32_t kBlockHeader = 8;
// Header sector fields.
constexpr uint32_t kTotalFrames = 48;
constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 68;
constexpr uint32_t kFrameRate = 132;
constexpr uint32_t kVideoLength = 140;
constexpr uint32_t kStartTime = 310;
constexpr uint32_t AVI_GSENSOR_XYZ_ADDR = 317;
constexpr uint32_t kGroupByte = 321;
constexpr uint32_t kAudioLength = 408;
constexpr uint32_t kAudioBlockAlign = 452;  // the sound stream's strf nBlockAlign
constexpr uint32_t kMovieListSize = 504;
constexpr uint32_t kMovieFourcc = 508;
}  // namespace slot

// The OpenDML continuation begins once the movie data of a RIFF pass this.
constexpr uint64_t kAviRiffLimit = 0x7D000000;
