// xhtool format / restore: the recorder's layout, or one plain FAT32 volume.
#include <cstdio>

#include "Command.h"
#include "MaintDrive.h"
#include "card/CDiskSystem.h"
#include "card/FormatImage.h"

namespace {

// Exit code 0 depends on FormatXH returning 1, not 0 as with the firmware upload; any other result
// becomes exit code 1. The error value is printed as detail and does not affect the exit code.
int RunFormat(const xhtool::Args& args) {
    std::string drive;
    if (args.size() != 1) return xhtool::kUsage;
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    CDiskSystem disk;
    const auto image = BuildFormatImage();
    int error = 0;
    const int result = disk.FormatXH(drive, image.data(), image.size(), nullptr, nullptr, &error);
    // FileCount is asked of the same CDiskSystem object that did the formatting, so disk must
    // outlive this line.
    std::printf("result %d error %d files %u\n", result, error, disk.FileCount());
    return result == 1 ? 0 : 1;
}

int RunRestore(const xhtool::Args& args) {
    std::string drive;
    if (args.size() != 1) return xhtool::kUsage;
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    CDiskSystem disk;
    // As with formatting, 1 means success here: a result of 0 ends the program with exit code 1.
    const int result = disk.RestoreFat32(drive, nullptr, nullptr);
    std::printf("result %d\n", result);
    return result == 1 ? 0 : 1;
}

const xhtool::Registration format{"format", "IMAGE_OR_DEVICE",
                                  "formats the card into the recorder's layout", &RunFormat};
const xhtool::Registration restore{"restore", "IMAGE_OR_DEVICE",
                                   "formats the card back to one plain FAT32 volume", &RunRestore};

}  // namespace
