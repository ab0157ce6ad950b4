/*
 * Reduces the password tests of several drives to one flag, ending at the first success.
 */
#include "app/SourceCardAccess.h"

bool SourceAsksPassword(SourceCardAccess& access, const std::vector<std::string>& driveRoots, bool askPassword) {
    for (const std::string& root : driveRoots) {
        if (access.CheckPassword(root, "") == 0) return false;
        // Any nonzero code counts as a refusal, even a general failure.
        askPassword = true;
    }
    return askPassword;
}
