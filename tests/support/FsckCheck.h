#pragma once
// fsck.fat -n as an oracle: its findings, less those a layout causes by
// design. Never runs a repairing fsck.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Fragments of findings that an allow-list may name.
inline constexpr const char* kFsckLabelMismatch = "stored in root directory and label";
inline constexpr const char* kFsckInvalidBootLabel = "stored in boot sector is not valid";
inline constexpr const char* kFsckFreeCountUnset = "Free cluster summary uninitialized";

struct FsckResult {
    bool ok = false;      // fsck ran, and every finding is allowed
    std::string output;
    std::vector<std::string> unexpected;  // findings not on the allow-list
};

// A finding is a line of fsck's output that is not its banner, its
// summary or indented detail; it is allowed when it contains one of the
// fragments.
FsckResult CheckWithFsck(const std::filesystem::path& image, const std::vector<std::string>& allowed);
FsckResult JudgeFsckOutput(int exitCode, const std::string& output, const std::vector<std::string>& allowed);

// Bytes [offset, offset + length) of an image as a sparse file of its own,
// copying only the data the source holds (fsck.fat checks whole files).
bool CopyRegionSparse(const std::filesystem::path& source, uint64_t offset, uint64_t length,
                      const std::filesystem::path& target);

}  // namespace testsupport
