/*
 * Holds one fixed row per control and one column per interface state, and reads a single switch
 * out of it. A caller walks the rows and asks for each row's switch in the state being entered.
 */
#include "app/UiStateTable.h"

#include "app/Layout.h"

namespace {
// One-letter names keep the table's columns aligned.
constexpr UiSwitch K = UiSwitch::Keep, N = UiSwitch::On, F = UiSwitch::Off;
}  // namespace

const std::vector<UiStateControl>& UiStateControls() {
    using namespace layout_id;
    // Built on the first call and shared afterwards, so returned references stay valid until the
    // program ends.
    static const std::vector<UiStateControl> rows = {
        //                0  2  3  7  10
        {kOpen,           N, K, K, F, N},
        {kStop,           F, F, N, N, N},
        {kPlay,           F, F, N, F, N},
        {kSave,           F, F, N, F, K},
        {kSnapshot,       F, F, N, F, N},
        {kSlow,           F, F, N, F, N},
        {kFast,           F, F, N, F, N},
        {kDelete,         F, F, N, F, K},
        {kUnlock,         F, F, N, F, K},
        {kRepair,         F, F, N, F, K},
        {kKml,            F, F, N, F, N},
        {kRotate,         F, F, N, F, N},
        {kRepeat,         F, F, N, F, N},
        {kToolbox,        K, K, K, F, K},
        {kGrid,           K, K, K, F, K},
        {kList,           K, K, K, F, K},
    };
    return rows;
}

// For kOpen, state 7 gives Off and state 10 gives On; state 5 has no column and gives Keep.
UiSwitch UiStateSwitch(const UiStateControl& row, unsigned state) {
    switch (state) {
    case 0: return row.state0;
    case 2: return row.state2;
    case 3: return row.state3;
    case 7: return row.state7;
    case 10: return row.state10;
    default: return UiSwitch::Keep;
    }
}
