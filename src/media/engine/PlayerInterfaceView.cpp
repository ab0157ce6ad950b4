// The presentation functions: on the current controller, whatever the
// caller passes first.

#include "media/engine/PlayerInterface.h"
#include "media/engine/XHCtrl.h"

namespace {

constexpr int kSilence = -10000;  // hundredths of a decibel

}  // namespace

// Gives 0 without a controller, the same answer as for a refused request.
int PlayerRequestSnapshot(XHCtrl*, int namingMode, int value1, int value2, const char* path) {
    XHCtrl* ctrl = PlayerCurrentCtrl();
    return ctrl ? ctrl->RequestSnapshot(namingMode, value1, value2, path) : 0;
}

int PlayerVolumeOf(int level) {
    // Silence needs its own case: the formula below would give -2000 for level 0, which is only 20
    // dB down. Level 1 gives -1800, level 5 gives -1000, and 10 or more gives 0, the full volume.
    if (level == 0) return kSilence;
    if (level >= 10) return 0;
    return (level - 10) * 200;
}

void PlayerSetVolume(XHCtrl*, int level) {
    XHCtrl* ctrl = PlayerCurrentCtrl();
    if (!ctrl) return;
    const int volume = PlayerVolumeOf(level);
    ctrl->SetVolume(0, volume);
    ctrl->SetVolume(1, volume);
}

void PlayerSetDisplayMode(XHCtrl*, int mode) {
    if (XHCtrl* ctrl = PlayerCurrentCtrl()) ctrl->SetDisplayMode(mode);
}

// Only the flag is stored. Unlike PlayerSetDisplayMode this repaints nothing, so a paused picture
// needs PlayerRedraw to show the change.
void PlayerSetRotate(XHCtrl*, int rotate) {
    if (XHCtrl* ctrl = PlayerCurrentCtrl()) ctrl->SetRotate(uint8_t(rotate));
}

void PlayerSetStretch(XHCtrl*, int stretch) {
    if (XHCtrl* ctrl = PlayerCurrentCtrl()) ctrl->SetStretch(uint8_t(stretch));
}

void PlayerRedraw(XHCtrl*) {
    if (XHCtrl* ctrl = PlayerCurrentCtrl()) ctrl->Redraw();
}
