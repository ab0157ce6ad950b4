/*
 * Reaches the audio renderer through its global accessor and closes it there.
 */
#include "sinks_GlobalRenderer.h"

#include "media/audio/CAudioRender.h"

void CloseGlobalRenderer() { TheAudioRender().Close(); }
