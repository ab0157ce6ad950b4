#pragma once
// File and folder choosers. A front end with choosers of its own (GTK)
// installs them; tests install a script that answers. With neither, every
// chooser answers "cancelled".

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace platform {

struct FileFilter {
    std::string name;      // "AVI files (*.avi)"
    std::string patterns;  // "*.avi;*.AVI"
};

struct ChooserRequest {
    enum Kind { OpenFile, SaveFile, Folder } kind = OpenFile;
    HWND owner = nullptr;
    std::string title;
    std::string initialFolder;
    std::string initialName;    // SaveFile
    std::vector<FileFilter> filters;
    bool mustExist = true;      // OpenFile: the file must exist (OFN_FILEMUSTEXIST)
    bool allowNewFolder = false;  // Folder: offer to make a folder
};

// Fills the chosen paths (one, unless a front end allows more) and returns
// true; false when cancelled.
using ChooserHandler = std::function<bool(const ChooserRequest&, std::vector<std::string>* paths)>;
void SetChooserHandler(ChooserHandler handler);   // empty: none

// Runs the chooser; a chosen path that must exist and does not is refused.
bool RunChooser(const ChooserRequest& request, std::vector<std::string>* paths);
bool ChooseFolder(HWND owner, const std::string& title, const std::string& initialFolder, std::string* folder);

}  // namespace platform
