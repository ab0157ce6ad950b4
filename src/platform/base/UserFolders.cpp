/*
 * Picks the user's configuration and state folders from the environment, or else below the home
 * folder, and appends the program's sub-folder.
 */
#include "platform/base/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::filesystem::path Home() {
    // An empty HOME counts as unset; the password database is asked next, and the root folder is
    // the last resort.
    const char* home = std::getenv("HOME");
    if (home && home[0]) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // The XDG rules ignore relative paths.
    if (value && value[0] == '/') return std::filesystem::path(value) / "xhplay";
    return Home() / fallback / "xhplay";
}

}  // namespace

std::filesystem::path UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path UserStateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

}  // namespace platform
