/*
 * Puts open checks and trace messages around one CardDevice, whose position the seeks and
 * transfers share. A caller opens, sets the position and then reads or writes, and consecutive
 * transfers follow on from each other. SetDevicePointer64 asks the device for its size, while
 * SeekFile needs just an open device.
 */
#include "card/CStoReader.h"

#include "card/CardLayout.h"
#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(StoTrace, "card")

bool CStoReader::OpenDevice(int driveNumber, unsigned access) { return m_hDevice.Open(driveNumber, access); }

bool CStoReader::ReadDevice(void* buffer, size_t count) {
    if (!m_hDevice.IsOpen()) return false;
    return m_hDevice.Read(buffer, count);
}

bool CStoReader::WriteDevice(const void* buffer, size_t count) {
    if (!m_hDevice.IsOpen()) {
        StoTrace("m_hDevice == INVALID_HANDLE_VALUE\n");
        return false;
    }
    if (m_hDevice.Write(buffer, count)) return true;
    StoTrace("WriteDevice GetLastError= %x\n", static_cast<unsigned>(m_hDevice.LastError()));
    return false;
}

bool CStoReader::EnableDeviceWrite() { return m_hDevice.EnableWrite(); }

bool CStoReader::SetDevicePointer64(uint64_t address, int, uint64_t* newPosition) {
    uint64_t size = 0;
    if (!m_hDevice.QuerySize(size) || address > size) return false;
    // Rounds down after the range check: address 1000 has remainder 488 and becomes 512.
    // newPosition receives the rounded value, so a caller can see the difference.
    if (uint64_t r = address % kCardSectorSize; r != 0) {
        address -= r;
        StoTrace("repair address = %llx\n", static_cast<unsigned long long>(address));
    }
    m_hDevice.SetPosition(address);
    if (newPosition) *newPosition = address;
    return true;
}

bool CStoReader::SeekFile(uint64_t address) {
    if (!m_hDevice.IsOpen()) {
        StoTrace("address = %llx error=%x\n", static_cast<unsigned long long>(address),
                 static_cast<unsigned>(platform::StorageError::NotOpen));
        return false;
    }
    m_hDevice.SetPosition(address);
    return true;
}
