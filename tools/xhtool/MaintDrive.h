#pragma once
// The card that a maintenance subcommand works on: an image file or a card
// device, offered to the card code as the only drive ("E:\").

#include <string>

namespace xhtool {

// False (with a message on stderr) when the target is neither an image
// file nor a card drive of the drive table.
bool UseMaintenanceTarget(const std::string& target, std::string& driveText);

}  // namespace xhtool
