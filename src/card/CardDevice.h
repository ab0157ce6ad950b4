#pragma once
// The device handle of the card wrappers (QDiskFileIO, CStoReader): one
// card opened by physical drive number, with the current byte position
// that their seek and transfer calls share.

#include <cstddef>
#include <cstdint>

#include "platform/storage/RawDevice.h"

// Desired access of OpenDevice. Reading never needs more than a read-only
// descriptor; with kDeviceWrite the first write makes it read-write.
enum : unsigned { kDeviceRead = 1, kDeviceWrite = 2, kDeviceReadWrite = 3 };

class CardDevice {
public:
    bool Open(int driveNumber, unsigned access);
    // Opens of card devices in this process so far (successful or not).
    static uint64_t OpenCount();
    void Close() { m_device.Close(); }
    bool IsOpen() const { return m_device.IsOpen(); }

    // Exactly n bytes at the position; the position moves on success only.
    bool Read(void* buffer, size_t n);
    bool Write(const void* buffer, size_t n);
    bool Flush() { return m_device.Flush(); }
    bool EnableWrite() { return m_device.EnableWrite(); }

    uint64_t Position() const { return m_position; }
    void SetPosition(uint64_t position) { m_position = position; }
    // The card's size, asked of the device now.
    bool QuerySize(uint64_t& bytes) const { return m_device.QuerySize(bytes); }
    platform::DeviceIdentity Identity() const { return m_device.Identity(); }
    platform::StorageError LastError() const { return m_device.LastError(); }

private:
    platform::RawDevice m_device;
    uint64_t m_position = 0;
};
