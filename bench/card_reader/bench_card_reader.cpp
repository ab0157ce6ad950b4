// Opening a full 32 GiB card: the reader's Init (boot sectors, table, lock
// map) plus every slot's header sector, against mdir listing the same
// volume. The image is sparse and made by the recorder simulator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "card/QDiskSystem.h"
#include "platform/storage/DriveTable.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Makes the card image once and enters it in the drive table as B. 67108864 sectors of 512 bytes
// are 34359738368 bytes, or 32 GiB.
class Card {
public:
    Card() {
        m_image = m_dir / "card32g.img";
        m_ok = testsupport::Run({testsupport::RecorderSim().string(), "card", m_image.string(), "--sectors",
                                 "67108864", "--manifest", "/dev/null"})
                   .exitCode == 0;
        platform::DriveEntry e;
        e.letter = 'B';
        e.number = 0;
        // One image serves as both the card and the volume.
        e.cardPath = e.volumePath = m_image.string();
        platform::UseDrives({e});
    }
    bool ok() const { return m_ok; }
    const fs::path& image() const { return m_image; }

private:
    testsupport::TempDir m_dir;
    fs::path m_image;
    bool m_ok = false;
};

// Built on first use and shared by both benchmarks, so the image is made once and its folder lasts
// until the program ends.
Card& TheCard() {
    static Card card;
    return card;
}

void BM_ReaderInitAndSlotHeaders(benchmark::State& state) {
    // This first call may build the card, so it has to stay ahead of the timed loop.
    if (!TheCard().ok()) {
        state.SkipWithError("recorder-sim failed");
        return;
    }
    size_t files = 0;
    for (auto _ : state) {
        if (disk_inst.Init('B') != 0) {
            state.SkipWithError("Init failed");
            break;
        }
        std::vector<DirFileEntry> entries = disk_inst.GetFileEntries();
        files = 0;
        uint8_t header[512];
        for (const DirFileEntry& e : entries) {
            QDiskFileIO f;
            // A slot counts only if it opens and gives a full 512-byte sector.
            if (f.Open(std::string(e.name, 8), "r") && f.Read(header, sizeof header) == 512) ++files;
        }
        // Closing inside the loop makes each iteration pay for a complete Init.
        disk_inst.Close();
        benchmark::DoNotOptimize(header);
    }
    state.counters["recordings"] = static_cast<double>(files);
}
BENCHMARK(BM_ReaderInitAndSlotHeaders)->Unit(benchmark::kMillisecond);

void BM_Mdir(benchmark::State& state) {
    if (!TheCard().ok()) {
        state.SkipWithError("recorder-sim failed");
        return;
    }
    // The number after @@ is the byte offset at which mtools looks for the volume: 134217728 / 512
    // = sector 262144, 128 MiB into the image.
    const std::vector<std::string> mdir = {"mdir", "-i", TheCard().image().string() + "@@134217728", "::"};
    for (auto _ : state) {
        // The time includes starting the mdir process.
        if (testsupport::Run(mdir).exitCode != 0) {
            state.SkipWithError("mdir failed (mtools installed?)");
            break;
        }
    }
}
BENCHMARK(BM_Mdir)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
