/*
 * Writes the new text to a uniquely named file in the target's own folder, syncs it and renames it
 * over the target, so a reader finds either the old text or the new one. The folder is synced
 * last, and a failure of that step is not reported.
 */
#include "platform/base/ReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal can interrupt the write before any byte is taken, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry of the rename must reach the disk too.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileText(const std::string& path, const std::string& text) {
    std::string target = path;
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist yet; the path is then used as given.
    if (::realpath(path.c_str(), resolved)) target = resolved;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    std::string pattern = target + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file with mode 0600, so the final mode has to be set explicitly.
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed step.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.data(), target.c_str()) == 0;
    if (!ok) {
        // unlink may overwrite errno, so the value is kept for the caller.
        const int error = errno;
        ::unlink(temp.data());
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

}  // namespace platform
