#include "MaintDrive.h"

#include <cstdio>
#include <filesystem>

#include "platform/storage/DriveTable.h"

namespace xhtool {

bool UseMaintenanceTarget(const std::string& target, std::string& driveText) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(target, ec)) {
        platform::DriveEntry e;
        e.letter = 'E';
        e.number = 0;
        e.cardPath = e.volumePath = target;
        e.image = true;
        platform::UseDrives({e});
        driveText = "E:\\";
        return true;
    }
    // A device must be one of the card drives: system and fixed disks never are.
    for (const auto& d : platform::ListDrives()) {
        if (d.cardPath != target && d.volumePath != target) continue;
        driveText = std::string(1, d.letter) + ":\\";
        return true;
    }
    std::fprintf(stderr, "xhtool: %s is neither a card image nor a card drive\n", target.c_str());
    return false;
}

}  // namespace xhtool
