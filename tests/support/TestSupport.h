#pragma once
// Helpers shared by the test suites: private temporary folders, running the
// fixture tools and the oracles (ffprobe, mdir, sox...), reading files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The source tree and the build tree (set by the build).
std::filesystem::path SourceRoot();
std::filesystem::path BinaryRoot();
// tools/recorder-sim/recorder-sim in the source tree.
std::filesystem::path RecorderSim();

// A fresh private folder under $TMPDIR (or /tmp), removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

struct CommandResult {
    int exitCode = -1;       // -1 when it could not run or was killed
    std::string output;      // standard output and standard error together
};

// Runs argv[0] with the arguments (no shell), collecting its output.
CommandResult Run(const std::vector<std::string>& argv);
// True when a program of that name is on PATH.
bool HaveProgram(const std::string& name);

// True when this process may read and write files whatever their
// permissions (root): tests of refusals then cannot see one. Their names end
// in "AsOrdinaryUser", and CI runs them again as an ordinary user.
bool PermissionsBypassed();
inline constexpr const char* kNeedsOrdinaryUser =
    "this user reads and writes files whatever their permissions (root); run it as an ordinary user";

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace testsupport
