#pragma once
// Subcommands of xhtool. Each cmd_*.cpp file registers its own:
//   static const xhtool::Registration reg{"list", "DEVICE_OR_IMAGE", "lists recordings", &Run};
// Run gets the arguments after the subcommand name and returns the exit code,
// or kUsage when the arguments are missing or wrong: xhtool then prints the
// command's usage and exits with 2.

#include <string>
#include <vector>

namespace xhtool {

using Args = std::vector<std::string>;

constexpr int kUsage = -1;
using RunFn = int (*)(const Args& args);

struct Registration {
    Registration(const char* name, const char* usage, const char* summary, RunFn run);
};

}  // namespace xhtool
