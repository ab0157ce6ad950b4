#pragma once
// Where the media player's notifications to the main window leave: the
// engine controller posts them with itself as WPARAM.

#include <cstdint>

class PlayerNotifyTarget {
public:
    virtual ~PlayerNotifyTarget() = default;
    virtual void PostNotify(uint32_t message, intptr_t value) = 0;
};
