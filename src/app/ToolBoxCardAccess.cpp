/*
 * Forwards each card operation to the matching player function with the first controller put in
 * front of the caller's arguments, and returns that function's result unchanged. The controller is
 * looked up anew on each call, so a change in the main window's list takes effect with the next
 * operation. Nothing is checked or kept here: drive text, image pointers and progress callbacks go
 * through as given.
 */
#include "app/ToolBoxCardAccess.h"

#include "media/engine/PlayerInterface.h"

// Null for an empty list, since front() on an empty vector is undefined; a null first slot comes
// back as null too.
XHCtrl* PlayerToolBoxCardAccess::First() const { return m_controllers.empty() ? nullptr : m_controllers.front(); }

int PlayerToolBoxCardAccess::FormatCard(const std::string& driveText, const uint8_t* image, size_t length,
                                        FormatProgressFn progress, void* user, int* errorCode) {
    return PlayerFormatCard(First(), driveText, image, length, progress, user, errorCode);
}

int PlayerToolBoxCardAccess::RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) {
    return PlayerRestoreFat32(First(), driveText, progress, user);
}

int PlayerToolBoxCardAccess::SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                                             const std::string& newPassword) {
    return PlayerSetCardPassword(First(), driveText, oldPassword, newPassword);
}

int PlayerToolBoxCardAccess::CheckCardPassword(const std::string& driveText, const std::string& password) {
    return PlayerCheckCardPassword(First(), driveText, password);
}

int PlayerToolBoxCardAccess::UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size,
                                            uint32_t tag, uint32_t checkValue, uint32_t slot) {
    return PlayerUploadFirmware(First(), driveText, image, size, tag, checkValue, slot);
}

int PlayerToolBoxCardAccess::SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                                       SpeedTestResult* result) {
    return PlayerSpeedTest(First(), driveText, progress, user, result);
}

int PlayerToolBoxCardAccess::SetTimeZone(const std::string& driveText, int hours) {
    return PlayerSetTimeZone(First(), driveText, hours);
}
