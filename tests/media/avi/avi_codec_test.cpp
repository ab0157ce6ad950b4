// The recording codecs: side data of PC files (appended chunks) and of card
// slots (fixed blocks, header sector), against the simulator's records.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "AviFixtures.h"
#include "card/DiskFileIO.h"
#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"
#include "support/MemoryFile.h"
#include "support/SlotMemoryFile.h"

using avitest::MakeRecording;
using avitest::PutLe32;
using avitest::Recording;
using testsupport::Json;
using testsupport::TempDir;

namespace {

// Two digits make one byte: 0aff becomes 10 and 255. An odd last digit is dropped.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The bytes a side-data read returns, its buffer freed.
template <class Read>
std::vector<uint8_t> Take(XHAVICodecInstance& codec, Read read) {
    uint32_t size = 0;
    uint8_t* data = read(&size);
    // The size counts only when data is not null, since a read that finds nothing may leave it as
    // it was. A null result gives an empty vector.
    std::vector<uint8_t> out(data, data + (data ? size : 0));
    codec.FreeData(data);
    return out;
}

void ExpectGps(const std::vector<uint8_t>& bytes, const Json& records) {
    // The exact size is checked first; it keeps the copies in the loop inside the buffer.
    ASSERT_EQ(bytes.size(), records.size() * sizeof(CardGpsRecord));
    for (size_t k = 0; k < records.size(); ++k) {
        CardGpsRecord r;
        // Records lie back to back in a plain byte buffer, so each is copied out instead of being
        // read through a cast pointer.
        std::memcpy(&r, bytes.data() + k * sizeof r, sizeof r);
        const Json& e = records[k];
        EXPECT_EQ(+r.frameIndex, e["frame"].integer());
        EXPECT_EQ(std::string(1, r.status), e["status"].string());
        // The manifest keeps a coordinate as whole part, fraction, digit count and hemisphere, in
        // that order.
        EXPECT_EQ(+r.latInt, e["lat"][0].integer());
        EXPECT_EQ(+r.latFrac, e["lat"][1].integer());
        EXPECT_EQ(+r.latDigits, e["lat"][2].integer());
        EXPECT_EQ(std::string(1, r.latHemisphere), e["lat"][3].string());
        EXPECT_EQ(+r.lonInt, e["lon"][0].integer());
        EXPECT_EQ(std::string(1, r.lonHemisphere), e["lon"][3].string());
        EXPECT_EQ(+r.speedInt, e["speed"][0].integer());
        EXPECT_EQ(+r.heading, e["heading"].integer());
        EXPECT_EQ(+r.time[5], e["time"][5].integer());
    }
}

void ExpectSamples(const std::vector<uint8_t>& bytes, const Json& samples) {
    // Same layout rule as for GPS: whole records without gaps, compared in the manifest's order.
    ASSERT_EQ(bytes.size(), samples.size() * sizeof(GSensorSample));
    for (size_t k = 0; k < samples.size(); ++k) {
        GSensorSample s;
        std::memcpy(&s, bytes.data() + k * sizeof s, sizeof s);
        EXPECT_EQ(+s.index, samples[k]["index"].integer());
        EXPECT_EQ(+s.x, samples[k]["x"].integer());
        EXPECT_EQ(+s.y, samples[k]["y"].integer());
        EXPECT_EQ(+s.z, samples[k]["z"].integer());
    }
}

TEST(PcCodec, ReadsTheAppendedChunks) {
    TempDir dir;
    for (const char* variant : {"normal", "avix"}) {
        // Both variants get the same checks, so finding the appended chunks must not depend on how
        // the RIFF part before them is laid out.
        Recording r = MakeRecording(dir, std::string(variant) + ".avi",
                                    {"--form", "pc", "--size", "160x120", "--seconds", "2", "--variant", variant,
                                     "--riff-limit", "50000"});
        XHAVICodec codec;
        ASSERT_EQ(codec.Open(r.file.string(), false), 0) << variant;
        ExpectGps(Take(codec, [&](uint32_t* n) { return codec.ReadGpsData(n); }), r.manifest["gps"]);
        GSensorBlockInfo info;
        // Filled with 0xEE so that a field the read leaves untouched does not pass for a real
        // value.
        std::memset(&info, 0xEE, sizeof info);
        ExpectSamples(Take(codec, [&](uint32_t* n) { return codec.ReadGSensorData(n, &info); }), r.manifest["gsensor"]);
        // One sample takes 8 bytes, so the count in the information record is the sample count
        // times 8.
        EXPECT_EQ(+info.byteCount, r.manifest["gsensor"].size() * 8);
        EXPECT_EQ(+info.gain[0], r.manifest["gains"][0].integer());
        EXPECT_EQ(+info.gain[2], r.manifest["gains"][2].integer());
        uint8_t iqHeader[12];
        EXPECT_EQ(Take(codec, [&](uint32_t* n) { return codec.ReadIqData(n, iqHeader); }), FromHex(r.manifest["iq"].string()));
        // The 12-byte header is returned apart from the data, beginning with its own four-letter
        // tag.
        EXPECT_EQ(std::memcmp(iqHeader, "XHIQ", 4), 0);
        std::vector<uint8_t> header = Take(codec, [&](uint32_t* n) { return codec.ReadHeader(n); });
        ASSERT_EQ(header.size(), 36u);
        XHAviHeader h;
        std::memcpy(&h, header.data(), sizeof h);
        // PC files carry 0400 here, while the header built from a card slot carries 0040.
        EXPECT_EQ(std::memcmp(h.tag, "0400", 4), 0);
        EXPECT_EQ(+h.frameCount, r.manifest["video_frames"].integer());
    }
}

TEST(PcCodec, AbsentChunksLeaveTheSizeAlone) {
    TempDir dir;
    Recording r = MakeRecording(dir, "plain.avi",
                                {"--form", "pc", "--size", "160x120", "--seconds", "1", "--variant", "noappend"});
    XHAVICodec codec;
    ASSERT_EQ(codec.Open(r.file.string(), false), 0);
    // An absent chunk gives null and keeps the caller's size, so 1234 must survive three reads.
    // The sensor information behaves differently: it is cleared, which the 0xEE filling makes
    // visible.
    uint32_t size = 1234;
    GSensorBlockInfo info;
    std::memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(codec.ReadGpsData(&size), nullptr);
    EXPECT_EQ(codec.ReadGSensorData(&size, &info), nullptr);
    EXPECT_EQ(codec.ReadHeader(&size), nullptr);
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(+info.byteCount, 0u);
    EXPECT_EQ(+info.gain[1], 0);
}

// A PC file of one tiny RIFF followed by the given top-level chunks.
std::vector<uint8_t> PcWith(const std::vector<std::vector<uint8_t>>& chunks) {
    // A 12-byte RIFF header and a 12-byte LIST header. The list size 4 covers only its type, and
    // the RIFF size 16 covers the AVI type plus the list. The extra chunks therefore start at 8 +
    // 16 = 24.
    std::vector<uint8_t> b(12 + 12);
    PutLe32(b, 0, fourcc::kRiff);
    PutLe32(b, 4, 16);
    PutLe32(b, 8, fourcc::kAvi);
    PutLe32(b, 12, fourcc::kList);
    PutLe32(b, 16, 4);
    PutLe32(b, 20, fourcc::kMovi);
    for (const auto& c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}

// The claimed size and the bytes really present are separate, so a chunk can lie about its length.
// No pad byte follows an odd size: a JUNK chunk of 3 bytes takes 11, and the next one starts right
// behind it.
std::vector<uint8_t> Chunk(const char* id, uint32_t size, size_t present) {
    std::vector<uint8_t> c(8 + present, 0x5A);
    PutLe32(c, 0, LoadLe32(id));
    PutLe32(c, 4, size);
    return c;
}

// Opens the bytes as a PC file and does one side-data read, chosen by the wanted chunk name. The
// codec lives only in here, so the result is a malloc copy that the caller must free; null means
// the chunk was not found.
uint8_t* ReadFrom(std::vector<uint8_t> bytes, uint32_t fourccWanted, uint32_t* size, GSensorBlockInfo* info = nullptr,
                  uint8_t* iq = nullptr) {
    auto file = std::make_unique<MemoryFile>(std::move(bytes));
    XHAVICodec codec(std::move(file), std::make_unique<MemoryFile>());
    EXPECT_EQ(codec.Open("pc", false), 0);
    uint8_t* data = nullptr;
    if (fourccWanted == fourcc::kGps1) data = codec.ReadGpsData(size);
    if (fourccWanted == fourcc::kGsr1) data = codec.ReadGSensorData(size, info);
    if (fourccWanted == fourcc::kIqd1) data = codec.ReadIqData(size, iq);
    std::vector<uint8_t> copy(data, data + (data ? *size : 0));
    codec.FreeData(data);
    if (!data) return nullptr;
    // The extra byte keeps the request above zero, because malloc(0) may return null and would
    // look like an absent chunk.
    uint8_t* out = static_cast<uint8_t*>(std::malloc(copy.size() + 1));
    std::memcpy(out, copy.data(), copy.size());
    return out;
}

TEST(PcCodec, AppendedWalkEndsOnSizesPastTheEnd) {
    uint32_t size = 0;
    // A chunk whose size would wrap a 32-bit position back onto itself.
    auto start = std::chrono::steady_clock::now();
    // The JUNK chunk sits at 24, and 8 + 0xFFFFFFF8 is 0 in 32 bits, so a walk adding in 32 bits
    // would stay at 24. Added in 64 bits, the position lies past the end and the walk stops before
    // gps1.
    EXPECT_EQ(ReadFrom(PcWith({Chunk("JUNK", 0xFFFFFFF8u, 0), Chunk("gps1", 32, 32)}), fourcc::kGps1, &size), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The wanted chunk claims more bytes than the file holds.
    EXPECT_EQ(ReadFrom(PcWith({Chunk("gps1", 1000, 10)}), fourcc::kGps1, &size), nullptr);
    // A RIFF size past the end of the file.
    std::vector<uint8_t> b = PcWith({Chunk("gps1", 32, 32)});
    // This overwrites the RIFF size. The appended chunks begin where the RIFF ends, which is now
    // past the file, so the intact gps1 is not found.
    PutLe32(b, 4, 0xFFFFFF00u);
    EXPECT_EQ(ReadFrom(b, fourcc::kGps1, &size), nullptr);
    // The well-formed file gives its chunk.
    uint8_t* ok = ReadFrom(PcWith({Chunk("JUNK", 3, 3), Chunk("gps1", 32, 32)}), fourcc::kGps1, &size);
    // An odd-sized chunk in front does not hide the wanted one.
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(size, 32u);
    std::free(ok);
}

// A slot-sized copy ends in megabytes of zeros (or other bytes that are no
// chunk header): the walk stops there instead of stepping through them.
TEST(PcCodec, AppendedWalkStopsAtATailThatHoldsNoChunks) {
    struct Case {
        const char* name;
        uint8_t fill;
    } cases[] = {{"zeros", 0x00}, {"erased flash", 0xFF}, {"control bytes", 0x01}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = PcWith({Chunk("JUNK", 0, 0), Chunk("gps1", 32, 32)});
        // 8u << 20 adds 8 MiB of filling behind the two chunks.
        bytes.resize(bytes.size() + (8u << 20), c.fill);
        auto file = std::make_unique<MemoryFile>(std::move(bytes));
        // The plain pointer is taken before the move; the codec then owns the file, so it may be
        // used only while the codec lives.
        MemoryFile* counted = file.get();
        XHAVICodec codec(std::move(file), std::make_unique<MemoryFile>());
        ASSERT_EQ(codec.Open("pc", false), 0) << c.name;
        // Counting starts after Open, so only the two chunk searches below are measured.
        const size_t readsBefore = counted->reads();
        uint32_t size = 0;
        uint8_t* gps = codec.ReadGpsData(&size);
        EXPECT_NE(gps, nullptr) << c.name << ": the chunks before the tail are still found";
        EXPECT_EQ(size, 32u) << c.name;
        codec.FreeData(gps);
        // No header chunk exists, so this search passes both chunks and runs into the tail.
        EXPECT_EQ(codec.ReadHeader(&size), nullptr) << c.name;
        // The limit covers both searches together. Zeros read as chunks of size 0 would move the
        // walk 8 bytes at a time, over a million steps through 8 MiB.
        EXPECT_LE(counted->reads() - readsBefore, 8u) << c.name;
    }
}

TEST(PcCodec, DescriptiveChunksFillOnlyTheirRecords) {
    uint32_t size = 0;
    GSensorBlockInfo info;
    // gsr1 without gsrh: zero information.
    std::memset(&info, 0xEE, sizeof info);
    // Only the information record matters here; the returned buffer is freed at once, and free
    // accepts null.
    std::free(ReadFrom(PcWith({Chunk("gsr1", 16, 16)}), fourcc::kGsr1, &size, &info));
    EXPECT_EQ(+info.byteCount, 0u);
    EXPECT_EQ(+info.gain[2], 0);
    // A longer gsrh or iqdh fills only the record.
    struct {
        GSensorBlockInfo info;
        uint8_t guard[4];
    } g;
    // The record takes 7 bytes and gsrh brings 11, so copying the whole chunk would overwrite the
    // four guard bytes. gain[2] is the last byte of the record and must be filled.
    std::memset(&g, 0xEE, sizeof g);
    std::free(ReadFrom(PcWith({Chunk("gsrh", 11, 11), Chunk("gsr1", 8, 8)}), fourcc::kGsr1, &size, &g.info));
    EXPECT_EQ(+g.info.gain[2], 0x5A);
    EXPECT_EQ(g.guard[0], 0xEE);
    uint8_t iq[16];
    std::memset(iq, 0xEE, sizeof iq);
    // Of the 20 bytes in iqdh only 12 belong to the caller's header: byte 11 is set and byte 12
    // keeps 0xEE.
    std::free(ReadFrom(PcWith({Chunk("iqdh", 20, 20), Chunk("iqd1", 8, 8)}), fourcc::kIqd1, &size, nullptr, iq));
    EXPECT_EQ(iq[11], 0x5A);
    EXPECT_EQ(iq[12], 0xEE);
}

TEST(CardCodec, ReadsTheSlotBlocksAndHeader) {
    TempDir dir;
    // Three different gains, so axes in the wrong order cannot pass.
    Recording r = MakeRecording(dir, "slot.avi", {"--size", "320x240", "--views", "2", "--seconds", "3", "--gains", "4,9,20"});
    // DiskFileIO lets the codec open the slot as an ordinary file by its path, with no card image
    // involved.
    XHCardAVICodec codec(std::make_unique<DiskFileIO>(), std::make_unique<DiskFileIO>());
    ASSERT_EQ(codec.Open(r.file.string(), false), 0);
    ExpectGps(Take(codec, [&](uint32_t* n) { return codec.ReadGpsData(n); }), r.manifest["gps"]);
    GSensorBlockInfo info;
    ExpectSamples(Take(codec, [&](uint32_t* n) { return codec.ReadGSensorData(n, &info); }), r.manifest["gsensor"]);
    // The 7-byte record: the byte count, then the three axis gains.
    EXPECT_EQ(+info.byteCount, r.manifest["gsensor"].size() * 8);
    EXPECT_EQ(+info.gain[0], 4);
    EXPECT_EQ(+info.gain[1], 9);
    EXPECT_EQ(+info.gain[2], 20);
    uint8_t iqHeader[12];
    EXPECT_EQ(Take(codec, [&](uint32_t* n) { return codec.ReadIqData(n, iqHeader); }), FromHex(r.manifest["iq"].string()));
    EXPECT_EQ(std::vector<uint8_t>(iqHeader, iqHeader + 12), FromHex(r.manifest["iq_header"].string()));

    std::vector<uint8_t> bytes = Take(codec, [&](uint32_t* n) { return codec.ReadHeader(n); });
    ASSERT_EQ(bytes.size(), 36u);
    XHAviHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(std::memcmp(h.tag, "0040", 4), 0);
    // Two views of 320x240 make a picture 640 wide, a size without a code of its own, which gives
    // 0.
    EXPECT_EQ(+h.resolution, 0);  // 640x240
    EXPECT_EQ(+h.framesPerSecond, 30);
    // Three seconds at 30 frames per second.
    EXPECT_EQ(+h.frameCount, 90u);
    EXPECT_EQ(+h.sizeMiB, r.manifest["header"]["size_mib"].integer());
    EXPECT_EQ(+h.groupByte, 7);
    EXPECT_EQ(+h.emptyFlag, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h.startTime[i], r.manifest["start"][size_t(i)].integer());
}

TEST(CardCodec, ResolutionCodes) {
    struct Case {
        uint32_t w, h;
        uint8_t code;
    };
    // Both 640x360 and 640x390 map to 6. A size outside the table, such as 800x600, gives 0.
    for (Case c : {Case{1280, 720, 1}, Case{640, 480, 2}, Case{720, 480, 3}, Case{720, 576, 4}, Case{1280, 480, 5},
                   Case{640, 360, 6}, Case{640, 390, 6}, Case{800, 600, 0}})
        EXPECT_EQ(ResolutionCode(c.w, c.h), c.code) << c.w << "x" << c.h;
}

// A slot with the given header sector and one block in its tail.
struct SlotCase {
    // The header is one 512-byte sector. The tail is 0x18000 bytes, the room of three 32 KiB
    // blocks.
    std::vector<uint8_t> head = std::vector<uint8_t>(512);
    std::vector<uint8_t> tail = std::vector<uint8_t>(0x18000);
    void Block(uint64_t offset, uint32_t tag, uint32_t count) {
        // Callers pass offsets counted from the slot's start; the tail vector begins at
        // kTailOffset.
        size_t at = size_t(offset - SlotMemoryFile::kTailOffset);
        PutLe32(tail, at, tag);
        PutLe32(tail, at + 4, count);
    }
};

// Keeps the file's total of bytes read next to the result, so tests can check how much was fetched
// and not only what came back.
struct CardRead {
    std::vector<uint8_t> data;
    uint32_t size = 0;
    uint64_t bytesRead = 0;
};

CardRead ReadSlot(const SlotCase& s, XHCardAVICodec::SlotBlock which) {
    auto file = std::make_unique<SlotMemoryFile>(s.head, s.tail);
    SlotMemoryFile* raw = file.get();
    XHCardAVICodec codec(std::move(file), std::make_unique<MemoryFile>());
    // The memory file is opened directly and codec.Open is not called, so its reads do not enter
    // the byte count.
    EXPECT_TRUE(raw->Open("slot", "r"));
    CardRead out;
    // A starting value of 77 shows that an absent card block sets the size to 0, unlike an absent
    // chunk in a PC file.
    out.size = 77;
    uint8_t* data = codec.ReadCardSlotBlock(which, &out.size);
    out.data.assign(data, data + (data ? out.size : 0));
    codec.FreeData(data);
    out.bytesRead = raw->bytesRead();
    return out;
}

TEST(CardCodec, BlocksAreReadInWholeSectorsWithinTheirBlock) {
    using B = XHCardAVICodec::SlotBlock;
    struct Case {
        B which;
        uint64_t offset;
        uint32_t tag, count;
        uint64_t expectRead;  // 0: absent
    };
    // The first 512 bytes read are the sector with tag and count; the second term is header plus
    // data rounded up to whole sectors. With an 8-byte header, 504 sensor bytes fill exactly 512.
    // The IQ header has 12 bytes, so 500 fits one sector but 504 makes 516 and needs 1024. For
    // GPS, 0x8000 - 8 just fills the block, and one byte more counts as absent.
    const Case cases[] = {
        {B::kGSensor, slot::kGSensorBlock, fourcc::kXHGS, 504, 512 + 512},
        {B::kIq, slot::kIqBlock, fourcc::kXHIQ, 500, 512 + 512},
        {B::kIq, slot::kIqBlock, fourcc::kXHIQ, 504, 512 + 1024},
        {B::kGps, slot::kGpsBlock, fourcc::kXHGI, 0x8000 - 8, 512 + 0x8000},
        {B::kGps, slot::kGpsBlock, fourcc::kXHGI, 0x8000 - 7, 0},  // past the block's 32 KiB
        {B::kGps, slot::kGpsBlock, fourcc::kXHGI, 0xFFFFFFF0u, 0},
        {B::kGps, slot::kGpsBlock, fourcc::kXHGI, 0, 0},
        {B::kGps, slot::kGpsBlock, fourcc::kXHGS, 64, 0},  // wrong tag
    };
    for (const Case& c : cases) {
        SlotCase s;
        s.Block(c.offset, c.tag, c.count);
        CardRead r = ReadSlot(s, c.which);
        // A wrong tag, a zero count and a count too large for the block look alike to the caller:
        // size 0 and no data.
        if (c.expectRead == 0) {
            EXPECT_EQ(+r.size, 0u) << c.count;
            EXPECT_TRUE(r.data.empty());
        } else {
            EXPECT_EQ(+r.size, c.count);
            EXPECT_EQ(r.data.size(), c.count);
            EXPECT_EQ(+r.bytesRead, c.expectRead) << c.count;
        }
    }
}

// Reads the header of a slot that has no tail. The result is all zeros when the codec returns
// null, so a caller that must tell the two apart passes none.
XHAviHeader CardHeader(const std::vector<uint8_t>& head, uint64_t* bytesRead = nullptr, bool* none = nullptr) {
    auto file = std::make_unique<SlotMemoryFile>(head, std::vector<uint8_t>());
    SlotMemoryFile* raw = file.get();
    XHCardAVICodec codec(std::move(file), std::make_unique<MemoryFile>());
    EXPECT_TRUE(raw->Open("slot", "r"));
    uint32_t size = 0;
    uint8_t* data = codec.ReadHeader(&size);
    XHAviHeader h{};
    if (data) std::memcpy(&h, data, sizeof h);
    if (none) *none = data == nullptr;
    codec.FreeData(data);
    if (bytesRead) *bytesRead = raw->bytesRead();
    return h;
}

// A header sector for `frames` frames whose index of `entries` entries ends
// with an entry at `lastOffset`.
std::vector<uint8_t> HeaderWithIndex(uint32_t frames, uint32_t movieListSize, uint32_t indexBytes, uint32_t lastOffset) {
    std::vector<uint8_t> head(movieListSize + 516 + 4096);
    PutLe32(head, 0, fourcc::kRiff);
    PutLe32(head, slot::kTotalFrames, frames);
    PutLe32(head, slot::kWidth, 1280);
    PutLe32(head, slot::kHeight, 720);
    head[slot::kFrameRate] = 30;
    PutLe32(head, slot::kMovieListSize, movieListSize);
    // The index size sits at movieListSize + 512 and the 16-byte entries follow at + 516.
    PutLe32(head, movieListSize + 512, indexBytes);
    uint32_t entries = indexBytes / 16;
    // Huge index sizes are stored in the size field, but no entry is written when the last one
    // would fall outside the vector.
    if (entries && size_t(movieListSize) + 516 + entries * 16 <= head.size()) {
        // For 0x300C and 101 entries this is 12300 + 516 + 1600 = 14416. The entry's chunk offset
        // is at + 8 and its size at + 12.
        size_t last = movieListSize + 500 + 16 + (entries - 1) * 16;
        PutLe32(head, last + 8, lastOffset);
        PutLe32(head, last + 12, 100000);
    }
    return head;
}

TEST(CardCodec, HeaderSizeComesFromTheLastIndexEntry) {
    XHAviHeader h = CardHeader(HeaderWithIndex(100, 0x300C, 16 * 101, 3000000));
    // The sum is 3166048, just over 3 MiB (3145728), so the result is 3. Without the added 66048
    // it would be 2, so the test also notices when that part is left out.
    EXPECT_EQ(+h.sizeMiB, (3000000u + 100000 + 66048) >> 20);
    EXPECT_EQ(+h.resolution, 1);
    EXPECT_EQ(+h.emptyFlag, 0);
}

TEST(CardCodec, HeaderSizeIsZeroForEmptyOrImplausibleIndexes) {
    uint64_t read = 0;
    // Frame count 0: empty, and the index is not read.
    XHAviHeader h = CardHeader(HeaderWithIndex(0, 0x300C, 16 * 101, 3000000), &read);
    EXPECT_EQ(+h.sizeMiB, 0);
    EXPECT_EQ(+h.emptyFlag, 1);
    // One sector is the whole cost of an empty slot's header.
    EXPECT_EQ(read, 512u);
    // 3 x frame count entries or more.
    EXPECT_EQ(CardHeader(HeaderWithIndex(10, 0x300C, 16 * 30, 3000000)).sizeMiB, 0);
    // An index size reaching past the slot.
    EXPECT_EQ(CardHeader(HeaderWithIndex(0x7FFFFFFF, 0x300C, 0xFFFFFFF0u, 3000000)).sizeMiB, 0);
    // A movie list reaching past the slot: no header at all.
    bool none = false;
    // The control case: with a movie list size that fits, a header is returned, so the null
    // further down comes from that one field.
    CardHeader(HeaderWithIndex(10, 0x300C, 16, 0), nullptr, &none);
    EXPECT_FALSE(none);
    std::vector<uint8_t> head = HeaderWithIndex(10, 0x300C, 16, 0);
    // Patched afterwards, because HeaderWithIndex computes its vector size and write positions
    // from this value.
    PutLe32(head, slot::kMovieListSize, 0xFFFFFFF0u);
    CardHeader(head, nullptr, &none);
    EXPECT_TRUE(none);
}

}  // namespace
