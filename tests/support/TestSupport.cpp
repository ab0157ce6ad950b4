/*
 * Finds the source and build trees, makes temporary folders and runs child programs with their
 * output captured. HaveProgram relies on Run, and PermissionsBypassed on TempDir and WriteFile.
 * TempDir throws when it cannot create its folder, while Run reports failure through exitCode.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

fs::path SourceRoot() {
    // The environment variable overrides the path compiled in.
    const char* env = std::getenv("XH_SOURCE_ROOT");
    return env ? fs::path(env) : fs::path(XH_SOURCE_ROOT);
}

fs::path BinaryRoot() {
    const char* env = std::getenv("XH_BINARY_ROOT");
    return env ? fs::path(env) : fs::path(XH_BINARY_ROOT);
}

fs::path RecorderSim() { return SourceRoot() / "tools" / "recorder-sim" / "recorder-sim"; }

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/xhtest-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer with a terminating null.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

TempDir::~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

CommandResult Run(const std::vector<std::string>& argv) {
    CommandResult result;
    if (argv.empty()) return result;
    int pipefd[2];
    if (pipe(pipefd) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(pipefd[0]);
        close(pipefd[1]);
        return result;
    }
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execvp returns only on failure. _exit then ends the child without running exit handlers
        // or flushing stdio buffers copied from the parent.
        execvp(args[0], args.data());
        _exit(127);
    }
    // While the parent held a write end, the read loop would never see end of file.
    close(pipefd[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    // Waiting comes after the output is drained, because a child blocked on a full pipe would
    // never exit.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool HaveProgram(const std::string& name) {
    return Run({"sh", "-c", "command -v " + name}).exitCode == 0;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool PermissionsBypassed() {
    TempDir dir;
    const fs::path probe = dir / "probe";
    WriteFile(probe, {1});
    fs::permissions(probe, fs::perms::none);
    // An ordinary owner is refused when no permission bits are set, so a successful open shows
    // that the bits are not enforced.
    const int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

}  // namespace testsupport
