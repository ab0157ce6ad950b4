#pragma once
// The card operations the source dialog needs from the player: controller
// slots, opening a source on one, stopping a slot's job and the card
// password test. The player's flat interface implements it
// (PlayerSourceCardAccess).

#include <string>
#include <vector>

class SourceCardAccess {
public:
    virtual ~SourceCardAccess() = default;

    virtual bool HasController(int slot) = 0;
    // Creates the controller of an empty slot; false when none could be made.
    virtual bool CreateController(int slot) = 0;
    // Opens a source ("car2://N") on the slot's controller.
    virtual bool OpenSource(int slot, const std::string& source) = 0;
    // Waits until the slot's job (if any) has stopped.
    virtual void StopJob(int slot) = 0;
    // 0 no password on the card or a match; -4 mismatch; -13 access denied;
    // -8 card of 2 GiB or less; -5 not the recorder's format; -1 other failure.
    virtual int CheckPassword(const std::string& driveText, const std::string& password) = 0;
};

// The source opening's pre-test: each drive in order is tried with the empty
// password; the first that accepts it means no password needs asking, a
// refusing one means it does. With no drives the flag stays as it was.
bool SourceAsksPassword(SourceCardAccess& access, const std::vector<std::string>& driveRoots, bool askPassword);
