#pragma once
// The user's folders after the XDG base directory rules, each with our
// program's own sub-folder. Nothing here creates the folders.

#include <filesystem>

namespace platform {

std::filesystem::path UserConfigFolder();  // $XDG_CONFIG_HOME/xhplay or ~/.config/xhplay
std::filesystem::path UserStateFolder();   // $XDG_STATE_HOME/xhplay or ~/.local/state/xhplay

}  // namespace platform
