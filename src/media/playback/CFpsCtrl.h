#pragma once
// The frame pacer of an output channel. Playback paces its frames itself;
// the controller still keeps one pacer per channel with its frame length.

#include <memory>

#include "platform/base/Event.h"

class CFpsCtrl {
public:
    explicit CFpsCtrl(double framesPerSecond);
    virtual ~CFpsCtrl() = default;
    CFpsCtrl(const CFpsCtrl&) = delete;
    CFpsCtrl& operator=(const CFpsCtrl&) = delete;

    double FrameMs() const { return m_frameMs; }

private:
    double m_frameMs;
    platform::Event m_event{false, false};
};
