/*
 * Runs the recorder simulator to make AVI files for the tests, and checks what a decoder reads
 * against the manifest written beside each file. A test makes a recording, loads its bytes, opens
 * a decoder on it and passes decoder, bytes and manifest chunks to one of the two Expect
 * functions. These compare by position from the first chunk on, so the decoder has to be freshly
 * opened before either of them.
 */
#include "AviFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace avitest {

using testsupport::Json;

// The manifest lands next to the recording, so "slot.avi" gets "slot.avi.json". A failed run
// throws with the simulator's output, since there is no recording to return.
Recording MakeRecording(const testsupport::TempDir& dir, const std::string& name,
                        const std::vector<std::string>& args) {
    Recording r{dir / name, {}};
    std::filesystem::path manifest = dir / (name + ".json");
    std::vector<std::string> argv{testsupport::RecorderSim().string(), "recording", r.file.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--manifest");
    argv.push_back(manifest.string());
    testsupport::CommandResult result = testsupport::Run(argv);
    if (result.exitCode != 0) throw std::runtime_error("recorder-sim failed: " + result.output);
    r.manifest = testsupport::Json::Load(manifest);
    return r;
}

// Returns fewer than n bytes when the file is shorter, and none when it can't be opened, as
// gcount() gives what was really read.
std::vector<uint8_t> ReadPrefix(const std::filesystem::path& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

std::vector<uint8_t> SlotMovieBytes(const Recording& r) {
    const testsupport::Json& m = r.manifest;
    size_t end = 508 + size_t(m["movi_size"].integer());
    // The index is an 8-byte header and 16 bytes per entry, damaged entries included: 93 chunks
    // and no bad entries add 8 + 1488 = 1496 bytes.
    if (m["index"].boolean()) end += 8 + 16 * size_t(m["chunks"].size() + m["bad_index_entries"].size());
    return ReadPrefix(r.file, end);
}

void PutLe32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

uint32_t GetLe32(const std::vector<uint8_t>& bytes, size_t offset) {
    // The casts come before the shifts because a byte promotes to int, and a high byte shifted by
    // 24 would not fit in it.
    return uint32_t(bytes.at(offset)) | uint32_t(bytes.at(offset + 1)) << 8 | uint32_t(bytes.at(offset + 2)) << 16 |
           uint32_t(bytes.at(offset + 3)) << 24;
}

namespace {
uint32_t Fourcc(const std::string& s) { return LoadLe32(s.data()); }

bool IsVideo(const std::string& kind) { return kind == "00dc" || kind == "00db"; }

// The file's bytes at a chunk of the manifest.
std::vector<uint8_t> ChunkData(const std::vector<uint8_t>& file, const Json& c) {
    // The offset names the chunk's header, whose fourcc and size take 8 bytes: a chunk at 332 has
    // its data at 340.
    size_t at = size_t(c["offset"].integer()) + 8;
    return std::vector<uint8_t>(file.begin() + at, file.begin() + at + size_t(c["size"].integer()));
}

// A DHT or COM segment before the scan data.
bool HasTablesOrComments(const uint8_t* jpeg, size_t size) {
    // Starts past the two SOI bytes. A cut-off segment header or a byte other than 0xFF ends the
    // walk with false.
    for (size_t p = 2; p + 4 <= size && jpeg[p] == 0xFF;) {
        uint8_t marker = jpeg[p + 1];
        if (marker == 0xC4 || marker == 0xFE) return true;
        if (marker == 0xDA) return false;
        // The big-endian length counts its own two bytes but not the marker's: an APP0 of length
        // 16 at 2 puts the next marker at 20.
        p += 2 + (size_t(jpeg[p + 2]) << 8 | jpeg[p + 3]);
    }
    return false;
}

}  // namespace

// Every chunk read in file order must be the manifest's, byte for byte.
void ExpectChunkSequence(AVIDec& dec, const std::vector<uint8_t>& file, const Json& chunks) {
    MediaChunk* chunk = nullptr;
    size_t n = 0;
    while (dec.ReadNextChunk(&chunk)) {
        ASSERT_LT(n, chunks.size()) << "more chunks than written";
        const Json& c = chunks[n];
        EXPECT_EQ(chunk->fourcc, Fourcc(c["kind"].string())) << "chunk " << n;
        // A wrong size ends the check here, because the comparison below would run past the
        // manifest's bytes if the decoder's chunk were longer.
        ASSERT_EQ(chunk->size, uint32_t(c["size"].integer())) << "chunk " << n;
        EXPECT_TRUE(std::equal(chunk->data, chunk->data + chunk->size, ChunkData(file, c).begin())) << "chunk " << n;
        ++n;
    }
    EXPECT_EQ(n, chunks.size());
    dec.FreeChunk(chunk);
}

// Frames and sound read by kind, with their timestamps.
void ExpectFramesAndSound(AVIDec& dec, const std::vector<uint8_t>& file, const Json& chunks) {
    std::vector<const Json*> video, audio;
    for (const Json& c : chunks.array()) (IsVideo(c["kind"].string()) ? video : audio).push_back(&c);
    VideoFrame* frame = nullptr;
    size_t n = 0;
    while (dec.ReadNextVideo(&frame)) {
        ASSERT_LT(n, video.size());
        const Json& c = *video[n];
        EXPECT_EQ(frame->timestamp, uint64_t(c["timestamp_ns"].integer())) << "frame " << n;
        EXPECT_EQ(frame->frameNumber, uint32_t(c["number"].integer()));
        ASSERT_EQ(frame->size, uint32_t(c["size"].integer()));
        EXPECT_TRUE(std::equal(frame->data, frame->data + frame->size, ChunkData(file, c).begin()));
        // The recorder's frames: SOI and a 16-byte APP0 first, no Huffman tables.
        static const uint8_t kStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
        // SOI takes 2 bytes, the APP0 marker 2 and its segment 16, so a frame with anything after
        // them is longer than 20.
        EXPECT_TRUE(frame->size > 20 && std::equal(kStart, kStart + 6, frame->data)) << "frame " << n;
        EXPECT_FALSE(HasTablesOrComments(frame->data, frame->size)) << "frame " << n;
        ++n;
    }
    EXPECT_EQ(n, video.size());
    dec.ReleaseVideo(frame);
    AudioBuffer* sound = nullptr;
    n = 0;
    while (dec.ReadAudio(&sound)) {
        ASSERT_LT(n, audio.size());
        const Json& c = *audio[n];
        EXPECT_EQ(sound->timestamp, uint64_t(c["timestamp_ns"].integer())) << "sound " << n;
        ASSERT_EQ(sound->size, uint32_t(c["size"].integer()));
        EXPECT_TRUE(std::equal(sound->data, sound->data + sound->size, ChunkData(file, c).begin()));
        ++n;
    }
    EXPECT_EQ(n, audio.size());
    dec.ReleaseAudio(sound);
}

}  // namespace avitest
