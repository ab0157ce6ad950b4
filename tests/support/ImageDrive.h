#pragma once
// A drive table entry that names a card image file.

#include <filesystem>

#include "platform/storage/DriveEntry.h"

namespace testsupport {

inline platform::DriveEntry ImageDrive(char letter, int number, const std::filesystem::path& image,
                                       bool removable = true) {
    platform::DriveEntry e;
    e.letter = letter;
    e.number = number;
    e.cardPath = e.volumePath = image.string();
    e.image = true;
    e.removable = removable;
    return e;
}

}  // namespace testsupport
