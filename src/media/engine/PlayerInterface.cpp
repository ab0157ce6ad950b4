/*
 * Forwards flat calls to a controller or to the one media player, with a null handle usually
 * giving zero, null, false or no action. Asking for the player creates the controller's engines,
 * lends the player's list to the controller's jobs and makes that controller current. Releasing
 * the player takes this apart again, ending the job before the list goes away. The lock in the
 * shared globals guards the current-controller pointer, which the card monitor's thread reads too.
 */
#include "media/engine/PlayerInterface.h"

#include <new>

#include "card/QDiskSystem.h"
#include "media/engine/CardJobWorker.h"
#include "media/engine/PlayerInterfaceState.h"
#include "media/engine/SpeedLabel.h"
#include "media/engine/XHCtrl.h"
#include "media/playback/GroupGpsTrack.h"
#include "media/playback/MediaPlayCtrl.h"

// Built on the first call; the language guarantees a single construction even when two threads
// arrive together.
PlayerGlobals& ThePlayerGlobals() {
    static PlayerGlobals globals;
    return globals;
}

// The lock covers reading the pointer, not the caller's later use of it. Code off the
// user-interface thread must hold the lock for as long as it uses the controller, as
// PlayerCardRemoved does.
XHCtrl* PlayerCurrentCtrl() {
    PlayerGlobals& g = ThePlayerGlobals();
    platform::CriticalSectionLock lock(g.lock);
    return g.current;
}

XHCtrl* PlayerCreateCtrl(platform::Clock& clock) { return new (std::nothrow) XHCtrl(&MakeCardJobWorker, clock); }

void PlayerDestroyCtrl(XHCtrl* ctrl) {
    if (!ctrl) return;
    ctrl->StopJob();
    PlayerGlobals& g = ThePlayerGlobals();
    {
        // A controller destroyed while still current would leave the card
        // monitor a dangling target.
        platform::CriticalSectionLock lock(g.lock);
        // Destroying a controller that is not current leaves the current one in place.
        if (g.current == ctrl) g.current = nullptr;
    }
    delete ctrl;
}

XHCtrl* PlayerSetNotifyWindow(XHCtrl* ctrl, platform::HWND window, int unused) {
    if (ctrl) ctrl->SetNotifyWindow(window, unused);
    return ctrl;
}

void PlayerSetVideoWindows(XHCtrl* ctrl, platform::HWND channel0, platform::HWND channel1) {
    if (ctrl) ctrl->SetVideoWindows(channel0, channel1);
}

int PlayerOpenSource(XHCtrl* ctrl, const std::string& source) { return ctrl ? ctrl->OpenSource(source) : 0; }

void PlayerStopJob(XHCtrl* ctrl) {
    if (ctrl) ctrl->StopJob();
}

void PlayerSetDevicePath(XHCtrl* ctrl, const std::string& volumePath) {
    if (ctrl) ctrl->SetDevicePath(volumePath);
}

MediaPlayCtrl* PlayerGetMediaPlayCtrl(XHCtrl* ctrl) {
    PlayerGlobals& g = ThePlayerGlobals();
    // Once a player exists it is returned whatever ctrl is, so passing a second controller does
    // not make that one current.
    if (g.player || !ctrl) return g.player;
    ctrl->CreateEngines();
    g.player = new (std::nothrow) MediaPlayCtrl(ctrl, disk_inst, nullptr, ctrl->EngineClock());
    // The controller becomes current only after the player exists and its list is handed over. If
    // the allocation fails, no controller is published and a later call tries again.
    if (g.player) {
        ctrl->SetJobPlayList(&g.player->PlayList());
        platform::CriticalSectionLock lock(g.lock);
        g.current = ctrl;
    }
    return g.player;
}

void PlayerReleaseMediaPlayCtrl(MediaPlayCtrl* player) {
    if (!player) return;
    PlayerGlobals& g = ThePlayerGlobals();
    // There is only the one player; it is the one deleted.
    MediaPlayCtrl* own = g.player;
    if (XHCtrl* ctrl = PlayerCurrentCtrl()) {
        // A backup or KML job reads the player's list: it ends first.
        ctrl->StopJob();
        // The list is part of the player, so the controller must let go of it before the delete
        // below.
        ctrl->SetJobPlayList(nullptr);
    }
    {
        platform::CriticalSectionLock lock(g.lock);
        // Cleared under the lock before the delete, so a card removal from here on finds no
        // controller to notify.
        g.current = nullptr;
    }
    g.player = nullptr;
    delete own;
}

int PlayerSetSourceKind(MediaPlayCtrl* player, int kind) { return player ? player->SetSourceKind(kind) : 0; }

int PlayerLoadFile(MediaPlayCtrl* player, const std::string& path) { return player ? player->LoadFile(path) : 0; }

int PlayerLoadFileList(MediaPlayCtrl* player, const std::string& folder) {
    return player ? player->LoadFileList(folder) : 0;
}

int PlayerLoadFilePaths(MediaPlayCtrl* player, const std::vector<std::string>& paths) {
    return player ? player->LoadFileList(paths) : 0;
}

const XHFileInfo* PlayerFirstFile(MediaPlayCtrl* player, int* cursor) {
    return player ? player->GetFirstFile(cursor) : nullptr;
}

const XHFileInfo* PlayerNextFile(MediaPlayCtrl* player, const XHFileInfo* cursor) {
    return player ? player->GetNextFile(cursor) : nullptr;
}

void PlayerCloseFile(MediaPlayCtrl* player) {
    if (player) player->CloseFile();
}

bool PlayerPlay(MediaPlayCtrl* player) { return player && player->Play() == 0; }

void PlayerPause(MediaPlayCtrl* player) {
    if (player) player->Pause();
}

void PlayerStop(MediaPlayCtrl* player) {
    if (player) player->Stop();
}

bool PlayerIsPlaying(MediaPlayCtrl* player) { return player && player->GetState() == kPlayPlaying; }

bool PlayerIsOpen(MediaPlayCtrl* player) {
    if (!player) return false;
    const MediaDecoderInstance* decoder = player->ActiveDecoder();
    return decoder && decoder->IsOpen();
}

void PlayerSeek(MediaPlayCtrl* player, int frame) {
    if (player) player->Seek(frame);
}

void PlayerPlayIndex(MediaPlayCtrl* player, int index) {
    if (player) player->PlayIndex(index);
}

void PlayerSetRange(MediaPlayCtrl* player, int first, int last) {
    if (player) player->SetPlayRange(first, last);
}

void PlayerSetSpeed(MediaPlayCtrl* player, int speedIndex) {
    if (!player || speedIndex < 0 || speedIndex > 8) return;
    // The label belongs to the current controller and the speed to the player, so the speed is
    // still set when no controller is current.
    if (XHCtrl* ctrl = PlayerCurrentCtrl()) ctrl->SetSpeedLabelIndex(SpeedLabelIndexOf(speedIndex));
    player->SetSpeed(speedIndex);
}

// The points are cleared first, so a refused call leaves no old track behind. The signs are tested
// before the casts, where a first of -1 would turn into 4294967295. True means at least one point
// was found.
bool PlayerGetGroupGps(MediaPlayCtrl* player, std::vector<_GpsValEntry>& points, int first, int count) {
    points.clear();
    if (!player || first < 0 || count <= 0) return false;
    points = CollectGroupGps(player->PlayList(), uint32_t(first), uint32_t(count));
    return !points.empty();
}
