// xhtool: a developer's command line over the system's own classes.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "Command.h"

namespace xhtool {
namespace {
struct Entry {
    const char* usage;
    const char* summary;
    RunFn run;
};
// The function-local static is built on first use, so Registration objects in other source files
// can add commands before main, whatever order those files are initialized in.
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}
}  // namespace

// The entry keeps the usage and summary pointers without copying the text, so they must stay valid
// for the whole run, as string literals do. Registering a name twice replaces the earlier entry.
Registration::Registration(const char* name, const char* usage, const char* summary, RunFn run) {
    Commands()[name] = Entry{usage, summary, run};
}
}  // namespace xhtool

namespace {

void CommandUsage(FILE* out, const std::string& name, const xhtool::Entry& e) {
    std::fprintf(out, "usage: xhtool %s %s\n      %s\n", name.c_str(), e.usage, e.summary);
}

int Usage(FILE* out, int code) {
    std::fprintf(out, "usage: xhtool COMMAND [ARGS]   (xhtool COMMAND --help for one command)\n");
    for (const auto& [name, e] : xhtool::Commands())
        std::fprintf(out, "  %s %s\n      %s\n", name.c_str(), e.usage, e.summary);
    return code;
}

bool IsHelp(const char* arg) { return !std::strcmp(arg, "-h") || !std::strcmp(arg, "--help"); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(stderr, 2);
    if (IsHelp(argv[1])) return Usage(stdout, 0);
    const bool help = !std::strcmp(argv[1], "help");
    if (help && argc == 2) return Usage(stdout, 0);
    // With "help", argc is at least 3 here because the bare form has already returned, so argv[2]
    // exists.
    const std::string name = help ? argv[2] : argv[1];
    auto it = xhtool::Commands().find(name);
    if (it == xhtool::Commands().end()) {
        std::fprintf(stderr, "xhtool: unknown command '%s'\n", name.c_str());
        return Usage(stderr, 2);
    }
    // A help flag counts only as the sole argument after the command; otherwise it is passed to
    // the command like any other.
    if (help || (argc == 3 && IsHelp(argv[2]))) {
        CommandUsage(stdout, it->first, it->second);
        return 0;
    }
    // The program and command names are dropped, so "xhtool restore E:" runs with args[0] as "E:".
    // A returned kUsage is turned into the usage text and exit code 2.
    const int code = it->second.run(xhtool::Args(argv + 2, argv + argc));
    if (code != xhtool::kUsage) return code;
    CommandUsage(stderr, it->first, it->second);
    return 2;
}
