#pragma once
// What the media player needs of the sound output, and the process's audio
// renderer behind it. Kept apart so that the player's sources need not see
// the renderer's own format constants.

#include <cstdint>

#include "media/avi/FrameDescriptor.h"

class MediaPlayCtrlRenderer {
public:
    virtual ~MediaPlayCtrlRenderer() = default;
    virtual bool Create() = 0;
    virtual bool SetFormat(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bitsPerSample) = 0;
    // 0 taken, -1 refused; *queuedMs: the sound held.
    virtual int Process(const _frame_t& frame, int* queuedMs) = 0;
    virtual void Stop() = 0;
};

// TheAudioRender() as the player sees it.
MediaPlayCtrlRenderer& GlobalPlayerRenderer();
