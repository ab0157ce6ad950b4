/*
 * Reads the side data of one recording from its open card slot and passes each piece to the caller
 * in a heap buffer. The GPS, G-sensor and IQ reads share one block reader, which checks the
 * block's tag and length before it copies out the records behind the block header. The recording's
 * own header is not stored in that form: it is put together from fields of the slot's first sector
 * and the last entry of the AVI index.
 */
#include "media/avi/XHCardAVICodec.h"

#include <cstdlib>
#include <cstring>

#include "media/avi/FileRead.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(CardCodecTrace, "XHCardAVICodec")

XHCardAVICodec::XHCardAVICodec(std::unique_ptr<FileIOInstance> reader, std::unique_ptr<FileIOInstance> writer)
    : RecordingCodec(std::move(reader), std::move(writer)) {}

// A block holds at most 32 KiB, header included; a larger count is refused.
uint8_t* XHCardAVICodec::ReadCardSlotBlock(SlotBlock which, uint32_t* size, uint8_t* header) {
    struct Block {
        uint64_t offset;
        uint32_t tag, headerBytes;
    };
    static const Block kBlocks[] = {{slot::kGpsBlock, fourcc::kXHGI, slot::kBlockHeader},
                                    {slot::kGSensorBlock, fourcc::kXHGS, slot::kBlockHeader},
                                    {slot::kIqBlock, fourcc::kXHIQ, slot::kIqHeader}};
    // The enum value is the table index, so kBlocks must keep the order of SlotBlock.
    const Block& b = kBlocks[int(which)];
    if (size) *size = 0;
    FileIOInstance& file = *readFile;
    if (!file.IsOpen()) return nullptr;
    uint8_t sector[slot::kSector];
    if (!ReadFileAt(file, b.offset, sector, sizeof sector) || LoadLe32(sector) != b.tag) return nullptr;
    uint32_t n = LoadLe32(sector + 4);
    // Once this passes, header plus records is at most kBlockMax, so the sum below cannot wrap.
    if (n == 0 || n > slot::kBlockMax - b.headerBytes) return nullptr;
    // Rounds header and records up to whole sectors. If a sector is 512 bytes, an 8-byte header
    // and 1000 bytes of records make 1008, so 1024 are read.
    uint32_t span = (b.headerBytes + n + slot::kSector - 1) / slot::kSector * slot::kSector;
    uint8_t* whole = static_cast<uint8_t*>(std::malloc(span));
    uint8_t* records = static_cast<uint8_t*>(std::malloc(n));
    bool ok = whole && records && ReadFileAt(file, b.offset, whole, span);
    if (ok) {
        std::memcpy(records, whole + b.headerBytes, n);
        if (header) std::memcpy(header, whole, b.headerBytes);
        if (size) *size = n;
    }
    std::free(whole);
    if (!ok) {
        std::free(records);
        return nullptr;
    }
    return records;
}

uint8_t* XHCardAVICodec::ReadGpsData(uint32_t* size) { return ReadCardSlotBlock(SlotBlock::kGps, size); }

uint8_t* XHCardAVICodec::ReadGSensorData(uint32_t* size, GSensorBlockInfo* info) {
    uint32_t n = 0;
    uint8_t* samples = ReadCardSlotBlock(SlotBlock::kGSensor, &n);
    if (size) *size = n;
    if (info) {
        std::memset(info, 0, sizeof *info);
        if (samples) {
            info->byteCount = n;
            // A failed gain read costs only the gains, which go back to zero; the samples are
            // still returned.
            if (!ReadFileAt(*readFile, slot::AVI_GSENSOR_XYZ_ADDR, info->gain, sizeof info->gain)) {
                std::memset(info->gain, 0, sizeof info->gain);
                CardCodecTrace("XHCardAVICodec::ReadGSensorData - Read AVI_GSENSOR_XYZ_ADDR failed \n");
            }
        }
    }
    return samples;
}

uint8_t* XHCardAVICodec::ReadIqData(uint32_t* size, uint8_t* header) {
    uint8_t head[slot::kIqHeader] = {};
    uint8_t* records = ReadCardSlotBlock(SlotBlock::kIq, size, head);
    if (header && records) std::memcpy(header, head, sizeof head);
    return records;
}

uint8_t* XHCardAVICodec::ReadHeader(uint32_t* size) { return ReadCardAviHeader(size); }

// Unlike the block reads, a failure here leaves size untouched. Fields not set below stay zero
// from calloc.
uint8_t* XHCardAVICodec::ReadCardAviHeader(uint32_t* size) {
    FileIOInstance& file = *readFile;
    if (!file.IsOpen()) return nullptr;
    uint8_t sector[slot::kSector];
    if (!ReadFileAt(file, 0, sector, sizeof sector)) return nullptr;
    XHAviHeader* h = static_cast<XHAviHeader*>(std::calloc(1, sizeof(XHAviHeader)));
    if (!h) return nullptr;
    std::memcpy(h->tag, "0040", 4);
    std::memcpy(h->startTime, sector + slot::kStartTime, sizeof h->startTime);
    h->framesPerSecond = sector[slot::kFrameRate];
    h->frameCount = LoadLe32(sector + slot::kTotalFrames);
    uint32_t width = LoadLe32(sector + slot::kWidth), height = LoadLe32(sector + slot::kHeight);
    h->groupByte = sector[slot::kGroupByte];

    if (h->frameCount != 0) {
        // 'idx1' follows the movie list; its size must stay inside the slot.
        uint64_t listSize = LoadLe32(sector + slot::kMovieListSize);
        uint8_t at[slot::kSector];
        if (!ReadFileAt(file, listSize + 500, at, sizeof at)) {
            std::free(h);
            return nullptr;
        }
        // The buffer starts 8 bytes before the 'idx1' tag, so the chunk size lies at 12 and the
        // entries begin at listSize + 516.
        uint64_t indexBytes = LoadLe32(at + 12);
        uint64_t entries = indexBytes / sizeof(AVIINDEX_ENTRY);
        bool inSlot = listSize + 516 + indexBytes <= FileSize(file);
        // An index that is empty, has three or more entries per frame or runs past the slot is
        // ignored, and sizeMiB stays 0. For 100 frames, 299 entries pass and 300 do not.
        if (entries != 0 && entries < 3 * uint64_t(h->frameCount) && inSlot) {
            uint8_t last[sizeof(AVIINDEX_ENTRY)];
            if (!ReadFileAt(file, listSize + 500 + 16 + (entries - 1) * 16, last, sizeof last)) {
                std::free(h);
                return nullptr;
            }
            // The last entry's offset and length, plus 66048, cut down to whole MiB: offset
            // 20,000,000 and length 30,000 give 20,096,048, which is stored as 19.
            uint64_t end = uint64_t(LoadLe32(last + 8)) + LoadLe32(last + 12) + 66048;
            h->sizeMiB = uint16_t(end >> 20);
        }
    }
    h->resolution = ResolutionCode(width, height);
    h->emptyFlag = h->frameCount == 0 ? 1 : 0;
    if (size) *size = sizeof(XHAviHeader);
    return reinterpret_cast<uint8_t*>(h);
}
