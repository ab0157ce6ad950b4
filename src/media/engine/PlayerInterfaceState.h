#pragma once
// The player interface's process-wide objects, shared by its files.

#include "media/engine/GroupJobEntry.h"
#include "platform/base/CriticalSection.h"

class XHCtrl;
class MediaPlayCtrl;

struct PlayerGlobals {
    // Held while the current controller changes and while the card
    // monitor's thread posts through it.
    platform::CriticalSection lock;
    XHCtrl* current = nullptr;
    MediaPlayCtrl* player = nullptr;
    // The GPS-log job's record: the job thread reads it after the call
    // that started the job has returned.
    GroupJobEntry gpsLogJob{};
};

PlayerGlobals& ThePlayerGlobals();
