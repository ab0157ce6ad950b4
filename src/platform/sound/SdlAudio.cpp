/*
 * Shares SDL's audio subsystem among its users and opens output devices on it. Acquire initialises
 * it for the first user and Release shuts it down with the last, so each successful Acquire needs
 * one Release. Open and Close belong between them, and the count of open devices decides whether
 * Open may swap the driver. One mutex guards both counts; the functions ending in Locked expect it
 * to be held.
 */
#include "platform/sound/SdlAudio.h"

#include <SDL.h>

#include <mutex>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(TraceSound, "sound")

namespace platform::sdlaudio {

namespace {

std::mutex g_mutex;
int g_users = 0;
int g_openDevices = 0;

bool InitLocked(const char* driver) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The override is lifted straight away so that a later init with no driver named gets the
    // default choice again.
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) TraceSound("SDL audio init (%s) failed: %s\n", driver ? driver : "default", SDL_GetError());
    return ok;
}

bool UseDummyLocked() {
    const char* current = SDL_GetCurrentAudioDriver();
    // When the dummy driver is already in use, switching to it would change nothing.
    if (current && SDL_strcmp(current, "dummy") == 0) return false;
    if (current) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return InitLocked("dummy");
}

// Frames per device period: a power of two of at least 512 (others drift
// on the dummy driver), about 1/16 s.
Uint16 PeriodFrames(uint32_t rate) {
    // At 44100 the target is 44100 / 16 = 2756, so 512 doubles up to 4096; at 8000 the target of
    // 500 leaves 512.
    Uint16 frames = 512;
    while (frames < rate / 16 && frames < 16384) frames = static_cast<Uint16>(frames * 2);
    return frames;
}

SDL_AudioDeviceID OpenLocked(const PcmFormat& format, Callback callback, void* userdata) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.rate);
    want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = PeriodFrames(format.rate);
    want.callback = callback;
    want.userdata = userdata;
    SDL_AudioSpec have{};
    // With 0 for the allowed changes SDL converts where the hardware differs, so the callback
    // works in the requested format.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

bool Acquire() {
    std::lock_guard lock(g_mutex);
    if (g_users == 0 && !InitLocked(nullptr) && !InitLocked("dummy")) return false;
    ++g_users;
    return true;
}

void Release() {
    std::lock_guard lock(g_mutex);
    if (--g_users == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t Open(const PcmFormat& format, Callback callback, void* userdata) {
    std::lock_guard lock(g_mutex);
    SDL_AudioDeviceID device = OpenLocked(format, callback, userdata);
    // No real device: the dummy driver, unless other devices would be lost.
    if (device == 0 && g_openDevices == 0) {
        TraceSound("no sound device (%s), using the dummy driver\n", SDL_GetError());
        if (UseDummyLocked()) device = OpenLocked(format, callback, userdata);
    }
    if (device == 0) {
        TraceSound("cannot open a sound device: %s\n", SDL_GetError());
        return 0;
    }
    ++g_openDevices;
    return device;
}

void Close(uint32_t device) {
    std::lock_guard lock(g_mutex);
    SDL_CloseAudioDevice(device);
    --g_openDevices;
}

void Pause(uint32_t device, bool paused) { SDL_PauseAudioDevice(device, paused ? 1 : 0); }

}  // namespace platform::sdlaudio
