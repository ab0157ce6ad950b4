// xhtool set-password / check-password. Passwords come from standard input,
// one per line, so they never show in a process listing.
#include <cstdio>
#include <iostream>
#include <string>

#include "Command.h"
#include "MaintDrive.h"
#include "card/CDiskSystem.h"

namespace {

// Strips one trailing carriage return, so input with CRLF line ends gives the same password as LF:
// "abc\r" becomes "abc". An empty line returns true with an empty string; false means that no
// further line could be read.
bool ReadLine(std::string& line) {
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

int RunSetPassword(const xhtool::Args& args) {
    std::string drive, oldPassword, newPassword;
    if (args.size() != 1) return xhtool::kUsage;
    // The order of the calls fixes the input order, old password first. A missing second line is
    // refused, whereas an empty one is passed on as the empty new password, so input that was cut
    // short cannot remove the password.
    if (!ReadLine(oldPassword) || !ReadLine(newPassword)) {
        std::fprintf(stderr, "xhtool: give the old and the new password on two lines of input\n");
        return 2;
    }
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    CDiskSystem disk;
    const int result = disk.SetPassword(drive, oldPassword, newPassword);
    std::printf("result %d\n", result);
    return result == 0 ? 0 : 1;
}

int RunCheckPassword(const xhtool::Args& args) {
    std::string drive, password;
    if (args.size() != 1) return xhtool::kUsage;
    // Unlike set-password, missing input is no error here: it is checked as the empty password,
    // the same as a blank line.
    if (!ReadLine(password)) password.clear();
    if (!xhtool::UseMaintenanceTarget(args[0], drive)) return 2;
    CDiskSystem disk;
    const int result = disk.CheckPassword(drive, password);
    std::printf("result %d\n", result);
    return result == 0 ? 0 : 1;
}

const xhtool::Registration setPassword{"set-password", "IMAGE_OR_DEVICE  (stdin: OLD, NEW)",
                                       "changes the card password (empty NEW removes it)",
                                       &RunSetPassword};
const xhtool::Registration checkPassword{"check-password", "IMAGE_OR_DEVICE  (stdin: PASSWORD)",
                                         "checks a password against the card", &RunCheckPassword};

}  // namespace
