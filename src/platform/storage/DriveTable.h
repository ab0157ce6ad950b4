#pragma once
// The card drives of this machine: the entries of the drive-table file
// (DriveTableFile.h) with their own letters and numbers, then the
// removable disks (RemovableDisks.h) that the file does not name, with the
// lowest free numbers and the next free letters from 'D'. System and
// non-removable disks are never listed.
//
// A program may replace the whole table for itself (UseDrives): tools and
// tests open one image as drive N that way, without a table file.

#include <vector>

#include "platform/storage/DriveEntry.h"

namespace platform {

std::vector<DriveEntry> ListDrives();
bool FindDriveByNumber(int number, DriveEntry& entry);
bool FindDriveByLetter(char letter, DriveEntry& entry);  // either case

// From now on ListDrives answers exactly these entries (this process only).
void UseDrives(const std::vector<DriveEntry>& drives);
// Back to the table file and the removable disks.
void UseSystemDrives();

// The merge rule of ListDrives, on given lists.
std::vector<DriveEntry> MergeDrives(const std::vector<DriveEntry>& fromFile, const std::vector<DriveEntry>& scanned);

}  // namespace platform
