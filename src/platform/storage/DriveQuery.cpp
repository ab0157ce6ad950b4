#include "platform/storage/DriveQuery.h"

#include "platform/storage/DriveTable.h"
#include "platform/storage/RawDevice.h"

namespace platform {

bool QueryDrive(char letter, DriveQueryResult& result) {
    result = DriveQueryResult{};
    if (!FindDriveByLetter(letter, result.drive)) {
        result.error = StorageError::NotFound;
        return false;
    }
    RawDevice volume;
    if (!volume.Open(result.drive.volumePath, false)) {
        result.error = volume.LastError();
        return false;
    }
    volume.Close();
    RawDevice card;
    if (!card.Open(result.drive.cardPath, false)) {
        result.error = card.LastError();
        return false;
    }
    result.deviceNumber = result.drive.number;
    result.partitionNumber = result.drive.volumePath == result.drive.cardPath ? 0 : 1;
    result.sizeBytes = card.Size();
    result.sectorCount = card.Size() / 512;
    return true;
}

}  // namespace platform
