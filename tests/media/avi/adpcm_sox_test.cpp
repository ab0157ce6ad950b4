// SoX's IMA ADPCM decoder is the oracle (FFmpeg's rounds differently).
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "media/avi/ImaAdpcm.h"
#include "support/ImaAdpcmWav.h"
#include "support/Json.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {

std::vector<int16_t> OurDecode(const std::vector<uint8_t>& blocks) {
    // The output has exactly the room the whole blocks need, 1010 bytes for 256, so a wrong size
    // estimate in the decoder would show as missing samples.
    std::vector<uint8_t> out(blocks.size() / 256 * 1010);
    const int n = ConvertAdpcm(blocks.data(), out.data(), static_cast<uint32_t>(out.size()),
                               kAdpcmDecodeImaMono, static_cast<uint32_t>(blocks.size()), 256, true);
    return Samples16(out.data(), static_cast<size_t>(n));
}

void ExpectSameAsSox(const std::vector<uint8_t>& blocks) {
    TempDir dir;
    std::vector<int16_t> sox;
    ASSERT_TRUE(SoxDecodeIma(blocks, dir.path(), sox));
    const std::vector<int16_t> ours = OurDecode(blocks);
    // The lengths must agree before the loop indexes both vectors. A failed ASSERT leaves only
    // this helper, not the calling test.
    ASSERT_EQ(ours.size(), sox.size());
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(ours[i], sox[i]) << "sample " << i << " of block " << i / 505;
}

}  // namespace

TEST(AdpcmSox, RandomBlocksOfEveryStepIndex) {
    ASSERT_TRUE(HaveProgram("sox"));
    // The fixed seed gives the same blocks on each run, so a reported sample number can be
    // reproduced.
    std::mt19937 rng(2024);
    // Two rounds over all 89 header indices, a quarter of them saturating.
    const std::vector<uint8_t> blocks = RandomImaBlocks(rng, 178);
    const std::vector<int16_t> ours = OurDecode(blocks);
    // Matching SoX says little about clamping unless the data reaches it, so both 16-bit limits
    // must occur in the decoded samples first.
    bool top = false, bottom = false;
    for (int16_t v : ours) {
        top |= v == 32767;
        bottom |= v == -32768;
    }
    EXPECT_TRUE(top && bottom) << "the fixture must reach both limits";
    ExpectSameAsSox(blocks);
}

TEST(AdpcmSox, SoundOfSimulatorRecordings) {
    ASSERT_TRUE(HaveProgram("sox"));
    for (const char* rate : {"8080", "16160"}) {
        SCOPED_TRACE(rate);
        TempDir dir;
        const auto slot = dir / "slot.bin";
        const auto manifest = dir / "slot.json";
        const CommandResult r = testsupport::Run({RecorderSim().string(), "recording", slot.string(), "--seconds",
                                                  "3", "--rate", rate, "--manifest", manifest.string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The sound chunks in file order: 8-byte chunk header, then the blocks.
        const Json m = Json::Load(manifest);
        std::ifstream in(slot, std::ios::binary);
        std::vector<uint8_t> blocks;
        for (const Json& chunk : m["chunks"].array()) {
            // In AVI chunk names 01 is the stream number and wb marks sound data, so video chunks
            // are skipped here.
            if (chunk["kind"].string() != "01wb") continue;
            std::vector<uint8_t> bytes(static_cast<size_t>(chunk["size"].integer()));
            // The manifest offset points at the chunk header; the 8 bytes skipped are its name and
            // size.
            in.seekg(chunk["offset"].integer() + 8);
            ASSERT_TRUE(in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
            // A partial block would shift the block boundaries of the sound appended after it.
            ASSERT_EQ(bytes.size() % 256, 0u);
            blocks.insert(blocks.end(), bytes.begin(), bytes.end());
        }
        // One second at 8080 is 16 blocks of 505 samples, or 4096 bytes; 16160 needs twice that,
        // and the recording lasts three seconds.
        ASSERT_EQ(blocks.size(), std::string(rate) == "8080" ? 3u * 4096 : 3u * 8192);
        ExpectSameAsSox(blocks);
    }
}
