/*
 * Runs fsck.fat without letting it write, sorts its output into expected and unexpected findings,
 * and can first cut a partition out of a larger image for it. CheckWithFsck starts the tool and
 * passes exit code and text to JudgeFsckOutput, which works on plain strings and so can be tried
 * without the tool. CopyRegionSparse is separate: it walks the source's data runs and leaves the
 * gaps as holes.
 */
#include "support/FsckCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "support/TestSupport.h"

namespace testsupport {

FsckResult JudgeFsckOutput(int exitCode, const std::string& output,
                           const std::vector<std::string>& allowed) {
    FsckResult r;
    r.output = output;
    bool summary = false;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ' ' || line.rfind("fsck.fat ", 0) == 0 ||
            line == "Leaving filesystem unchanged.")
            continue;
        // A line such as "x.img: 3 files, 10/1000 clusters" shows that the check reached its end;
        // without one the result is not ok, even if nothing else was printed.
        if (line.find(" files, ") != std::string::npos && line.find(" clusters") != std::string::npos) {
            summary = true;
            continue;
        }
        bool ok = false;
        for (const auto& a : allowed) ok = ok || line.find(a) != std::string::npos;
        if (!ok) r.unexpected.push_back(line);
    }
    // fsck.fat exits with 1 when it has findings, so 1 is accepted and the allow-list decides;
    // higher codes fail.
    r.ok = (exitCode == 0 || exitCode == 1) && summary && r.unexpected.empty();
    return r;
}

FsckResult CheckWithFsck(const std::filesystem::path& image, const std::vector<std::string>& allowed) {
    const auto run = Run({"fsck.fat", "-n", image.string()});
    return JudgeFsckOutput(run.exitCode, run.output, allowed);
}

bool CopyRegionSparse(const std::filesystem::path& source, uint64_t offset, uint64_t length,
                      const std::filesystem::path& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Setting the full length first makes every part not written later, including a tail of holes,
    // read as zeros.
    bool ok = out >= 0 && ::ftruncate(out, static_cast<off_t>(length)) == 0;
    std::vector<char> buffer(1 << 20);
    off_t pos = static_cast<off_t>(offset);
    const off_t end = static_cast<off_t>(offset + length);
    while (ok && pos < end) {
        const off_t data = ::lseek(in, pos, SEEK_DATA);
        if (data < 0 || data >= end) break;  // only holes remain
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        // A data run may go on past the region, so it is clipped to the region's end.
        if (hole < 0 || hole > end) hole = end;
        for (off_t p = data; ok && p < hole;) {
            const size_t n = static_cast<size_t>(std::min<off_t>(hole - p, static_cast<off_t>(buffer.size())));
            const ssize_t got = ::pread(in, buffer.data(), n, p);
            ok = got > 0 && ::pwrite(out, buffer.data(), static_cast<size_t>(got),
                                     p - static_cast<off_t>(offset)) == got;
            // A short read just advances by what arrived and the loop asks again; zero or an error
            // has already cleared ok, which ends both loops.
            p += got > 0 ? got : 0;
        }
        pos = hole;
    }
    ::close(in);
    if (out >= 0) ::close(out);
    return ok;
}

}  // namespace testsupport
