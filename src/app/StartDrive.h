#pragma once
// The card drive the program opens at start: the card device or image
// named on the command line, else the first drive of the drive table, which
// is the demo card beside the program when the user has no table.

#include "platform/storage/DriveEntry.h"

// cardPath may be null. False when no drive is listed at all.
bool ChooseStartDrive(const char* programPath, const char* cardPath, platform::DriveEntry& drive);
