// The reader against the simulator's own record of what it wrote, on card
// slots and PC files, and against damaged and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "AviFixtures.h"
#include "card/DiskFileIO.h"
#include "media/avi/AVIDec.h"
#include "support/MemoryFile.h"

using avitest::ExpectChunkSequence;
using avitest::ExpectFramesAndSound;
using avitest::MakeRecording;
using avitest::Recording;
using testsupport::Json;
using testsupport::TempDir;

namespace {

// The name becomes the last part of the test's name, for which gtest takes letters, digits and
// underscores; args go to the simulator.
struct SequenceCase {
    const char* name;
    std::vector<std::string> args;
};

class ReaderSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(ReaderSequence, ReadsWhatTheSimulatorWrote) {
    TempDir dir;
    Recording r = MakeRecording(dir, "rec.avi", GetParam().args);
    const Json& m = r.manifest;
    // The manifest's offsets count from the start of the file. For a slot recording, the bytes up
    // to the end of the movie and its index are enough to look them up.
    std::vector<uint8_t> file = m["form"].string() == "slot" ? avitest::SlotMovieBytes(r) : testsupport::ReadFile(r.file);
    DiskFileIO io;
    AVIDec dec(&io);
    ASSERT_EQ(dec.Open(r.file.string(), true), 0);
    EXPECT_EQ(dec.GetFrameRate(), uint32_t(m["fps"].integer()));
    // The manifest gives microseconds and the decoder nanoseconds: 33333 at 30 fps becomes
    // 33,333,000.
    EXPECT_EQ(dec.GetFrameDuration(), uint64_t(m["microseconds_per_frame"].integer()) * 1000);
    const VideoFormatDesc* v = dec.GetVideoFormat();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->id, kVideoMjpeg);
    EXPECT_EQ(v->width, m["width"].integer());
    EXPECT_EQ(v->height, m["height"].integer());
    const AudioFormatDesc* a = dec.GetAudioFormat();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rate, m["rate"].integer());
    // The first RIFF has one movie list and each 'AVIX' RIFF adds another. The field is looked for
    // first, as a manifest may lack it.
    if (m.has("avix_riffs")) {
        EXPECT_EQ(dec.GetMovieListCount(), 1 + m["avix_riffs"].integer());
    }
    ExpectChunkSequence(dec, file, m["chunks"]);
    // The chunk pass has run to the end, so the file is opened again to put the video and sound
    // reads back at the start.
    ASSERT_EQ(dec.Open(r.file.string(), true), 0);
    ExpectFramesAndSound(dec, file, m["chunks"]);
}

const std::vector<std::string> kSmall{"--size", "160x120", "--seconds", "2"};

// Adds to the small two-second default; With({}) is the plain recording.
std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> args = kSmall;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Recordings with an index, without one and with bad entries cover both ways of finding chunks.
// The 60,000-byte limit makes even two seconds spill into 'AVIX' RIFFs.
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
