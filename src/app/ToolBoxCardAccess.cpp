#include "app/ToolBoxCardAccess.h"

int ToolBoxDiskAccess::FormatCard(const std::string& driveText, const uint8_t* image, size_t length,
                                  FormatProgressFn progress, void* user, int* errorCode) {
    CDiskSystem disk;
    return disk.FormatXH(driveText, image, length, progress, user, errorCode);
}

int ToolBoxDiskAccess::RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) {
    CDiskSystem disk;
    return disk.RestoreFat32(driveText, progress, user);
}

int ToolBoxDiskAccess::SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                                       const std::string& newPassword) {
    CDiskSystem disk;
    return disk.SetPassword(driveText, oldPassword, newPassword);
}

int ToolBoxDiskAccess::CheckCardPassword(const std::string& driveText, const std::string& password) {
    CDiskSystem disk;
    return disk.CheckPassword(driveText, password);
}

int ToolBoxDiskAccess::UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size,
                                      uint32_t tag, uint32_t checkValue, uint32_t slot) {
    CDiskSystem disk;
    return disk.UploadFirmware(driveText, image, size, tag, checkValue, slot);
}

int ToolBoxDiskAccess::SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                                 SpeedTestResult* result) {
    CDiskSystem disk;
    return disk.SpeedTest(driveText, progress, user, result);
}
