#pragma once
// The card maintenance's and the card jobs' device wrapper: the whole card
// by physical drive number, moved by byte address (rounded down to its
// sector, and never beyond the card's size) and read or written in exact
// byte counts. The base of CDiskSystem and of the card job worker.

#include <cstddef>
#include <cstdint>

#include "card/CardDevice.h"

class CStoReader {
public:
    CStoReader() = default;
    virtual ~CStoReader() = default;
    CStoReader(const CStoReader&) = delete;
    CStoReader& operator=(const CStoReader&) = delete;

    // Opens read-only; with kDeviceWrite in access the first write (or
    // EnableDeviceWrite) switches to read-write.
    bool OpenDevice(int driveNumber, unsigned access = kDeviceReadWrite);
    bool ReadDevice(void* buffer, size_t count);
    bool WriteDevice(const void* buffer, size_t count);
    // False when the card's size cannot be asked or the address lies
    // beyond it (the size itself passes); only "from the start".
    bool SetDevicePointer64(uint64_t address, int moveMethod = 0, uint64_t* newPosition = nullptr);
    // The address as it is: no rounding, no range check.
    bool SeekFile(uint64_t address);
    void CloseDevice() { m_hDevice.Close(); }
    bool IsDeviceOpen() const { return m_hDevice.IsOpen(); }

    // Read-write now, so a read-only card is refused before the first write.
    bool EnableDeviceWrite();
    // Everything written is on the card (fsync) when this returns true.
    bool FlushDevice() { return m_hDevice.Flush(); }
    bool GetDeviceSize(uint64_t& bytes) const { return m_hDevice.QuerySize(bytes); }
    // Why the last device operation failed (AccessDenied: no permission or read-only).
    platform::StorageError LastDeviceError() const { return m_hDevice.LastError(); }

protected:
    CardDevice m_hDevice;
};
