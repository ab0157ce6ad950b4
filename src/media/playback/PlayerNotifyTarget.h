#pragma once
// Where the media player's notifications to the main window leave: the
// engine controller posts them with itself as WPARAM.

#include <cstdint>
#include <memory>

class PlayerNotifyTarget {
public:
    virtual ~PlayerNotifyTarget() = default;
    virtual void PostNotify(uint32_t message, intptr_t value) = 0;
    // The value is a heap object that goes with the message (its pointer is
    // the LPARAM) and is freed after it was handled or dropped.
    virtual void PostNotifyOwned(uint32_t message, std::shared_ptr<void> payload) = 0;
};
