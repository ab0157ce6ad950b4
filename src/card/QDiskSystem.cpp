/*
 * Brings a card into use and checks it step by step. Init finds the physical drive behind the
 * letter, opens it, and loads sector 0, the boot sectors and the table of recordings in that
 * order, since each step relies on what the earlier ones stored. The monitor thread starts only
 * when all of them have succeeded. A failed check closes the device and resets the drive number to
 * -1, the mark by which other methods tell that no card is in use.
 */
#include "card/QDiskSystem.h"

#include <algorithm>

#include "card/CardVolumes.h"
#include "platform/base/Trace.h"
#include "platform/storage/DriveQuery.h"

XH_TRACE_ROUTINE(QDiskTrace, "card")

QDiskSystem::~QDiskSystem() {
    Close();
    // Close returns early when no card is in use, so the thread is stopped here as well. It must
    // end before the members it works on are destroyed.
    Stop();
    // The base's Close must not reach this half-destroyed reader.
    CloseDevice();
    platform::CriticalSectionLock lock(m_lock);
    m_entries.clear();
    m_openFiles.clear();
}

int QDiskSystem::GetDeviceNumber(char driveLetter, int* deviceNumber, int* partitionNumber) {
    platform::DriveQueryResult q;
    if (!platform::QueryDrive(driveLetter, q)) return -1;
    *deviceNumber = q.deviceNumber;
    *partitionNumber = q.partitionNumber;
    return 0;
}

// Passes the code through, so each failing step of Init can clean up and return in one statement.
int QDiskSystem::FailInit(int code) {
    CloseDevice();
    m_driveNumber = -1;
    return code;
}

int QDiskSystem::Init(char driveLetter) {
    if (m_driveNumber.load() != -1) Close();
    int device = -1;
    if (GetDeviceNumber(driveLetter, &device, &m_partitionNumber) != 0) {
        QDiskTrace("QDiskSystem::Init() - Open drive %c failed \n", driveLetter);
        return -1;
    }
    QDiskTrace("QDiskSystem::Init() - Open drive %c , Physical ID %d , Partition ID %d \n", driveLetter, device,
               m_partitionNumber);
    CloseDevice();
    if (!OpenDevice(device, kDeviceReadWrite)) {
        QDiskTrace("QDiskSystem::Init() - Open Physical ID %d failed \n", device);
        QDiskTrace("QDiskSystem::Init() - %s\n", platform::StorageErrorText(LastDeviceError()));
        return LastDeviceError() == platform::StorageError::AccessDenied ? -8 : -2;
    }
    // Set before the checks because CheckXHFormat refuses while the number is -1; FailInit takes
    // it back.
    m_driveNumber = device;
    uint64_t cardBytes = 0;
    GetDeviceSize(cardBytes);
    {
        platform::CriticalSectionLock lock(m_lock);
        m_cardBytes = cardBytes;
    }
    // The monitor reads these two without a lock, so they have to be complete before Start below.
    m_probeIdentity = DeviceIdentity();
    m_probeSize = cardBytes;
    if (LoadMBR() != 0) {
        QDiskTrace("QDiskSystem::Init() - Load MBR failed \n");
        return FailInit(-3);
    }
    if (LoadVBR() != 0) {
        QDiskTrace("QDiskSystem::Init() - Load VBR failed \n");
        return FailInit(-4);
    }
    if (!CheckXHFormat()) {
        QDiskTrace("QDiskSystem::Init() - Not XH Disk Format \n");
        return FailInit(-5);
    }
    if (LoadFileEntry() != 0) {
        QDiskTrace("QDiskSystem::Init() - Load file entry failed \n");
        return FailInit(-6);
    }
    Start();
    return 0;
}

int QDiskSystem::LoadMBR() {
    if (!m_hDevice.IsOpen()) return -1;
    uint8_t sector[512];
    if (!SetDevicePointer64(0) || !ReadDevice(sector, sizeof sector)) {
        QDiskTrace("QDiskSystem::LoadMBR() - Read MBR data failed \n");
        CloseDevice();
        return -1;
    }
    std::copy(sector, sector + 512, m_mbr);
    // The bytes 55 AA on the card read as 0xAA55 in little-endian order. LoadVBR tests them again
    // and refuses to run without them.
    if (m_mbr[510] != 0x55 || m_mbr[511] != 0xAA) {
        QDiskTrace("QDiskSystem::LoadMBR() - Signature !=0xAA55 \n");
        return -1;
    }
    return 0;
}

namespace {
const char* const kSignatureTraces[2][2] = {
    {"QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 1-1\n",
     "QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 1-3\n"},
    {"QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 2-1\n",
     "QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 2-3\n"},
};
}  // namespace

int QDiskSystem::LoadVBR() {
    if (!m_hDevice.IsOpen() || m_mbr[510] != 0x55 || m_mbr[511] != 0xAA) return -1;
    if (!SetDevicePointer64(0) || !ReadDevice(bs_fat_1.bytes, 512)) {
        QDiskTrace("QDiskSystem::LoadVBR() - Read first partition failed 1\n");
        CloseDevice();
        return -1;
    }
    if (!HasBootSignature(bs_fat_1)) {
        QDiskTrace("QDiskSystem::LoadVBR() - Signature != 0xAA55 \n");
        return -1;
    }
    // A zero 32-bit sector count sends the search to the next sector, at byte 512, which replaces
    // sector 0 in the same buffer. The type and the second signature test below then apply to
    // whichever sector was kept.
    if (bs_fat_1.bpb.totSec32 == 0 && (!SetDevicePointer64(512) || !ReadDevice(bs_fat_1.bytes, 512))) {
        QDiskTrace("QDiskSystem::LoadVBR() - Read First Partition Failed 2\n");
        CloseDevice();
        return -1;
    }
    m_volume1Type = VolumeTypeOf(bs_fat_1, false);
    if (m_volume1Type == '0') {
        QDiskTrace("QDiskSystem::LoadVBR() - Unknown File System Type 1\n");
        return -1;
    }
    if (!HasBootSignature(bs_fat_1)) {
        // The comparison serves as the column: type '3' picks the text ending in 1-3, any other
        // known type the one ending in 1-1.
        QDiskTrace("%s", kSignatureTraces[0][m_volume1Type == '3']);
        return -1;
    }
    // The second boot sector has one fixed place and no fallback. GetVBRSize later works out the
    // table's distance from it.
    if (!SetDevicePointer64(VBR_START_ADDR) || !ReadDevice(m_vbr2.bytes, 512)) {
        QDiskTrace("QDiskSystem::LoadVBR() - Read Second Partition Failed \n");
        CloseDevice();
        return -1;
    }
    m_volume2Type = VolumeTypeOf(m_vbr2, true);
    if (m_volume2Type == '0') {
        QDiskTrace("QDiskSystem::LoadVBR() - Unknown File System Type 2\n");
        return -1;
    }
    if (!HasBootSignature(m_vbr2)) {
        QDiskTrace("%s", kSignatureTraces[1][m_volume2Type == '3']);
        return -1;
    }
    return 0;
}

bool QDiskSystem::CheckXHFormat() {
    if (m_driveNumber.load() == -1) return false;
    return HasXhLabel(bs_fat_1, m_volume1Type);
}

uint64_t QDiskSystem::GetVBRSize() { return Volume2DataOffset(m_vbr2, m_volume2Type); }

uint64_t QDiskSystem::TableAddress() const {
    // LoadFileEntry writes the address under the same lock, so another thread does not read it
    // halfway through a reload.
    platform::CriticalSectionLock lock(m_lock);
    return m_tableAddress;
}

uint64_t QDiskSystem::CardBytes() const {
    platform::CriticalSectionLock lock(m_lock);
    return m_cardBytes;
}
