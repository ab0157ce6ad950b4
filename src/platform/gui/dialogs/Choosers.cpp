/*
 * Lets a front end supply the file and folder choosers through one installed handler. RunChooser
 * calls that handler and checks the paths it returns, and ChooseFolder is a shorthand for picking
 * one folder. The mutex guards only the handler variable, not the run of a chooser.
 */
#include "platform/gui/dialogs/Choosers.h"

#include <filesystem>
#include <mutex>

#include "platform/base/Trace.h"

XH_TRACE_ROUTINE(ChooserTrace, "chooser")

namespace platform {

namespace {

std::mutex g_mutex;
ChooserHandler g_handler;

}  // namespace

void SetChooserHandler(ChooserHandler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handler = std::move(handler);
}

bool RunChooser(const ChooserRequest& request, std::vector<std::string>* paths) {
    ChooserHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The handler is copied so that it runs without the lock. It may stay open for long or
        // install another handler, which would deadlock on a mutex that is still held.
        handler = g_handler;
    }
    if (!paths) return false;
    paths->clear();
    if (!handler) {
        ChooserTrace("no chooser available: \"%s\" cancelled\n", request.title.c_str());
        return false;
    }
    if (!handler(request, paths) || paths->empty()) return false;
    std::error_code ec;
    for (const std::string& p : *paths) {
        // With the error code passed in, a path that cannot be examined gives false instead of
        // throwing.
        const bool isDir = std::filesystem::is_directory(p, ec);
        const bool refused = (request.kind == ChooserRequest::Folder && !isDir) ||
                             (request.kind == ChooserRequest::OpenFile && request.mustExist && !std::filesystem::is_regular_file(p, ec));
        // One refused path discards the whole selection. SaveFile paths are not checked, since the
        // file need not exist yet.
        if (refused) {
            ChooserTrace("chosen path refused: %s\n", p.c_str());
            paths->clear();
            return false;
        }
    }
    return true;
}

bool ChooseFolder(HWND owner, const std::string& title, const std::string& initialFolder, std::string* folder) {
    ChooserRequest request;
    request.kind = ChooserRequest::Folder;
    request.owner = owner;
    request.title = title;
    request.initialFolder = initialFolder;
    std::vector<std::string> paths;
    if (!folder || !RunChooser(request, &paths)) return false;
    *folder = paths.front();
    return true;
}

}  // namespace platform
