// Formats a sparse 32 GiB card image into the recorder's layout and, beside
// it, an image of the same size with mkfs.fat -F 32; prints both times and
// the sectors the format wrote.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "card/CDiskSystem.h"
#include "card/FormatImage.h"
#include "platform/storage/StorageFaults.h"
#include "support/SimFixtures.h"
#include "support/TestSupport.h"

namespace {

// The ull suffix makes the product 64-bit: 34359738368 doesn't fit in 32 bits.
constexpr uint64_t kCardBytes = 67108864ull * 512;

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main() {
    const testsupport::TempDir dir;
    const auto card = dir / "card.img";
    const auto plain = dir / "plain.img";
    int status = 0;
    {
        // resize_file needs an existing file, so an empty one is made first. Growing it leaves a
        // hole that reads as zeros and, on file systems with sparse files, takes up no space.
        FILE* f = std::fopen(card.c_str(), "wb");
        if (f) std::fclose(f);
        std::filesystem::resize_file(card, kCardBytes);
        const testsupport::SimCardDrive drive(card);
        CDiskSystem disk;
        const auto image = BuildFormatImage();
        int error = 0;
        platform::ClearStorageFaults();
        const auto t0 = std::chrono::steady_clock::now();
        const int result = disk.FormatXH("E:\\", image.data(), image.size(), nullptr, nullptr, &error);
        const double seconds = Seconds(t0);
        // Read after the time is taken, so that fetching the counts isn't part of it.
        const auto counts = platform::StorageTransfers();
        std::printf("FormatXH 32 GiB: result %d, %u files, %.3f s, %llu sectors written in %llu writes\n",
                    result, disk.FileCount(), seconds,
                    static_cast<unsigned long long>(counts.bytesWritten / 512),
                    static_cast<unsigned long long>(counts.writes));
        // Only a result of 1 is a success. The exit status depends on this half alone; a failed
        // mkfs.fat is just printed.
        if (result != 1) status = 1;
    }
    {
        FILE* f = std::fopen(plain.c_str(), "wb");
        if (f) std::fclose(f);
        std::filesystem::resize_file(plain, kCardBytes);
        const auto t0 = std::chrono::steady_clock::now();
        // The time covers the whole process, its start included, while FormatXH is timed as a call
        // within this one.
        const bool ok = testsupport::Run({"mkfs.fat", "-F", "32", plain.string()}).exitCode == 0;
        std::printf("mkfs.fat -F 32 32 GiB: %s, %.3f s\n", ok ? "ok" : "failed", Seconds(t0));
    }
    return status;
}
