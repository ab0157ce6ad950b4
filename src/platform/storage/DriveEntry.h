#pragma once
// One card drive: what "\\.\PhysicalDriveN" and "\\.\X:" stand for here.

#include <string>

namespace platform {

struct DriveEntry {
    char letter = 0;          // 'A' to 'Z': the drive text ("E:\") shown to the user
    int number = -1;          // the physical drive number; any value >= 0
    std::string cardPath;     // the whole card: a block device or a card image file
    std::string volumePath;   // the mounted volume's device (the card itself when it has no partition)
    bool removable = true;    // only removable drives are ever listed
    bool system = false;      // holds a mounted system folder: never listed
    bool image = false;       // cardPath is an image file
};

}  // namespace platform
