#pragma once
// Card images for the maintenance tests: a sparse image offered as drive
// E (number 5) of the drive table, and a formatted card made once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"
#include "support/TestSupport.h"

namespace maint {

inline constexpr char kDriveText[] = "E:\\";
inline constexpr uint64_t kSmallCard = 0x400001ull * 512;  // 2 GiB + 1 sector
// 8 GiB: volume 2 has enough clusters to count as FAT32 for mtools and fsck.
inline constexpr uint64_t kCard8G = 8ull << 30;
inline constexpr uint64_t kTable8G = 0x8100000;
inline constexpr uint32_t kFiles8G = 62;
inline constexpr int kTestTimeZone = 3;

// Offers the image as the only card drive while it lives.
class CardDrive {
public:
    explicit CardDrive(const std::filesystem::path& image);
    ~CardDrive();
    CardDrive(const CardDrive&) = delete;
    CardDrive& operator=(const CardDrive&) = delete;
};

// A CDiskSystem whose time zone is fixed.
class TestDiskSystem : public CDiskSystem {
public:
    TestDiskSystem() { SetTimeZoneSource([] { return kTestTimeZone; }); }
};

// Progress values as reported.
struct ProgressLog {
    std::vector<int> values;
    static void Record(void* user, int percent) { static_cast<ProgressLog*>(user)->values.push_back(percent); }
};

// A copy of an 8 GiB card formatted by FormatXH (made once per test
// program), at path.
void CopyFormattedCard(const std::filesystem::path& path);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& image, uint64_t offset, size_t n);
void WriteBytes(const std::filesystem::path& image, uint64_t offset, const std::vector<uint8_t>& bytes);

}  // namespace maint
