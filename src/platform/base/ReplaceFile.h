#pragma once
// Replaces a small file's text without ever leaving it cut: the new text
// goes to a file beside it, is synced, and is renamed over the old one,
// which keeps its permissions. A failed write (full disk, file size limit)
// leaves the old file as it was.

#include <string>

namespace platform {

// False, with the old file untouched, when the new text could not be
// written in full. A symbolic link is followed: its target is replaced.
bool ReplaceFileText(const std::string& path, const std::string& text);

}  // namespace platform
