#pragma once
// What the card job worker needs of the controller that owns it: the card
// to open and a way to reach the user interface. The engine controller
// implements it; tests use a recorder.

#include <cstdint>

#include "platform/base/Clock.h"

class ListFileSource;

class CardJobOwner {
public:
    virtual ~CardJobOwner() = default;

    // Queues a notification (a window message with a value) and returns.
    virtual void PostJobMessage(uint32_t message, long value) = 0;
    // Delivers a notification and returns once the user interface handled it.
    virtual void SendJobMessage(uint32_t message, long value) = 0;
    // The card's physical drive number; -1 when the source is not a card.
    virtual int CardDriveNumber() const = 0;
    // An information box with the interface string of that id, shown from
    // the job's thread (the backup's "disk full" message, 353).
    virtual void ShowJobMessageBox(int stringId) = 0;
    // The media player's play list, through which the group KML (and the
    // backup's track) reads the recordings' GPS data; null without a player.
    virtual ListFileSource* JobPlayList() { return nullptr; }
    // Waits at most ms for the job's thread to end. A window thread must go
    // on serving the messages the job sends it meanwhile, or both would
    // wait for each other.
    virtual bool WaitForJobEnd(platform::Event& ended, uint32_t ms, platform::Clock& clock) {
        return clock.WaitFor(ended, ms);
    }
};
