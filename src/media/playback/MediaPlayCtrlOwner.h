#pragma once
// What the media player needs of the engine controller that owns it: the
// notify window, the hold flag and speed label, and channel 0's frame
// queues (their data areas are the sinks' staging memory) and video output.

#include "media/avi/FrameDescriptor.h"
#include "media/playback/CBuffer2.h"
#include "media/playback/PlayerNotifyTarget.h"

class MediaPlayCtrlOwner : public PlayerNotifyTarget {
public:
    virtual int HoldFlag() const = 0;
    virtual int SpeedLabelIndex() const = 0;
    virtual CVBuffer2* VideoQueue(int channel) const = 0;
    virtual CABuffer2* AudioQueue(int channel) const = 0;
    // The channel's video output: shows a frame (0 when shown), or forgets
    // the frame it keeps for repaints.
    virtual int DisplayFrame(int channel, const _frame_t& frame) = 0;
    virtual void ForgetFrame(int channel) = 0;
};
