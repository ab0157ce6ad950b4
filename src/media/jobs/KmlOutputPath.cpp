/*
 * Builds export paths from a job's output name, refusing names that would add a path level of
 * their own.
 */
#include "media/jobs/KmlOutputPath.h"

#include <iterator>

#include "platform/base/TextConversion.h"

void SplitOutputName(const std::string& outputName, std::string& folder, std::string& prefix) {
    size_t cut = outputName.find_last_of("/\\");
    if (cut == std::string::npos) {
        folder.clear();
        prefix = outputName;
        return;
    }
    // The separator stays with the folder: "D:/out/a" gives "D:/out/" and "a".
    folder = outputName.substr(0, cut + 1);
    prefix = outputName.substr(cut + 1);
}

bool KmlOutputPath(const std::string& folder, const std::string& prefix, const std::string& suffix,
                   std::string& path) {
    if (folder.empty()) return false;
    // The length 3 is needed, since the literal alone would end at its zero byte.
    if (prefix.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    if (prefix == "." || prefix == "..") return false;
    std::string name = prefix + suffix;
    // Checked again with the suffix, which can hold a separator or turn "." into "..".
    if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    path = folder;
    if (path.back() != '/' && path.back() != '\\') path += '/';
    path += name;
    return true;
}

// A name without a separator leaves the folder empty and so returns false.
bool JobKmlPath(const GroupJobEntry& job, const std::string& suffix, std::string& path) {
    std::string folder, prefix;
    SplitOutputName(platform::Utf16ToUtf8(job.outputName, std::size(job.outputName)), folder, prefix);
    return KmlOutputPath(folder, prefix, suffix, path);
}
