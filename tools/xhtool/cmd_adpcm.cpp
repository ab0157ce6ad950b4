// xhtool adpcm: a file of IMA ADPCM blocks (256 bytes each) to a 16-bit PCM WAV.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Command.h"
#include "media/avi/ImaAdpcm.h"

namespace {

constexpr uint32_t kBlockSize = 256;
// One read takes up to 64 * 256 = 16384 bytes.
constexpr uint32_t kBlocksPerRead = 64;
constexpr uint32_t kDefaultRate = 8080;

// WAV fields are little-endian, so the low byte goes first: 8080 (0x1F90) is stored as 90 1F.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string WavHeader(uint32_t rate, uint32_t dataBytes) {
    std::string h = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 is 36, plus the
    // samples.
    Put32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    Put32(h, 16);
    Put16(h, 1);  // PCM
    Put16(h, 1);  // mono
    Put32(h, rate);
    // Bytes per second for one channel of two-byte samples: 8080 Hz gives 16160.
    Put32(h, rate * 2);
    Put16(h, 2);
    Put16(h, 16);
    h += "data";
    Put32(h, dataBytes);
    return h;
}

int Run(const xhtool::Args& args) {
    if (args.size() < 2 || args.size() > 3) return xhtool::kUsage;
    uint32_t rate = kDefaultRate;
    if (args.size() == 3) {
        char* end = nullptr;
        const unsigned long r = std::strtoul(args[2].c_str(), &end, 10);
        // Trailing characters are refused; an empty text converts to 0 and fails the lower bound.
        if (!end || *end || r < 1000 || r > 384000) {
            std::fprintf(stderr, "xhtool adpcm: bad rate '%s'\n", args[2].c_str());
            return 2;
        }
        rate = static_cast<uint32_t>(r);
    }
    // Opening at the end lets tellg below give the file size.
    std::ifstream in(args[0], std::ios::binary | std::ios::ate);
    if (!in) {
        std::fprintf(stderr, "xhtool adpcm: cannot open %s\n", args[0].c_str());
        return 1;
    }
    // The division drops an incomplete last block: 1000 bytes count as 3 blocks, and the last 232
    // are not decoded.
    const uint64_t blocks = static_cast<uint64_t>(in.tellg()) / kBlockSize;
    const uint64_t pcmBytes = blocks * AdpcmSamplesPerBlock(kBlockSize) * 2;
    // The 32-bit RIFF size must hold the data plus 36. Testing before the output is opened leaves
    // an existing file untouched.
    if (pcmBytes > UINT32_MAX - 36) {
        std::fprintf(stderr, "xhtool adpcm: %s is too long for a WAV file\n", args[0].c_str());
        return 1;
    }
    in.seekg(0);
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "xhtool adpcm: cannot create %s\n", args[1].c_str());
        return 1;
    }
    // The header goes out first and is not patched later, so its size holds only if ConvertAdpcm
    // yields AdpcmSamplesPerBlock samples for each block.
    out << WavHeader(rate, static_cast<uint32_t>(pcmBytes));
    std::vector<char> ima(kBlockSize * kBlocksPerRead);
    std::vector<char> pcm(AdpcmSamplesPerBlock(kBlockSize) * 2 * kBlocksPerRead);
    for (uint64_t left = blocks; left > 0;) {
        // The last pass may be shorter: 130 blocks go as 64, 64 and 2.
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(left, kBlocksPerRead));
        if (!in.read(ima.data(), n * kBlockSize)) {
            std::fprintf(stderr, "xhtool adpcm: cannot read %s\n", args[0].c_str());
            return 1;
        }
        const int bytes = ConvertAdpcm(ima.data(), pcm.data(), static_cast<uint32_t>(pcm.size()),
                                       kAdpcmDecodeImaMono, n * kBlockSize, kBlockSize, true);
        out.write(pcm.data(), bytes);
        left -= n;
    }
    out.close();
    // Stream errors persist and close flushes, so this one test covers the header and the sample
    // writes.
    if (!out) {
        std::fprintf(stderr, "xhtool adpcm: cannot write %s\n", args[1].c_str());
        return 1;
    }
    std::printf("blocks %llu samples %llu rate %u\n", static_cast<unsigned long long>(blocks),
                static_cast<unsigned long long>(pcmBytes / 2), rate);
    return 0;
}

const xhtool::Registration reg{"adpcm", "IN OUT.wav [RATE]",
                               "decodes IMA ADPCM blocks of 256 bytes into a 16-bit PCM WAV (default 8080 Hz)",
                               &Run};

}  // namespace
