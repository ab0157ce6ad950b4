#pragma once
// Before a card is rewritten: is it a card at all (removable, no system
// folder on it, nothing else of it mounted), and unmounting what the
// platform mounted of it. Card images are files: nothing to unmount.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/DriveEntry.h"

namespace platform {

enum class CardWriteRefusal : int {
    None = 0,
    NotFound,           // the card's device is gone
    NotRemovable,       // a fixed disk: never rewritten
    SystemDisk,         // holds a system folder or swap
    OtherMounted,       // a partition other than the card's volume is mounted
    UnmountFailed,      // the card's volume stays mounted (busy, or no right to unmount)
};

const char* CardWriteRefusalText(CardWriteRefusal refusal);

// One line of /proc/self/mountinfo.
struct MountRecord {
    uint64_t device = 0;  // makedev(major, minor)
    std::string mountPoint;
    std::string source;
};

std::vector<MountRecord> ParseMountInfo(const std::string& text);
// The swap devices of /proc/swaps (their paths).
std::vector<std::string> ParseSwaps(const std::string& text);
// Mount points that make a disk a system disk.
bool IsSystemMountPoint(const std::string& mountPoint);

// What a disk's devices, mounts and swaps say about rewriting it.
// disk: the whole disk and its partitions; volume: the card's volume.
struct DiskDevices {
    std::vector<uint64_t> devices;
    std::vector<std::string> paths;  // same order as devices
    uint64_t volume = 0;
};
CardWriteRefusal JudgeMounts(const DiskDevices& disk, const std::vector<MountRecord>& mounts,
                             const std::vector<std::string>& swaps);

// The checks on the live system: nothing for an image file.
CardWriteRefusal CheckCardMayBeRewritten(const DriveEntry& drive);
// The checks above, then unmounts every mounted file system of the card
// through udisks2 (by root itself when the service is missing). None when
// nothing stays mounted.
CardWriteRefusal DismountCard(const DriveEntry& drive);
// Powers the card down for removal through udisks2, after the same checks
// (a refused disk is never powered off); true for image files.
bool EjectCard(const DriveEntry& drive);

}  // namespace platform
