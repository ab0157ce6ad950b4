#pragma once
// The drive-table file: card images (or block devices) that are offered as
// card drives. Its path is $XH_DRIVE_TABLE, or drives.txt in the user's
// config folder.
//
// Format: UTF-8 text, one drive per line, fields separated by blanks:
//     LETTER NUMBER CARD_PATH [VOLUME_PATH]
// LETTER is A to Z (either case), NUMBER the physical drive number (0 or
// more, not limited to one digit), CARD_PATH the image file or block device
// of the whole card, VOLUME_PATH the device of its mounted volume (default:
// CARD_PATH). A path with blanks is written in double quotes. Empty lines
// and lines starting with '#' are ignored. A line with a letter or number
// already used, or that cannot be read, is left out and reported.
// Example:
//     # my recorder card, saved as an image
//     E 3 "/home/me/cards/card one.img"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/DriveEntry.h"

namespace platform {

std::filesystem::path DriveTableFilePath();

// Reads the entries of a table text; problems get one line each
// ("line 3: ..."), when asked for.
std::vector<DriveEntry> ParseDriveTable(const std::string& text, std::vector<std::string>* problems = nullptr);
// The same for the file; a missing file is an empty table.
std::vector<DriveEntry> ReadDriveTableFile(const std::filesystem::path& path,
                                           std::vector<std::string>* problems = nullptr);
// One line of the format above.
std::string FormatDriveTableLine(const DriveEntry& entry);

}  // namespace platform
