// Decodes one hour of 8080 Hz recorder sound (57600 IMA ADPCM blocks) with
// ConvertAdpcm, chunk by chunk as playback does, and the same blocks with
// sox; prints both times and their ratio (sox time / our time).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "media/avi/ImaAdpcm.h"
#include "support/ImaAdpcmWav.h"
#include "support/TestSupport.h"

namespace {

constexpr uint32_t kBlocksPerChunk = 16;   // one second at 8080 Hz
constexpr uint32_t kChunks = 3600;         // one hour
constexpr uint32_t kChunkBytes = kBlocksPerChunk * 256;
constexpr uint32_t kSlotBytes = 16160;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The best of kRounds, so a busy machine disturbs the ratio less.
template <typename F>
double BestMs(F run) {
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        const auto t0 = Clock::now();
        if (!run()) return -1;
        best = std::min(best, Ms(Clock::now() - t0));
    }
    return best;
}

}  // namespace

int main() {
    std::mt19937 rng(1);
    const std::vector<uint8_t> blocks = testsupport::RandomImaBlocks(rng, kBlocksPerChunk * kChunks);
    std::vector<uint8_t> slot(kSlotBytes);
    unsigned checksum = 0;
    const double ours = BestMs([&] {
        for (uint32_t c = 0; c < kChunks; ++c) {
            if (ConvertAdpcm(blocks.data() + c * kChunkBytes, slot.data(), kSlotBytes, kAdpcmDecodeImaMono,
                             kChunkBytes, 256, true) != static_cast<int>(kSlotBytes))
                return false;
            checksum += slot[c % kSlotBytes];
        }
        return true;
    });

    testsupport::TempDir dir;
    const auto wav = dir / "hour.wav";
    testsupport::WriteFile(wav, testsupport::ImaAdpcmWav(blocks, 8080));
    const double sox = BestMs([&] {
        return testsupport::Run({"sox", "-D", wav.string(), "-t", "raw", "-e", "signed-integer", "-b", "16",
                                 (dir / "hour.raw").string()})
                   .exitCode == 0;
    });
    if (ours <= 0 || sox <= 0) {
        std::fprintf(stderr, "bench_adpcm: decoding failed (ours %.1f, sox %.1f)\n", ours, sox);
        return 1;
    }
    std::printf("one hour of 8080 Hz IMA ADPCM (%u blocks), best of %d (checksum %u)\n",
                kBlocksPerChunk * kChunks, kRounds, checksum);
    std::printf("ConvertAdpcm %.1f ms\n", ours);
    std::printf("sox          %.1f ms\n", sox);
    std::printf("ratio sox/ours %.2f\n", sox / ours);
    return 0;
}
