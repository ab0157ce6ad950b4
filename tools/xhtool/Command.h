#pragma once
// Subcommands of xhtool. Each cmd_*.cpp file registers its own:
//   static const xhtool::Registration reg{"list", "DEVICE_OR_IMAGE", "lists recordings", &Run};
// Run gets the arguments after the subcommand name and returns the exit code.

#include <string>
#include <vector>

namespace xhtool {

using Args = std::vector<std::string>;
using RunFn = int (*)(const Args& args);

struct Registration {
    Registration(const char* name, const char* usage, const char* summary, RunFn run);
};

}  // namespace xhtool
