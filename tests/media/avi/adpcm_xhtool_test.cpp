// xhtool adpcm against SoX and ffprobe.
#include <gtest/gtest.h>

#include "support/ImaAdpcmWav.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {
std::string Xhtool() { return (BinaryRoot() / "tools" / "xhtool" / "xhtool").string(); }
}  // namespace

TEST(AdpcmXhtool, WritesThePcmSoxDecodes) {
    TempDir dir;
    std::mt19937 rng(99);
    std::vector<uint8_t> blocks = RandomImaBlocks(rng, 100);
    // The tool gets 100 extra bytes, but SoX is later given blocks without them, so the two
    // outputs match only if the tail adds no samples.
    const std::vector<uint8_t> withTail = [&] {
        std::vector<uint8_t> v = blocks;
        v.resize(v.size() + 100, 0x42);  // a partial block is ignored
        return v;
    }();
    WriteFile(dir / "in.ima", withTail);
    CommandResult r = testsupport::Run({Xhtool(), "adpcm", (dir / "in.ima").string(), (dir / "out.wav").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // 100 blocks of 505 samples; 8080 is the rate used when no argument is given.
    EXPECT_EQ(r.output, "blocks 100 samples 50500 rate 8080\n");

    // ffprobe reads the WAV header independently of the code that wrote it.
    r = testsupport::Run({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels",
                          "-of", "default=nw=1", (dir / "out.wav").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "codec_name=pcm_s16le\nsample_rate=8080\nchannels=1\n");

    std::vector<int16_t> expected;
    ASSERT_TRUE(SoxDecodeIma(blocks, dir.path(), expected));
    // SoX strips the WAV header; -D turns dithering off so that the samples pass through
    // unchanged.
    r = testsupport::Run({"sox", "-D", (dir / "out.wav").string(), "-t", "raw", (dir / "out.raw").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<uint8_t> raw = ReadFile(dir / "out.raw");
    EXPECT_EQ(Samples16(raw.data(), raw.size()), expected);
}

TEST(AdpcmXhtool, RateArgumentAndErrors) {
    TempDir dir;
    // 512 bytes are two whole blocks, hence 1010 samples below.
    WriteFile(dir / "in.ima", std::vector<uint8_t>(512, 0));
    const std::string in = (dir / "in.ima").string(), out = (dir / "out.wav").string();
    CommandResult r = testsupport::Run({Xhtool(), "adpcm", in, out, "16160"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "blocks 2 samples 1010 rate 16160\n");
    // Exit code 2 stands for a bad command line, here a missing output name or a rate that is no
    // number. Code 1 stands for an input that cannot be opened or an output that cannot be
    // created.
    EXPECT_EQ(testsupport::Run({Xhtool(), "adpcm", in}).exitCode, 2);
    EXPECT_EQ(testsupport::Run({Xhtool(), "adpcm", in, out, "fast"}).exitCode, 2);
    EXPECT_EQ(testsupport::Run({Xhtool(), "adpcm", (dir / "missing").string(), out}).exitCode, 1);
    EXPECT_EQ(testsupport::Run({Xhtool(), "adpcm", in, (dir / "no" / "such" / "dir.wav").string()}).exitCode, 1);
}
