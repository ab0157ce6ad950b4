/*
 * Picks the drive to start with: a given card path becomes the sole drive, otherwise the first
 * listed drive is taken. With none listed it returns false and leaves the output unchanged.
 */
#include "app/StartDrive.h"

#include <filesystem>
#include <vector>

#include "platform/storage/DriveTable.h"
#include "platform/storage/DriveTableFile.h"

namespace fs = std::filesystem;

bool ChooseStartDrive(const char* programPath, const char* cardPath, platform::DriveEntry& drive) {
    if (cardPath) {
        drive = platform::DriveEntry{};
        drive.letter = 'E';
        drive.number = 0;
        drive.cardPath = drive.volumePath = cardPath;
        platform::UseDrives({drive});
        return true;
    }
    // The build leaves the demo card's table beside the program.
    std::error_code ec;
    const fs::path folder = fs::path(programPath).parent_path();
    const fs::path demoTable = folder / "demo-drives.txt";
    // The demo table is used only when no regular table exists, and must be installed before the
    // drives are listed below.
    if (!folder.empty() && !fs::exists(platform::DriveTableFilePath(), ec) && fs::exists(demoTable, ec))
        platform::UseDrives(platform::ReadDriveTableFile(demoTable));
    std::vector<platform::DriveEntry> drives = platform::ListDrives();
    if (drives.empty()) return false;
    drive = drives.front();
    return true;
}
