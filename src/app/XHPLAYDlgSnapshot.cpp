// The main window's snapshot command: the picture being shown, saved as a
// JPEG file of the user's choice.
#include <filesystem>

#include "app/XHPLAYDlg.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/dialogs/Choosers.h"

namespace {

constexpr uint32_t kTextOverwrite = 356;

// The file the engine writes for a chosen path.
std::string SnapshotFileName(const std::string& path) {
    const size_t at = path.find(".jpg");
    return at != std::string::npos && at > 0 ? path : path + ".jpg";
}

}  // namespace

void CXHPLAYDlg::OnSnapshot() {
    const bool wasPaused = m_bPaused != 0;
    if (m_pPlayer && PlayerIsPlaying(m_pPlayer)) OnPlayPause();
    EnableWindow(FALSE);

    ::platform::ChooserRequest request;
    request.kind = ::platform::ChooserRequest::SaveFile;
    request.owner = m_hWnd;
    request.mustExist = false;
    request.filters = {{"Files(*.jpg)", "*.jpg"}};
    std::vector<std::string> paths;
    if (::platform::RunChooser(request, &paths) && !paths.empty() && !paths.front().empty()) {
        const std::string& path = paths.front();
        std::error_code ec;
        const bool exists = std::filesystem::exists(SnapshotFileName(path), ec);
        if (!exists || AskOkCancel(kTextOverwrite)) PlayerRequestSnapshot(m_controllers[0], 0, 0, 255, path.c_str());
    }

    if (!wasPaused && m_bPaused) OnPlayPause();
    EnableWindow(TRUE);
    PlayerRedraw(m_controllers[0]);
}
