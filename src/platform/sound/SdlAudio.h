#pragma once
// The process's SDL audio subsystem, shared by every SDL sound device: kept
// initialised while any user holds it, and switched to SDL's dummy driver
// when no real sound device can be opened, so sound "plays" silently at
// the real rate.

#include <cstdint>

#include "platform/sound/PcmFormat.h"

namespace platform::sdlaudio {

// Initialises the subsystem for one more user; false when even the dummy
// driver fails.
bool Acquire();
void Release();

using Callback = void (*)(void* userdata, uint8_t* stream, int len);
// Opens a paused output device for the format; 0 on failure.
uint32_t Open(const PcmFormat& format, Callback callback, void* userdata);
void Close(uint32_t device);
void Pause(uint32_t device, bool paused);

}  // namespace platform::sdlaudio
