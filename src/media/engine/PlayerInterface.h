#pragma once
// The flat interface through which the windows reach the engine and the
// card. It works on three process-wide objects: the current controller,
// the one media player and the card reader disk_inst. The current
// controller is the one the media player was made for; it exists from
// PlayerGetMediaPlayCtrl to PlayerReleaseMediaPlayCtrl. Functions "on the
// current controller" do nothing outside that time and ignore their first
// argument.
//
// Everything runs on the user-interface thread, except PlayerCardRemoved
// (the card monitor's thread).

#include <cstdint>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "media/avi/FrameDescriptor.h"
#include "media/engine/GroupJobEntry.h"
#include "media/playback/XHFileInfo.h"
#include "platform/base/Clock.h"
#include "platform/gui/core/WinTypes.h"

class XHCtrl;
class MediaPlayCtrl;

// The result of the card functions that refuse: no current controller,
// or the card password did not match.
constexpr int kPlayerRefused = -99;

// Controller and media player.
XHCtrl* PlayerCreateCtrl(platform::Clock& clock = platform::SystemClock());
void PlayerDestroyCtrl(XHCtrl* ctrl);
XHCtrl* PlayerSetNotifyWindow(XHCtrl* ctrl, platform::HWND window, int unused = 0);
void PlayerSetVideoWindows(XHCtrl* ctrl, platform::HWND channel0, platform::HWND channel1);
int PlayerOpenSource(XHCtrl* ctrl, const std::string& source);
void PlayerStopJob(XHCtrl* ctrl);
void PlayerSetDevicePath(XHCtrl* ctrl, const std::string& volumePath);
// The first call makes ctrl the current controller, creates its engines
// and the media player on its clock; every call returns that one player.
MediaPlayCtrl* PlayerGetMediaPlayCtrl(XHCtrl* ctrl);
void PlayerReleaseMediaPlayCtrl(MediaPlayCtrl* player);
// The current controller, or null.
XHCtrl* PlayerCurrentCtrl();

// Playback.
int PlayerSetSourceKind(MediaPlayCtrl* player, int kind);
int PlayerLoadFile(MediaPlayCtrl* player, const std::string& path);
int PlayerLoadFileList(MediaPlayCtrl* player, const std::string& folder);
int PlayerLoadFilePaths(MediaPlayCtrl* player, const std::vector<std::string>& paths);
const XHFileInfo* PlayerFirstFile(MediaPlayCtrl* player, int* cursor);
const XHFileInfo* PlayerNextFile(MediaPlayCtrl* player, const XHFileInfo* cursor);
void PlayerCloseFile(MediaPlayCtrl* player);
bool PlayerPlay(MediaPlayCtrl* player);
void PlayerPause(MediaPlayCtrl* player);
void PlayerStop(MediaPlayCtrl* player);
bool PlayerIsPlaying(MediaPlayCtrl* player);
bool PlayerIsOpen(MediaPlayCtrl* player);
void PlayerSeek(MediaPlayCtrl* player, int frame);
void PlayerPlayIndex(MediaPlayCtrl* player, int index);
void PlayerSetRange(MediaPlayCtrl* player, int first, int last);
// Speed index 0 (slowest) to 8; any other index changes nothing.
void PlayerSetSpeed(MediaPlayCtrl* player, int speedIndex);
bool PlayerGetGroupGps(MediaPlayCtrl* player, std::vector<_GpsValEntry>& points, int first, int count);

// Presentation, on the current controller.
int PlayerRequestSnapshot(XHCtrl* ignored, int namingMode, int value1, int value2, const char* path);
// Slider level 0 to 10 as a volume in hundredths of a decibel.
int PlayerVolumeOf(int level);
void PlayerSetVolume(XHCtrl* ignored, int level);
void PlayerSetDisplayMode(XHCtrl* ignored, int mode);
void PlayerSetRotate(XHCtrl* ignored, int rotate);
void PlayerSetStretch(XHCtrl* ignored, int stretch);
void PlayerRedraw(XHCtrl* ignored);

// Group jobs, on the current controller; the entries stay the caller's
// until the job finished. True when the job started.
bool PlayerBackupGroup(XHCtrl* ignored, GroupJobEntry* entries, int count, int split);
bool PlayerDeleteGroup(XHCtrl* ignored, GroupJobEntry* entries, int count, int split);
bool PlayerUnlockGroup(XHCtrl* ignored, GroupJobEntry* entries, int count, int split);
bool PlayerRepairGroup(XHCtrl* ignored, GroupJobEntry* entries, int count, int split);
bool PlayerKmlGroup(XHCtrl* ignored, GroupJobEntry* entries, int count, int split);
// The whole GPS log of the card into files named by the prefix (at most
// 253 characters kept); an empty prefix starts nothing.
bool PlayerKmlGpsLog(const std::u16string& prefix, const std::vector<GPSLOG_LIST>& list);

// Card reader.
// QDiskSystem::Init's result, or kPlayerRefused without a current
// controller or when the password does not match.
int PlayerOpenCard(const std::string& driveLetter, const std::string& password);
void PlayerCloseCard();
int PlayerReloadCardEntries();
// The card monitor's call: WM_SOURCE_LOST to the current controller's window.
void PlayerCardRemoved(int unused);

// Card maintenance through a controller's card object; a null controller
// gives the operation's failure result.
int PlayerFormatCard(XHCtrl* ctrl, const std::string& driveText, const uint8_t* image, size_t imageLength,
                     FormatProgressFn progress, void* user, int* errorCode);
int PlayerRestoreFat32(XHCtrl* ctrl, const std::string& driveText, FormatProgressFn progress, void* user);
int PlayerSetCardPassword(XHCtrl* ctrl, const std::string& driveText, const std::string& oldPassword,
                          const std::string& newPassword);
int PlayerCheckCardPassword(XHCtrl* ctrl, const std::string& driveText, const std::string& password);
int PlayerUploadFirmware(XHCtrl* ctrl, const std::string& driveText, const uint8_t* image, size_t size,
                         uint32_t tag, uint32_t checkValue, uint32_t slot);
int PlayerWriteDeviceSettings(XHCtrl* ctrl, const std::string& driveText, uint8_t resolution, uint8_t frameRate,
                              uint8_t tvOut, uint8_t microphone, uint8_t gSensorX, uint8_t gSensorY,
                              uint8_t gSensorZ);
int PlayerSetTimeZone(XHCtrl* ctrl, const std::string& driveText, int hours);
// result may be null.
int PlayerSpeedTest(XHCtrl* ctrl, const std::string& driveText, FormatProgressFn progress, void* user,
                    SpeedTestResult* result = nullptr);
