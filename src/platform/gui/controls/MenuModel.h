#pragma once
// The menus' contents behind their handles (shared by the menu functions
// and the pop-up window that shows a menu).

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/controls/Menu.h"

namespace platform::menus {

struct MenuItem {
    UINT flags = 0;   // MF_ bits: grey, disabled, checked, popup, separator, default
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;
};

struct MenuData {
    std::vector<MenuItem> items;
};

// Null for a handle that is not (or no longer) a menu.
MenuData* Find(HMENU menu);

}  // namespace platform::menus
