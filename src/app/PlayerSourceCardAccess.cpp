/*
 * Runs the source dialog's card operations on the main window's controller slots. Controller maps
 * a bad or empty slot to null, which makes OpenSource fail and StopJob do nothing, so a slot needs
 * CreateController first.
 */
#include "app/PlayerSourceCardAccess.h"

#include "media/engine/PlayerInterface.h"

XHCtrl* PlayerSourceCardAccess::Controller(int slot) const {
    return slot >= 0 && size_t(slot) < m_controllers.size() ? m_controllers[size_t(slot)] : nullptr;
}

bool PlayerSourceCardAccess::CreateController(int slot) {
    if (slot < 0 || size_t(slot) >= m_controllers.size()) return false;
    // An occupied slot keeps its controller, so a repeated call succeeds without creating a second
    // one.
    if (!m_controllers[size_t(slot)]) m_controllers[size_t(slot)] = PlayerCreateCtrl(m_clock);
    return m_controllers[size_t(slot)] != nullptr;
}

bool PlayerSourceCardAccess::OpenSource(int slot, const std::string& source) {
    XHCtrl* ctrl = Controller(slot);
    return ctrl && PlayerOpenSource(ctrl, source) == 1;
}

void PlayerSourceCardAccess::StopJob(int slot) {
    if (XHCtrl* ctrl = Controller(slot)) PlayerStopJob(ctrl);
}

int PlayerSourceCardAccess::CheckPassword(const std::string& driveText, const std::string& password) {
    for (XHCtrl* ctrl : m_controllers)
        if (ctrl) return PlayerCheckCardPassword(ctrl, driveText, password);
    return -1;
}
