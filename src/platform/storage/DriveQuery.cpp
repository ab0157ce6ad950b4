#include "platform/storage/DriveQuery.h"

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/storage/DriveTable.h"
#include "platform/storage/RawDevice.h"

namespace platform {
namespace {

// A card the user may not open still has a size: the file's, or the block
// device's in sysfs. So the query answers and the open that follows can
// report the lack of permission as such.
bool SizeWithoutOpening(const std::string& path, uint64_t& size) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        size = static_cast<uint64_t>(st.st_size);
        return true;
    }
    if (!S_ISBLK(st.st_mode)) return false;
    std::ifstream in("/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) +
                     "/size");
    uint64_t sectors = 0;
    if (!(in >> sectors)) return false;
    size = sectors * 512;
    return true;
}

}  // namespace

bool QueryDrive(char letter, DriveQueryResult& result) {
    result = DriveQueryResult{};
    if (!FindDriveByLetter(letter, result.drive)) {
        result.error = StorageError::NotFound;
        return false;
    }
    RawDevice card;
    bool opened = card.Open(result.drive.volumePath, false) && card.Open(result.drive.cardPath, false);
    if (opened) {
        result.sizeBytes = card.Size();
    } else if (card.LastError() != StorageError::AccessDenied ||
               !SizeWithoutOpening(result.drive.cardPath, result.sizeBytes)) {
        result.error = card.LastError();
        return false;
    }
    result.deviceNumber = result.drive.number;
    result.partitionNumber = result.drive.volumePath == result.drive.cardPath ? 0 : 1;
    result.sectorCount = result.sizeBytes / 512;
    return true;
}

}  // namespace platform
