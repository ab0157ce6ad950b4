#pragma once
// What moves a sound buffer's play cursor: an audio device pulling from the
// ring, or a clock consuming it at the nominal rate.

#include "platform/sound/SoundRing.h"

namespace platform {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The ring starts playing: begin taking its bytes.
    virtual void Start(SoundRing& ring) = 0;
    // The ring stopped: stop taking bytes (after Sync).
    virtual void Pause() = 0;
    // Brings the ring's cursor up to now; a no-op where a device pulls.
    virtual void Sync(SoundRing& ring) = 0;
};

}  // namespace platform
