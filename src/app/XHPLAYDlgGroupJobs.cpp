// Card jobs on the groups checked in the recording list: SAVE (backup to
// AVI files), KML, DELETE, UNLOCK and REPAIR, their questions, the progress
// bar, and the job worker's messages. A job that changed the card, or may
// have, has the card's table read again and the list refilled.
#include <algorithm>

#include "app/GroupJobPlan.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/dialogs/MessageBox.h"

namespace {

constexpr uint32_t kTextUnlockSure = 352;
constexpr uint32_t kTextDeleteSure = 351;
constexpr uint32_t kTextDeleteLocked = 354;
constexpr uint32_t kTextCardLocked = 328;
constexpr uint32_t kTextInitFailed = 333;
constexpr uint32_t kTextRepairDone = 336;
constexpr int kCardOnlyButtons[] = {layout_id::kSave, layout_id::kDelete, layout_id::kUnlock, layout_id::kRepair};

}  // namespace

// Playback already paused is left alone, so calling this before each job does not toggle it back
// on.
void CXHPLAYDlg::PauseForJob() {
    if (m_bPaused != 1) OnPlayPause();
}

// The row number is used as the group number, so the list must keep one row per group in group
// order. The result is ascending and has no duplicates.
std::vector<int> CXHPLAYDlg::CheckedGroups() const {
    std::vector<int> groups;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetCheck(row)) groups.push_back(row);
    return groups;
}

void CXHPLAYDlg::UncheckAllRows() {
    for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetCheck(row, FALSE);
}

// Anything but OK, closing the box included, counts as no.
bool CXHPLAYDlg::AskOkCancel(uint32_t textId) {
    const std::string title = GetWindowTextString(m_hWnd);
    return ::platform::MessageBox(m_hWnd, LoadLangString(textId).c_str(), title.c_str(), MB_OKCANCEL) == IDOK;
}

// Ends the folder with one separator so that names can be appended: "D:/out" becomes "D:/out/",
// and "D:/out/" stays as it is. An empty folder stays empty, because a lone "/" would mean the
// root.
std::string CXHPLAYDlg::BackupFolderPrefix() const {
    std::string folder = m_settings.Folder();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// Turns the checked groups into job entries and starts the worker. Any earlier job is stopped
// first, since the entries it was given are about to be replaced. An empty plan ends here with the
// rows unchecked and no job state touched.
void CXHPLAYDlg::StartCheckedGroupJob(BackupMode mode, const std::vector<int>& groups) {
    PlayerStopJob(m_controllers[0]);
    GroupJobPlan plan = BuildGroupJobPlan(mode, m_records.MutableClips(), m_records.ClipCount(), groups,
                                          BackupFolderPrefix());
    UncheckAllRows();
    if (plan.entries.empty()) return;
    // The engine gets a pointer into this vector, so it is a member that outlives the call and
    // must stay unchanged while the job runs.
    m_jobEntries = std::move(plan.entries);
    LaunchGroupJob(mode, static_cast<int>(m_jobEntries.size()), plan.progressStep);
}

void CXHPLAYDlg::LaunchGroupJob(BackupMode mode, int count, double progressStep) {
    m_jobMode = mode;
    m_dProgressStep = progressStep;
    m_dProgress = 0;
    // Set before the engine starts, because the progress, finish and error handlers ignore
    // messages while this is 0.
    m_bJobRunning = 1;
    SetUIState(kUiJobRunning);
    m_progress.SetPos(0);
    m_progress.ShowWindow(SW_SHOW);
    Invalidate(FALSE);
    GroupJobEntry* entries = m_jobEntries.data();
    bool started = false;
    switch (mode) {
    case BackupMode::Backup: started = PlayerBackupGroup(m_controllers[0], entries, count, 3); break;
    case BackupMode::Kml: started = PlayerKmlGroup(m_controllers[0], entries, count, 3); break;
    case BackupMode::Delete: started = PlayerDeleteGroup(m_controllers[0], entries, count, 0); break;
    case BackupMode::Unlock: started = PlayerUnlockGroup(m_controllers[0], entries, count, 0); break;
    case BackupMode::Repair: started = PlayerRepairGroup(m_controllers[0], entries, count, 0); break;
    }
    // Nothing ran, so the window is restored without reading the card again.
    if (!started) EndGroupJob(false);
}

// One button serves two jobs: m_bRepairFlag turns the save into a repair, which writes to the card
// and so asks for no folder. With no groups to save, the backup dialog takes over.
void CXHPLAYDlg::OnSaveButton() {
    if (!HasSource() || m_bJobRunning) return;
    PauseForJob();
    MapPagePause();
    const bool repair = m_bRepairFlag != 0;
    if (!repair && !ChooseBackupFolder()) return;
    const std::vector<int> groups =
        GroupsForSave(m_records.MutableClips(), m_records.ClipCount(), CheckedGroups(), repair);
    if (groups.empty()) {
        UncheckAllRows();
        RunBackupDialog(BackupMode::Backup);
        return;
    }
    StartCheckedGroupJob(repair ? BackupMode::Repair : BackupMode::Backup, groups);
}

// Takes the same route as a save, but the repair flag has no say here.
void CXHPLAYDlg::OnKmlButton() {
    if (!HasSource() || m_bJobRunning) return;
    PauseForJob();
    MapPagePause();
    if (!ChooseBackupFolder()) return;
    const std::vector<int> groups =
        GroupsForSave(m_records.MutableClips(), m_records.ClipCount(), CheckedGroups(), false);
    if (groups.empty()) {
        UncheckAllRows();
        RunBackupDialog(BackupMode::Kml);
        return;
    }
    StartCheckedGroupJob(BackupMode::Kml, groups);
}

// Works only on a card, source kind 'C'. Checked groups need a confirmation; with none checked,
// the choice is left to the dialog.
void CXHPLAYDlg::OnUnlockButton() {
    if (m_chSourceKind != 'C' || m_bJobRunning) return;
    PauseForJob();
    MapPagePause();
    const std::vector<int> groups = CheckedGroups();
    if (groups.empty()) {
        RunBackupDialog(BackupMode::Unlock);
        return;
    }
    if (!AskOkCancel(kTextUnlockSure)) {
        UncheckAllRows();
        return;
    }
    StartCheckedGroupJob(BackupMode::Unlock, groups);
}

void CXHPLAYDlg::OnDeleteButton() {
    if (m_chSourceKind != 'C' || m_bJobRunning) return;
    PauseForJob();
    MapPagePause();
    const int count = m_records.ClipCount();
    if (count < 1) return;
    const std::vector<int> groups = CheckedGroups();
    // m_nCurrentClip counts from 1 and the clip table from 0: 5 becomes 4, and 0, no current clip,
    // becomes 0.
    const int focusClip = std::max(m_nCurrentClip - 1, 0);
    // Worked out before anything is deleted, while the clip table still describes the old card.
    // RelistChangedCard uses it afterwards.
    m_nClipToReselect = ClipToReselectAfterDelete(m_records.MutableClips(), count, focusClip, groups);
    if (groups.empty()) {
        // The dialog offers single recordings of the focus group.
        if (GroupHasLockedClip(m_records.MutableClips(), count, m_nListFocusRow) && !AskOkCancel(kTextDeleteLocked))
            return;
        RunBackupDialog(BackupMode::Delete);
        return;
    }
    // Locked recordings are never deleted after the milder question alone.
    const bool locked = CheckedGroupsHoldLockedClip(m_records.MutableClips(), count, groups);
    // The second question comes only if the first was accepted and a locked clip is among the
    // groups. Refusing either one starts nothing.
    if (!AskOkCancel(kTextDeleteSure) || (locked && !AskOkCancel(kTextDeleteLocked))) {
        UncheckAllRows();
        return;
    }
    StartCheckedGroupJob(BackupMode::Delete, groups);
}

// A job cut short may already have altered the card, so the kind of job, not its success, decides
// whether the list is read again.
void CXHPLAYDlg::StopGroupJob() {
    PlayerStopJob(m_controllers[0]);
    EndGroupJob(JobChangesCard(m_jobMode));
}

// Returns the job state to idle without touching the buttons, which EndGroupJob handles. The
// worker is stopped before m_jobEntries is cleared, since it was handed a pointer into that
// vector. Calling it with no job running just resets the fields.
void CXHPLAYDlg::ClearGroupJob() {
    PlayerStopJob(m_controllers[0]);
    m_bJobRunning = 0;
    m_jobMode = BackupMode::Backup;
    m_dialogMode = BackupMode::Backup;
    m_bRepairFlag = 0;
    m_jobEntries.clear();
    m_dProgress = 0;
    m_progress.ShowWindow(SW_HIDE);
    m_progress.SetPos(0);
}

void CXHPLAYDlg::EndGroupJob(bool cardChanged) {
    // Saved first, because ClearGroupJob sets m_jobMode back to Backup and the relisting needs to
    // know about a delete.
    const BackupMode mode = m_jobMode;
    ClearGroupJob();
    SetUIState(m_chSourceKind == 'C' ? kUiCardReady : kUiFileReady);
    EnableItem(layout_id::kOpen, true);
    EnableItem(layout_id::kToolbox, true);
    EnableGridAndList(true);
    // Comes after SetUIState, so that a file source ends with the card-only buttons disabled
    // whatever that state enabled.
    if (m_chSourceKind != 'C')
        for (int id : kCardOnlyButtons) EnableItem(id, false);
    Invalidate(TRUE);
    if (cardChanged) RelistChangedCard(mode);
}

// Rebuilds everything that came from the old card table: playback stops, the listing is reset, the
// table is read again, then list and grid are refilled. Playback is stopped before the entries it
// relies on are replaced.
void CXHPLAYDlg::RelistChangedCard(BackupMode mode) {
    const int reselect = m_nClipToReselect;
    // Taken and cleared at once, so a later job cannot pick up an old choice.
    m_nClipToReselect = 0;
    PlayerStop(m_pPlayer);
    m_target.selection.status.clear();
    m_bFirstClip = 0;
    ResetListing();
    PlayerReloadCardEntries();
    PlayerCloseFile(m_pPlayer);
    const int count = PlayerLoadFileList(m_pPlayer, "");
    m_nListedFileCount = count;
    // A card with no recordings left, for example after deleting them all, is treated as a lost
    // source.
    if (count < 1 || !m_records.FillRecordList(*this, m_list)) {
        OnSourceLost();
        return;
    }
    RefillGrid();
    // Only a delete tries to stay near the old place, limited to the clips that remain; other jobs
    // go to the first clip.
    const int clip = mode == BackupMode::Delete ? ClampClip(reselect, m_records.ClipCount()) : 0;
    UpdateGridScroll(clip, true);
    // The grid call counts from 1 and the player from 0: clip 4 is checked as 5 and played as 4.
    CheckGridFileIndx(clip + 1);
    PlayerPlayIndex(m_pPlayer, clip);
    m_bPaused = 1;
    UpdatePlayButton();
}

LRESULT CXHPLAYDlg::OnJobProgress(WPARAM, LPARAM) {
    if (!m_bJobRunning) return 0;
    MapPageReady();
    // The sum is kept as a double, so fractional steps add up over many messages instead of being
    // rounded away at each one.
    m_dProgress = AdvanceProgress(m_dProgress, m_dProgressStep);
    m_progress.SetPos(ProgressPosition(m_dProgress));
    return 0;
}

LRESULT CXHPLAYDlg::OnJobFinished(WPARAM, LPARAM) {
    // A finish message still queued when the job was stopped must not end and relist a second
    // time.
    if (!m_bJobRunning) return 0;
    EndGroupJob(JobChangesCard(m_jobMode));
    return 0;
}

LRESULT CXHPLAYDlg::OnJobError(WPARAM, LPARAM code) {
    // A stopped job's late failure has nothing left to report.
    if (!m_bJobRunning || (code != -9 && code != -10)) return 0;
    ReportJobFailure(static_cast<int>(code));
    // A failed delete, unlock or repair may have changed part of the card.
    StopGroupJob();
    return 0;
}

// Code -9 picks the locked-card text and anything else the other; OnJobError lets only -9 and -10
// through.
void CXHPLAYDlg::ReportJobFailure(int code) {
    const std::string title = GetWindowTextString(m_hWnd);
    ::platform::MessageBox(m_hWnd, LoadLangString(code == -9 ? kTextCardLocked : kTextInitFailed).c_str(),
                           title.c_str(), MB_OK);
}

// Only informs the user. Job state is left to the finish and error handlers.
LRESULT CXHPLAYDlg::OnRepairDone(WPARAM, LPARAM) {
    Information(kTextRepairDone);
    return 1;
}
