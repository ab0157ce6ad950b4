/*
 * Walks a sysfs block folder and makes a DriveEntry for each removable disk that has a medium.
 * Names rule out virtual, optical and floppy devices first, then the sysfs attributes decide.
 * Letters and numbers are not set here; entries carry only their paths under devFolder.
 */
#include "platform/storage/RemovableDisks.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A missing or empty attribute gives an empty word, which the callers take as a no.
std::string ReadWord(const fs::path& path) {
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

bool NotACard(const std::string& name) {
    static const char* const prefixes[] = {"loop", "ram", "zram", "dm-", "md", "sr", "nbd", "fd"};
    for (const char* p : prefixes)
        if (name.rfind(p, 0) == 0) return true;
    // eMMC boot and replay-protected areas.
    return name.find("boot") != std::string::npos || name.find("rpmb") != std::string::npos;
}

bool IsRemovable(const fs::path& disk, const std::string& name) {
    if (ReadWord(disk / "removable") == "1") return true;
    // A built-in SD slot may report removable as 0, so the card type decides; eMMC storage reports
    // another type and stays out.
    return name.rfind("mmcblk", 0) == 0 && ReadWord(disk / "device" / "type") == "SD";
}

// sdb1 or mmcblk0p1, when the platform shows one.
std::string FirstPartition(const fs::path& disk, const std::string& name) {
    // For mmcblk0 this tries mmcblk01, then mmcblk0p1.
    for (const std::string& candidate : {name + "1", name + "p1"}) {
        std::error_code ec;
        if (fs::exists(disk / candidate / "partition", ec)) return candidate;
    }
    return {};
}

}  // namespace

std::vector<DriveEntry> ScanRemovableDisks(const fs::path& sysBlock, const fs::path& devFolder) {
    std::vector<DriveEntry> found;
    std::error_code ec;
    for (const fs::directory_entry& item : fs::directory_iterator(sysBlock, ec)) {
        std::string name = item.path().filename().string();
        if (NotACard(name) || !IsRemovable(item.path(), name)) continue;
        std::string size = ReadWord(item.path() / "size");
        // A card reader with an empty slot stays listed in sysfs with size 0.
        if (size.empty() || size == "0") continue;
        DriveEntry entry;
        entry.cardPath = (devFolder / name).string();
        std::string partition = FirstPartition(item.path(), name);
        entry.volumePath = partition.empty() ? entry.cardPath : (devFolder / partition).string();
        found.push_back(entry);
    }
    // Directory order is unspecified; sorting keeps repeated scans in the same order.
    std::sort(found.begin(), found.end(),
              [](const DriveEntry& a, const DriveEntry& b) { return a.cardPath < b.cardPath; });
    return found;
}

}  // namespace platform
