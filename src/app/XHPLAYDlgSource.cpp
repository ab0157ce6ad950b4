// Closing the source and opening another: the card found at start-up, the
// source dialog's choice, and dropped files; the time zone goes to every
// card that was opened.
#include <cstdio>

#include "app/CardOpenText.h"
#include "app/FormatDlg.h"
#include "app/PlayerSourceCardAccess.h"
#include "app/SourcegetDlg.h"
#include "app/TimeZoneHours.h"
#include "app/ToolBoxCardAccess.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/shell/Shell.h"
#include "platform/storage/GrantedDevices.h"

namespace {

// A source passes through the same two steps however it was chosen: LoadSource fills the player's
// file list, and CueFirstClip lists the clips and cues the first. AutoOpenCard gets there through
// OpenDetectedCard, the dialog and dropped files through SelectAndOpenSource, which closes the old
// source first. m_chSourceKind tells the kinds apart: 'C' for a card, 'F' for a single path, 'L'
// for a list of paths. m_target carries the selection, password and paths between the dialog and
// these methods. When LoadSource returns 0 it has already dealt with the failure, so its callers
// simply return.
constexpr uint32_t kTextWarning = 147;
constexpr uint32_t kTextNotFormatted = 301;
constexpr uint32_t kTextNoVideo = 302;
constexpr uint32_t kTextCheckDisk = 314;
constexpr uint32_t kTextFileNotFound = 355;
constexpr uint32_t kTextNoPrivilege = 357;
constexpr int kCardKind = 2;
constexpr int kFileKind = 1;

// The card password checks of the tool box, on an object made for the call.
class PasswordCheck {
public:
    PasswordCheck(CSettingsFile& settings, CWnd* parent) : m_dialog(m_card, settings, m_target, parent) {}
    bool Test(const std::string& drive, const std::string& password) {
        return m_dialog.TestCardPassword(drive, password);
    }
    bool Check(const std::string& drive, const std::string& password) {
        return m_dialog.CheckCardPassword(drive, password);
    }

private:
    // The card access and the target must stay declared before the dialog. Members are built in
    // this order and destroyed in reverse, and the dialog is constructed with both.
    ToolBoxDiskAccess m_card;
    ToolBoxTarget m_target;
    CFormatDlg m_dialog;
};

}  // namespace

bool CXHPLAYDlg::HasSource() const {
    return m_chSourceKind == 'C' || m_chSourceKind == 'F' || m_chSourceKind == 'L';
}

// The kind is tested first, so the player is not asked while there is no source.
bool CXHPLAYDlg::FileOpen() { return HasSource() && PlayerIsOpen(m_pPlayer); }

void CXHPLAYDlg::Warning(uint32_t textId) {
    ::platform::MessageBox(m_hWnd, LoadLangString(textId).c_str(), LoadLangString(kTextWarning).c_str(),
                           MB_OK | MB_ICONEXCLAMATION);
}

void CXHPLAYDlg::Information(uint32_t textId) {
    const std::string title = GetWindowTextString(m_hWnd);
    ::platform::MessageBox(m_hWnd, LoadLangString(textId).c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

void CXHPLAYDlg::CloseSource() {
    if (HasSource()) {
        // Rotation, repeat and range are put back while the player still has its source, before
        // StopAndCloseSource closes it.
        m_bRotate = 0;
        PlayerSetRotate(m_controllers[0], 0);
        m_bRepeat = 0;
        SetRepeatButton(false);
        PlayerSetRange(m_pPlayer, -1, -1);
        StopAndCloseSource();
    }
    m_bFirstClip = 0;
    // Runs even when there was no source, so the listing, the password and the interface state are
    // cleared in either case.
    ForgetSource();
    ::platform::SetFocus(m_list.m_hWnd);
}

// Leaves the listing and m_target alone. ReleaseCardForToolBox depends on this: it lets go of the
// card here and opens the same selection again later.
void CXHPLAYDlg::StopAndCloseSource() {
    PlayerStop(m_pPlayer);
    PlayerCloseFile(m_pPlayer);
    PlayerCloseCard();
    m_bPaused = 1;
    UpdatePlayButton();
}

// The job stops before anything of the source goes; the window ends in state 2.
void CXHPLAYDlg::ForgetSource() {
    m_gsensorSamples.clear();
    m_gsensorInfo = GSensorBlockInfo{};
    PlayerStopJob(m_controllers[0]);
    // SelectAndOpenSource relies on the password being empty after the old source is closed, as it
    // then tries each drive with it.
    m_target.selection.password.clear();
    m_target.selection.status.clear();
    m_view0.Invalidate(TRUE);
    ResetListing();
    m_progress.ShowWindow(SW_HIDE);
    EnableItem(layout_id::kOpen, true);
    SetUIState(kUiNoSource);
}

void CXHPLAYDlg::ResetListing() {
    m_nCurrentClip = 0;
    m_nJumpDistance = 0;
    // Direction 0 is none of the values CheckGridFileIndx stores, so it cannot be mistaken for 1,
    // the same clip.
    m_nJumpDirection = 0;
    m_bGridDblClick = 0;
    m_bGridRow0 = 0;
    m_records.Reset();
    m_list.DeleteAllItems();
    m_grid.DeleteAllItems();
    m_grid.Refresh();
}

void CXHPLAYDlg::OnOpen() {
    SelectAndOpenSource(false);
    MapPageRedrawTrack();
}

void CXHPLAYDlg::OnDropFiles(void* dropHandle) {
    auto drop = static_cast<HDROP>(dropHandle);
    std::vector<std::string> paths;
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call returns the length less the closing zero. One more character
        // is reserved for that zero and cut off again by the resize.
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        DragQueryFile(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(path);
    }
    // Frees the memory behind the handle, so it has to come after the last query.
    DragFinish(drop);
    OpenDroppedPaths(paths);
}

void CXHPLAYDlg::OpenDroppedPaths(const std::vector<std::string>& paths) {
    m_target.sourcePaths = paths;
    // With the kind set here, HasSource() is already true when CloseSource runs, so its player
    // steps are carried out whatever was open before.
    m_chSourceKind = 'L';
    SelectAndOpenSource(true);
}

void CXHPLAYDlg::SelectAndOpenSource(bool dropped) {
    // The copy keeps the dropped paths whatever happens to m_target while the old source is closed
    // and the dialog object is built.
    const std::vector<std::string> droppedPaths = m_target.sourcePaths;
    CloseSource();
    PlayerSourceCardAccess access(m_controllers, m_clock);
    CSourcegetDlg dialog(&m_driver, m_target, access, m_settings, this);
    MapPageReady();
    if (!dropped) {
        // The dialog asks for a password only when no drive takes the empty one.
        dialog.ListDrives();
        PasswordCheck check(m_settings, this);
        for (const driver& drive : dialog.m_arDrives) {
            m_bPasswordAccepted = check.Test(drive.path, m_target.selection.password) ? 1 : 0;
            m_bAskPassword = m_bPasswordAccepted ? 0 : 1;
            if (m_bPasswordAccepted) break;
        }
        m_target.askPassword = m_bAskPassword != 0;
        // With kind 0, HasSource() is false while the dialog is open, and a cancel leaves the
        // window without a source.
        m_chSourceKind = 0;
        if (dialog.DoModal() != IDOK) return;
        m_chSourceKind = m_target.sourceKind;
    } else {
        m_target.sourcePaths = droppedPaths;
    }

    if (m_chSourceKind == 'C') {
        EnableItem(layout_id::kToolbox, true);
        PlayerSetSourceKind(m_pPlayer, kCardKind);
        // The chosen drive is checked for before its name is read.
        if (m_target.selection.sources.empty()) {
            Warning(kTextNoVideo);
            OnSourceLost();
            return;
        }
        PasswordCheck check(m_settings, this);
        const std::string drive = FixedText(m_target.selection.sources.front().name);
        m_bPasswordAccepted = check.Check(drive, m_target.selection.password) ? 1 : 0;
        if (!m_bPasswordAccepted) return;
    } else {
        SetUIState(kUiFileReady, 1);
        m_seekSlider.Enable(TRUE);
        m_volumeSlider.Enable(TRUE);
        PlayerSetSourceKind(m_pPlayer, kFileKind);
    }
    if (LoadSource(false) <= 0) return;
    // Files and dropped paths have no card to write to, so the time zone is sent for kind 'C'
    // only, and only after the card listed at least one file.
    if (m_chSourceKind == 'C') WriteTimeZone(m_driver.path);
    CueFirstClip(false);
}

// Expects m_cardDriveRoot, the selected source and the volume path to be in place; AutoOpenCard
// fills them in just before the call.
void CXHPLAYDlg::OpenDetectedCard() {
    EnableItem(layout_id::kOpen, true);
    m_progress.ShowWindow(SW_HIDE);
    SetUIState(kUiNoSource);
    EnableItem(layout_id::kToolbox, false);
    PlayerSetSourceKind(m_pPlayer, kCardKind);
    if (LoadSource(true) <= 0) return;
    WriteTimeZone(m_cardDriveRoot);
    CueFirstClip(true);
}

// The listed file count, or 0 after the failure was handled.
int CXHPLAYDlg::LoadSource(bool startUp) {
    int count = 0;
    // Kinds 'F' and 'L' go straight to the player. Any other kind is handled as a card, which must
    // be opened before its files can be listed.
    if (m_chSourceKind == 'F' || m_chSourceKind == 'L') {
        count = m_chSourceKind == 'F' ? PlayerLoadFile(m_pPlayer, m_target.sourcePath)
                                      : PlayerLoadFilePaths(m_pPlayer, m_target.sourcePaths);
        m_nListedFileCount = count;
        if (count == 0) {
            Information(kTextFileNotFound);
            OnSourceLost();
        }
        return count;
    }
    const std::string drive = startUp ? m_cardDriveRoot : FixedText(m_target.selection.sources.front().name);
    const int result = PlayerOpenCard(drive, m_target.selection.password);
    if (result != 0) {
        m_target.selection.status.clear();
        // After -7 the time zone is written all the same, as it is below for a card that opens but
        // lists no files. Other failures to open write nothing.
        if (result == -7) WriteTimeZone(startUp ? m_cardDriveRoot : m_driver.path);
        ReportCardOpenFailure(result, startUp);
        OnSourceLost();
        return 0;
    }
    PlayerCloseFile(m_pPlayer);
    count = PlayerLoadFileList(m_pPlayer, "");
    m_nListedFileCount = count;
    if (count == 0) {
        WriteTimeZone(startUp ? m_cardDriveRoot : m_driver.path);
        if (!startUp) Warning(kTextNoVideo);
        OnSourceLost();
    }
    return count;
}

void CXHPLAYDlg::ReportCardOpenFailure(int result, bool startUp) {
    if (result == -8) {
        // How to get access (357), then why the disk service said no.
        const std::string text = WithRefusalReason(LoadLangString(kTextNoPrivilege), ::platform::LastDeviceRefusal());
        ::platform::MessageBox(m_hWnd, text.c_str(), LoadLangString(kTextWarning).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // With startUp set, only the missing-privilege box above is shown. ReopenCardAfterToolBox
    // passes true as well to stay quiet.
    if (startUp) return;
    const std::string drive = FixedText(m_target.selection.sources.front().name);
    if (result == kPlayerRefused) {
        // The interface refused before it looked at the card: the password
        // check says why (or nothing when the card takes the password).
        PasswordCheck check(m_settings, this);
        check.Check(drive, m_target.selection.password);
    } else if (result == -7) {
        // The same text as for a card that opens but lists no files.
        Warning(kTextNoVideo);
    } else if (result >= -6 && result <= -4) {
        Warning(kTextNotFormatted);
    } else {
        char text[512];
        std::snprintf(text, sizeof text, LoadLangString(kTextCheckDisk).c_str(), drive.empty() ? '?' : drive[0]);
        ::platform::MessageBox(m_hWnd, text, LoadLangString(kTextWarning).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CXHPLAYDlg::WriteTimeZone(const std::string& driveRoot) {
    m_nTimeZoneResult = PlayerSetTimeZone(m_controllers[0], driveRoot, CurrentTimeZoneHours());
}

void CXHPLAYDlg::CueFirstClip(bool startUp) {
    PlayerSetDevicePath(m_controllers[0], m_target.volumePath);
    if (!m_records.FillRecordList(*this, m_list)) return;
    if (startUp) OnPlayPause();
    m_target.selection.status = "Working";
    m_bFirstClip = 1;
    SetSpeed(4);
    // The leading :: in the next call picks the player interface's function. Without it the member
    // of the same name, which takes no arguments, would be found and the call would not compile.
    int cursor = 0;
    ::PlayerFirstFile(m_pPlayer, &cursor);
    if (m_chSourceKind != 'F') PlayerPlayIndex(m_pPlayer, 0);
    m_bPaused = 1;
    m_bFirstClip = 0;
    UpdatePlayButton();
    // SelectAndOpenSource has already set the state for files. A card gets its ready state only
    // here, once its clips are listed.
    if (m_chSourceKind == 'C') {
        SetUIState(kUiCardReady);
        EnableGridAndList(true);
    }
    RefillGrid();
}

void CXHPLAYDlg::AutoOpenCard() {
    PlayerSourceCardAccess access(m_controllers, m_clock);
    // This dialog is not shown; it only serves to list the drives, find the device number and add
    // the source.
    CSourcegetDlg drives(&m_driver, m_target, access, m_settings, this);
    drives.ListDrives();
    PasswordCheck check(m_settings, this);
    for (const driver& drive : drives.m_arDrives) {
        m_bPasswordAccepted = check.Test(drive.path, m_target.selection.password) ? 1 : 0;
        if (!m_bPasswordAccepted) continue;
        m_cardDriveRoot = drive.path;
        m_driver = drive;
        int device = -1;
        if (drives.GetDriveDeviceNumber(drive.path[0], &device, nullptr)) {
            char text[32];
            std::snprintf(text, sizeof text, "car2://%d", device);
            int slot = 0;
            drives.AddSourceCtrl(&slot, text);
            STRUCT_SOURCE chosen;
            SetFixedText(chosen.name, drive.path);
            m_target.selection.sources.push_back(chosen);
            // For a path that begins with E this gives \\.\E:, the Windows name for the volume
            // itself rather than for a folder on it.
            std::snprintf(text, sizeof text, "\\\\.\\%c:", drive.path[0]);
            m_target.volumePath = text;
            OpenDetectedCard();
        }
        // The search ends at the first drive that takes the password, even if its device number
        // could not be found.
        break;
    }
}
