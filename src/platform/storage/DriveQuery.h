#pragma once
// Drive letter to physical drive number and card size: the question both
// the card reader (GetDeviceNumber) and the card maintenance
// (GetPhysicalDrive) ask before they open a card. Like the volume query it
// stands for, it opens the drive's volume read-only and closes it again.

#include <cstdint>

#include "platform/storage/DriveEntry.h"
#include "platform/storage/StorageError.h"

namespace platform {

struct DriveQueryResult {
    DriveEntry drive;
    int deviceNumber = -1;
    int partitionNumber = -1;  // 0: the volume is the whole card; 1: its first partition
    uint64_t sizeBytes = 0;    // of the whole card
    uint64_t sectorCount = 0;  // sizeBytes / 512
    StorageError error = StorageError::None;
};

// False (with result.error set) when the letter names no drive, or its
// volume or card does not open. A card that exists but may not be opened
// by this user is answered (size from the file or sysfs): the caller's
// open then fails with AccessDenied.
bool QueryDrive(char letter, DriveQueryResult& result);

}  // namespace platform
