#include "app/SourceCardAccess.h"

#include "card/CDiskSystem.h"

int SourceDiskAccess::CheckPassword(const std::string& driveText, const std::string& password) {
    CDiskSystem disk;
    return disk.CheckPassword(driveText, password);
}

bool SourceAsksPassword(SourceCardAccess& access, const std::vector<std::string>& driveRoots, bool askPassword) {
    for (const std::string& root : driveRoots) {
        if (access.CheckPassword(root, "") == 0) return false;
        askPassword = true;
    }
    return askPassword;
}
