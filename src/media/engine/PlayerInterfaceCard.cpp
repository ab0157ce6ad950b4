// The card reader and card maintenance functions.

#include "card/QDiskSystem.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/PlayerInterface.h"
#include "media/engine/PlayerInterfaceState.h"
#include "media/engine/XHCtrl.h"

// The password is checked through the controller's own card object, but the card is then opened in
// the shared reader disk_inst. Only the first character of driveLetter reaches Init.
int PlayerOpenCard(const std::string& driveLetter, const std::string& password) {
    XHCtrl* ctrl = PlayerCurrentCtrl();
    if (!ctrl || driveLetter.empty()) return kPlayerRefused;
    if (ctrl->DiskSystem().CheckPassword(driveLetter, password) != 0) return kPlayerRefused;
    // Registered before Init, so the callback is already in place when the card opens.
    disk_inst.SetCardRemovedCallback(&PlayerCardRemoved);
    return disk_inst.Init(driveLetter[0]);
}

void PlayerCloseCard() { disk_inst.Close(); }

int PlayerReloadCardEntries() { return disk_inst.LoadFileEntry(); }

void PlayerCardRemoved(int) {
    PlayerGlobals& g = ThePlayerGlobals();
    // Under the lock the current controller cannot go away while posting.
    platform::CriticalSectionLock lock(g.lock);
    // The user-interface thread takes this same lock to clear the pointer, so nothing done here
    // may wait for that thread, or both would stand still.
    if (g.current) g.current->PostNotify(WM_SOURCE_LOST, 0);
}

int PlayerFormatCard(XHCtrl* ctrl, const std::string& driveText, const uint8_t* image, size_t imageLength,
                     FormatProgressFn progress, void* user, int* errorCode) {
    // Failure is 0 here and in PlayerRestoreFat32 but -1 in the maintenance functions after them,
    // so callers cannot share one test for all.
    if (!ctrl) return 0;
    return ctrl->DiskSystem().FormatXH(driveText, image, imageLength, progress, user, errorCode);
}

int PlayerRestoreFat32(XHCtrl* ctrl, const std::string& driveText, FormatProgressFn progress, void* user) {
    return ctrl ? ctrl->DiskSystem().RestoreFat32(driveText, progress, user) : 0;
}

int PlayerSetCardPassword(XHCtrl* ctrl, const std::string& driveText, const std::string& oldPassword,
                          const std::string& newPassword) {
    return ctrl ? ctrl->DiskSystem().SetPassword(driveText, oldPassword, newPassword) : -1;
}

int PlayerCheckCardPassword(XHCtrl* ctrl, const std::string& driveText, const std::string& password) {
    return ctrl ? ctrl->DiskSystem().CheckPassword(driveText, password) : -1;
}

int PlayerUploadFirmware(XHCtrl* ctrl, const std::string& driveText, const uint8_t* image, size_t size,
                         uint32_t tag, uint32_t checkValue, uint32_t slot) {
    return ctrl ? ctrl->DiskSystem().UploadFirmware(driveText, image, size, tag, checkValue, slot) : -1;
}

int PlayerWriteDeviceSettings(XHCtrl* ctrl, const std::string& driveText, uint8_t resolution, uint8_t frameRate,
                              uint8_t tvOut, uint8_t microphone, uint8_t gSensorX, uint8_t gSensorY,
                              uint8_t gSensorZ) {
    if (!ctrl) return -1;
    // The values are matched to the fields by position. All seven are bytes, so a changed order
    // here or in DeviceSettings would still compile and write settings into the wrong places.
    const DeviceSettings settings{resolution, frameRate, tvOut, microphone, gSensorX, gSensorY, gSensorZ};
    return ctrl->DiskSystem().WriteDeviceSettings(driveText, settings);
}

int PlayerSetTimeZone(XHCtrl* ctrl, const std::string& driveText, int hours) {
    // These are the limits of int8_t. Without the test the cast below would wrap, turning 200
    // hours into -56.
    if (!ctrl || hours < -128 || hours > 127) return -1;
    return ctrl->DiskSystem().SetTimeZone(driveText, int8_t(hours));
}

int PlayerSpeedTest(XHCtrl* ctrl, const std::string& driveText, FormatProgressFn progress, void* user,
                    SpeedTestResult* result) {
    if (!ctrl) return -1;
    // Takes the figures when the caller passes no result, so SpeedTest is given a valid place to
    // write either way.
    SpeedTestResult figures{};
    return ctrl->DiskSystem().SpeedTest(driveText, progress, user, result ? result : &figures);
}
