#pragma once
// The source dialog's card operations on the player interface: the slots
// are the main window's controllers, made here when the dialog needs a new
// one and destroyed by the main window.

#include <string>
#include <vector>

#include "app/SourceCardAccess.h"
#include "platform/base/Clock.h"

class XHCtrl;

class PlayerSourceCardAccess : public SourceCardAccess {
public:
    explicit PlayerSourceCardAccess(std::vector<XHCtrl*>& controllers,
                                    platform::Clock& clock = platform::SystemClock())
        : m_controllers(controllers), m_clock(clock) {}

    bool HasController(int slot) override { return Controller(slot) != nullptr; }
    bool CreateController(int slot) override;
    bool OpenSource(int slot, const std::string& source) override;
    void StopJob(int slot) override;
    // Asked through the first controller; -1 while there is none.
    int CheckPassword(const std::string& driveText, const std::string& password) override;

private:
    XHCtrl* Controller(int slot) const;

    std::vector<XHCtrl*>& m_controllers;
    platform::Clock& m_clock;
};
