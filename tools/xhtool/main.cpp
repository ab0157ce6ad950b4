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
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}
}  // namespace

Registration::Registration(const char* name, const char* usage, const char* summary, RunFn run) {
    Commands()[name] = Entry{usage, summary, run};
}
}  // namespace xhtool

static int Usage() {
    std::fprintf(stderr, "usage: xhtool COMMAND [ARGS]\n");
    for (const auto& [name, e] : xhtool::Commands())
        std::fprintf(stderr, "  %s %s\n      %s\n", name.c_str(), e.usage, e.summary);
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) return Usage();
    auto it = xhtool::Commands().find(argv[1]);
    if (it == xhtool::Commands().end()) {
        std::fprintf(stderr, "xhtool: unknown command '%s'\n", argv[1]);
        return Usage();
    }
    return it->second.run(xhtool::Args(argv + 2, argv + argc));
}
