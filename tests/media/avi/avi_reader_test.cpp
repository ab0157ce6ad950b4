// The reader against the simulator's own record of what it wrote, on card
// slots and PC files, and against damaged and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AviFixtures.h"
#include "card/DiskFileIO.h"
#include "media/avi/AVIDec.h"
#include "support/MemoryFile.h"

using avitest::GetLe32;
using avitest::MakeRecording;
using avitest::PutLe32;
using avitest::Recording;
using testsupport::Json;
using testsupport::TempDir;

namespace {

uint32_t Fourcc(const std::string& s) { return LoadLe32(s.data()); }

bool IsVideo(const std::string& kind) { return kind == "00dc" || kind == "00db"; }

// The file's bytes at a chunk of the manifest.
std::vector<uint8_t> ChunkData(const std::vector<uint8_t>& file, const Json& c) {
    size_t at = size_t(c["offset"].integer()) + 8;
    return std::vector<uint8_t>(file.begin() + at, file.begin() + at + size_t(c["size"].integer()));
}

// Every chunk read in file order must be the manifest's, byte for byte.
void ExpectChunkSequence(AVIDec& dec, const std::vector<uint8_t>& file, const Json& chunks) {
    MediaChunk* chunk = nullptr;
    size_t n = 0;
    while (dec.ReadNextChunk(&chunk)) {
        ASSERT_LT(n, chunks.size()) << "more chunks than written";
        const Json& c = chunks[n];
        EXPECT_EQ(chunk->fourcc, Fourcc(c["kind"].string())) << "chunk " << n;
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

struct SequenceCase {
    const char* name;
    std::vector<std::string> args;
};

class ReaderSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(ReaderSequence, ReadsWhatTheSimulatorWrote) {
    TempDir dir;
    Recording r = MakeRecording(dir, "rec.avi", GetParam().args);
    const Json& m = r.manifest;
    std::vector<uint8_t> file = m["form"].string() == "slot" ? avitest::SlotMovieBytes(r) : testsupport::ReadFile(r.file);
    DiskFileIO io;
    AVIDec dec(&io);
    ASSERT_EQ(dec.Open(r.file.string(), true), 0);
    EXPECT_EQ(dec.GetFrameRate(), uint32_t(m["fps"].integer()));
    EXPECT_EQ(dec.GetFrameDuration(), uint64_t(m["microseconds_per_frame"].integer()) * 1000);
    const VideoFormatDesc* v = dec.GetVideoFormat();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->id, kVideoMjpeg);
    EXPECT_EQ(v->width, m["width"].integer());
    EXPECT_EQ(v->height, m["height"].integer());
    const AudioFormatDesc* a = dec.GetAudioFormat();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rate, m["rate"].integer());
    if (m.has("avix_riffs")) {
        EXPECT_EQ(dec.GetMovieListCount(), 1 + m["avix_riffs"].integer());
    }
    ExpectChunkSequence(dec, file, m["chunks"]);
    ASSERT_EQ(dec.Open(r.file.string(), true), 0);
    ExpectFramesAndSound(dec, file, m["chunks"]);
}

const std::vector<std::string> kSmall{"--size", "160x120", "--seconds", "2"};

std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> args = kSmall;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, ReaderSequence,
    testing::Values(SequenceCase{"slot", With({})},
                    SequenceCase{"slot_two_views_16160", With({"--views", "2", "--rate", "16160"})},
                    SequenceCase{"slot_15fps", With({"--fps", "15"})},
                    SequenceCase{"slot_without_index", With({"--variant", "noindex"})},
                    SequenceCase{"slot_pulled_mid_write", With({"--variant", "truncated"})},
                    SequenceCase{"slot_hostile_index_entries", With({"--variant", "bad-index"})},
                    SequenceCase{"pc", With({"--form", "pc"})},
                    SequenceCase{"pc_without_appended", With({"--form", "pc", "--variant", "noappend"})},
                    SequenceCase{"pc_avix_continuation",
                                 With({"--form", "pc", "--variant", "avix", "--riff-limit", "60000"})}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

}  // namespace
