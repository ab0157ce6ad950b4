#pragma once
// Card maintenance: formatting into the recorder's layout or back to plain
// FAT32, device settings, time zone, card password, firmware upload and
// the speed test. Every operation rewrites raw sectors, so every transfer
// is checked, all limits are checked before the first write, and success
// is reported only after the data reached the card (flushed).
//
// A drive is named by its drive text: the volume root as listed ("E:\"),
// whose first character is the drive letter of the drive table.

#include <cstdint>
#include <functional>
#include <string>

#include "card/CStoReader.h"
#include "card/FormatGeometry.h"
#include "card/SpeedTest.h"

// Progress callback: the caller's value and a percentage 0 to 100.
using FormatProgressFn = void (*)(void* user, int percent);

// The seven values of the device settings, in argument order.
struct DeviceSettings {
    uint8_t resolution = 0;  // 0 720P, 1 VGA
    uint8_t frameRate = 0;   // 0 30 fps, 1 15 fps
    uint8_t tvOut = 0;       // 0 NTSC, 1 PAL
    uint8_t microphone = 0;  // 0 on, 1 off
    uint8_t gSensorX = 0;    // 1 to 20
    uint8_t gSensorY = 0;
    uint8_t gSensorZ = 0;
};

class CDiskSystem : public CStoReader {
public:
    // Result codes beyond the ones the operations share.
    static constexpr int kNotRecorderFormat = -5;

    CDiskSystem();

    // 1 success, 0 failure; errorCode -1 (drive query failed), -8 (card of
    // 2 GiB or less) or 0.
    int FormatXH(const std::string& driveText, const uint8_t* image, size_t imageLength,
                 FormatProgressFn progress, void* user, int* errorCode);
    // 1 success, 0 failure.
    int RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user);

    // 0 or -1.
    int WriteDeviceSettings(const std::string& driveText, const DeviceSettings& settings);
    // The hours as stored (read unsigned, 0 to 255) or -1.
    int SetTimeZone(const std::string& driveText, int8_t hours);
    // 0 no password or a match; -4 mismatch; -5 not the recorder's format;
    // -13 access denied; -8 card of 2 GiB or less; -1 other failure.
    int CheckPassword(const std::string& driveText, const std::string& password);
    // 0; -2 old password empty but the card has one; -3 old password wrong; -1.
    int SetPassword(const std::string& driveText, const std::string& oldPassword,
                    const std::string& newPassword);

    // 0; -1 drive query, open or write failure (or a slot or size the card
    // has no room for); -5 not a valid image; -6 no memory; -7 not a
    // recorder card.
    int UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size,
                       uint32_t tag, uint32_t checkValue, uint32_t slot);
    // 0 with the figures in result, or -1.
    int SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                  SpeedTestResult* result);

    // 1 with errorCode 0; 0 with errorCode -1 (no such drive, or its volume
    // or card does not open) or -8 (requireLarge and at most 0x400000 sectors).
    int GetPhysicalDrive(char letter, int* deviceNumber, int* partitionNumber,
                         uint64_t* sectorCount, bool requireLarge, int* errorCode);

    bool MakeVolume(uint64_t cardSectors, VolumeKind kind, FormatProgressFn progress, void* user);
    bool CalcChsGeometry(uint64_t sectors, uint16_t* cylinders, uint8_t* heads,
                         uint8_t* sectorsPerTrack);
    // Volume 2's data-area offset D from byte 0x8000000, or 0. With create,
    // also writes the file-entry table, the marker and the FAT chains.
    uint64_t PrepareXHFiles(uint64_t cardSectors, uint8_t* buffer1, uint8_t* buffer2, bool create);

    uint32_t FileCount() const { return m_fileCount; }
    // The PC's offset from UTC in whole hours, as written by the format and
    // the firmware upload. Tests replace it.
    void SetTimeZoneSource(std::function<int()> source) { m_timeZoneHours = std::move(source); }

private:
    // Seek and exact transfer in one step.
    bool ReadAt(uint64_t address, void* buffer, size_t n);
    bool WriteAt(uint64_t address, const void* buffer, size_t n);
    bool WriteZeroSectors(uint64_t address, uint64_t sectors);
    // Refuses system, fixed and otherwise mounted disks, opens the card for
    // writing and unmounts its volume; false (device closed) when any fails.
    bool OpenCardForRewrite(char letter, int deviceNumber);
    // Refusal and unmount for a device already open.
    bool PrepareRewrite(char letter);
    // Reads the settings sector; 0 or the operation's failure code.
    int ReadSettings(const std::string& driveText, bool forCheck, uint64_t& address, uint8_t* sector);
    // Writes the sector when it changed (unmounting first); 0 or -1. Closes the device.
    int WriteSettingsIfChanged(char letter, uint64_t address, const uint8_t* before,
                               const uint8_t* after);
    bool FormatVolume2(uint64_t cardSectors, FormatProgressFn progress, void* user);

    uint32_t m_fileCount = 0;
    uint8_t m_heads = 0;
    uint8_t m_sectorsPerTrack = 0;
    uint16_t m_cylinders = 0;
    uint32_t m_dataAreaStart = 0;
    std::function<int()> m_timeZoneHours;
};
