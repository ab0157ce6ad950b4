#pragma once
// Which controls of the main window each interface state enables or
// disables; a control a state does not name keeps what it has.

#include <vector>

enum class UiSwitch { Keep, On, Off };

struct UiStateControl {
    int id;
    UiSwitch state0, state2, state3, state7, state10;
};

// The rows for every control the states touch.
const std::vector<UiStateControl>& UiStateControls();
// The switch of one row in a state; Keep for a number other than 0, 2, 3, 7, 10.
UiSwitch UiStateSwitch(const UiStateControl& row, unsigned state);
