// The drive query and the device steps every maintenance operation shares.
#include <vector>

#include "card/CDiskSystem.h"
#include "card/CardTime.h"
#include "platform/storage/CardMounts.h"
#include "platform/storage/DriveQuery.h"
#include "platform/storage/DriveTable.h"
#include "platform/base/Trace.h"

// Looks a drive letter up and provides the checked seek-and-transfer steps that the format,
// firmware and speed test code build on. An operation first calls GetPhysicalDrive for the device
// number and size, then opens the card and has PrepareRewrite unmount it and enable writing. The
// transfers all act on the one open device.
XH_TRACE_ROUTINE(DriveTrace, "CDiskSystem")

CDiskSystem::CDiskSystem() : m_timeZoneHours(&GetTimeZoneHours) {}

int CDiskSystem::GetPhysicalDrive(char letter, int* deviceNumber, int* partitionNumber,
                                  uint64_t* sectorCount, bool requireLarge, int* errorCode) {
    int ignored = 0;
    int& error = errorCode ? *errorCode : ignored;
    // Preset so that a failed query already reports -1.
    error = -1;
    platform::DriveQueryResult q;
    if (!platform::QueryDrive(letter, q)) return 0;
    if (deviceNumber) *deviceNumber = q.deviceNumber;
    if (partitionNumber) *partitionNumber = q.partitionNumber;
    if (sectorCount) *sectorCount = q.sectorCount;
    // The outputs are filled by now, even when the size is refused: exactly 0x400000 sectors (2
    // GiB) gives -8, one more passes.
    if (requireLarge && q.sectorCount <= kMinXhCardSectors) {
        error = -8;
        return 0;
    }
    error = 0;
    return 1;
}

// A failed seek skips the transfer, which would otherwise hit the old position.
bool CDiskSystem::ReadAt(uint64_t address, void* buffer, size_t n) {
    return SetDevicePointer64(address) && ReadDevice(buffer, n);
}

bool CDiskSystem::WriteAt(uint64_t address, const void* buffer, size_t n) {
    return SetDevicePointer64(address) && WriteDevice(buffer, n);
}

// Holds the whole run in memory, so keep runs short: 64 sectors take 32 KiB.
bool CDiskSystem::WriteZeroSectors(uint64_t address, uint64_t sectors) {
    const std::vector<uint8_t> zero(sectors * 512, 0);
    return WriteAt(address, zero.data(), zero.size());
}

// Needs the device open, since its identity goes into the unmount check. On failure the caller
// closes it.
bool CDiskSystem::PrepareRewrite(char letter) {
    platform::DriveEntry drive;
    if (!platform::FindDriveByLetter(letter, drive)) return false;
    const platform::CardWriteRefusal refusal = platform::DismountCard(drive, m_hDevice.Identity());
    if (refusal != platform::CardWriteRefusal::None) {
        DriveTrace("card %c refused: %s\n", letter, platform::CardWriteRefusalText(refusal));
        return false;
    }
    // A read-only card or image is refused here, before anything is written.
    return EnableDeviceWrite();
}

bool CDiskSystem::OpenCardForRewrite(char letter, int deviceNumber) {
    if (OpenDevice(deviceNumber, kDeviceReadWrite) && PrepareRewrite(letter)) return true;
    CloseDevice();
    return false;
}
