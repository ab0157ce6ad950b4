#pragma once
// How many frames the playback loop got onto the screen, for measuring
// playback from outside (the program reports it at exit when asked).

#include <cstdint>

namespace presented_frames {

void CountWhilePlaying();
uint64_t WhilePlaying();

}  // namespace presented_frames
