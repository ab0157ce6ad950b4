#pragma once
// A recording on the card: a byte range of the raw card, read through a
// device handle of its own with a one-sector cache, so the AVI reader's
// many small reads cost few device transfers. Opened by name through the
// card reader (QDiskSystem::OpenFileEntry), which sets the range.
//
// A card file is read-only: the card jobs write the card through
// CStoReader. Reads stop at the file's size, so no read reaches the next
// slot. The card reader may close a file's device from another thread
// (its Close); a read running at that moment finishes first.

#include <cstdint>

#include "card/CardDevice.h"
#include "card/FileIOInstance.h"
#include "platform/base/CriticalSection.h"

class QDiskFileIO : public FileIOInstance {
public:
    QDiskFileIO() = default;
    ~QDiskFileIO() override;
    QDiskFileIO(const QDiskFileIO&) = delete;
    QDiskFileIO& operator=(const QDiskFileIO&) = delete;

    // mode: first character 'r' or 'w'.
    bool Open(const std::string& name, const std::string& mode) override;
    // n, or 0 on failure (also for a read passing the file's size).
    int64_t Read(void* buffer, size_t n) override;
    // -1: card files are never written.
    int64_t Write(const void* buffer, size_t n) override;
    // whence 2: returns the size, position unchanged; else position := offset.
    int64_t Seek(int64_t offset, int whence) override;
    int64_t Tell(int whence) override;
    int Close() override;
    bool IsOpen() const override;

    // Set by the card reader when it opens the file; position 0.
    void SetRange(uint64_t base, uint32_t size);

    // The device side, also used on its own (the reader, the monitor's probe).
    bool OpenDevice(int driveNumber, unsigned access = kDeviceReadWrite);
    bool ReadDevice(void* buffer, size_t count);
    bool WriteDevice(const void* buffer, size_t count);
    // Moves to the address rounded down to its sector; only "from the start".
    bool SetDevicePointer64(uint64_t address, int moveMethod = 0, uint64_t* newPosition = nullptr);
    void CloseDevice();
    platform::StorageError LastDeviceError() const;
    platform::DeviceIdentity DeviceIdentity() const;
    bool GetDeviceSize(uint64_t& bytes) const;

    // For the card reader's Close: closes the device once no read is using it.
    void RevokeDevice();

protected:
    CardDevice m_hDevice;

private:
    bool ReadRange(uint64_t sector, uint8_t* target, size_t span);

    uint64_t m_base = 0;
    uint64_t m_position = 0;
    uint32_t m_size = 0;
    uint8_t m_cache[512] = {};
    uint64_t m_cachedSector = ~uint64_t{0};
    // Held by every use of the device; the reader's Close takes it too.
    mutable platform::CriticalSection m_use;
};
