#pragma once
// The machine's removable disks as sysfs shows them: /sys/block/NAME with
// removable = 1, or an SD card on an MMC host (device/type = SD, whose
// removable flag is 0), and a size above 0. Partitions, loop, RAM and
// optical devices are not cards. The recorder's card has no partition
// table, so the whole disk is the card and, when the platform found a
// first partition on it anyway, that partition is its volume.
//
// Entries come without letter and number; the drive table gives them.

#include <filesystem>
#include <vector>

#include "platform/storage/DriveEntry.h"

namespace platform {

std::vector<DriveEntry> ScanRemovableDisks(const std::filesystem::path& sysBlock = "/sys/block",
                                           const std::filesystem::path& devFolder = "/dev");

}  // namespace platform
