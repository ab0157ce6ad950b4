#pragma once
// The card operations the tool box needs. The player's flat interface will
// implement it over its first controller; until then ToolBoxDiskAccess runs
// them on the card directly. Results are those of CDiskSystem.

#include <cstddef>
#include <cstdint>
#include <string>

#include "card/CDiskSystem.h"

class ToolBoxCardAccess {
public:
    virtual ~ToolBoxCardAccess() = default;

    virtual int FormatCard(const std::string& driveText, const uint8_t* image, size_t length,
                           FormatProgressFn progress, void* user, int* errorCode) = 0;
    virtual int RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) = 0;
    virtual int SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                                const std::string& newPassword) = 0;
    virtual int CheckCardPassword(const std::string& driveText, const std::string& password) = 0;
    virtual int UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size, uint32_t tag,
                               uint32_t checkValue, uint32_t slot) = 0;
    virtual int SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                          SpeedTestResult* result) = 0;
};

// Each call on a card system of its own, so a worker and the window never
// share one.
class ToolBoxDiskAccess : public ToolBoxCardAccess {
public:
    int FormatCard(const std::string& driveText, const uint8_t* image, size_t length, FormatProgressFn progress,
                   void* user, int* errorCode) override;
    int RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) override;
    int SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                        const std::string& newPassword) override;
    int CheckCardPassword(const std::string& driveText, const std::string& password) override;
    int UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size, uint32_t tag,
                       uint32_t checkValue, uint32_t slot) override;
    int SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                  SpeedTestResult* result) override;
};
