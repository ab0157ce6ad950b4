// The tool box from the main window: its card work on the open card (the
// player lets go of the card first and lists it again afterwards, or shows
// the no-source state when the card no longer holds the recorder's layout),
// the backup folder picker, REPAIR through SAVE, the map provider, the
// language and the GPS panel.
#include "app/FormatDlg.h"
#include "app/ToolBoxCardAccess.h"
#include "app/UserLanguage.h"
#include "app/XHPLAYDlg.h"
#include "media/engine/PlayerInterface.h"

namespace {

constexpr UINT kAboutCommand = 0x10;

}  // namespace

// The callbacks read the target back: it must outlive the tool box object.
void CXHPLAYDlg::FillToolBoxTarget(ToolBoxTarget& target) {
    target.mapProvider = m_nMapProvider;
    if (!m_target.selection.sources.empty())
        target.rememberedSource = FixedText(m_target.selection.sources.front().name);
    target.userDefaultLanguage = UserDefaultLanguageId();
    target.cardPassword = m_target.selection.password;
    target.mapProviderChanged = [this, &target] { SetMapProvider(target.mapProvider); };
    target.languageChanged = [this] { ReloadLanguageTexts(); };
    target.about = [this] { ::platform::PostMessage(m_hWnd, WM_SYSCOMMAND, kAboutCommand, 0); };
    target.beforeCardWork = [this] { ReleaseCardForToolBox(); };
    target.afterCardWork = [this, &target] {
        m_target.selection.password = target.cardPassword;
        ReopenCardAfterToolBox();
    };
    target.folderStored = [this] { m_settings.Get_FolderPath([] {}); };
    target.repairVideo = [this] {
        m_bRepairFlag = 1;
        OnSaveButton();
        m_bRepairFlag = 0;
    };
    target.showGpsPanel = [this](int show) { ShowGpsPanel(show ? SW_SHOW : SW_HIDE); };
}

void CXHPLAYDlg::OnToolBox() {
    if (m_bJobRunning) return;
    if (m_bPaused != 1 && FileOpen()) OnPlayPause();
    PlayerToolBoxCardAccess card(m_controllers);
    ToolBoxTarget target;
    FillToolBoxTarget(target);
    {
        CFormatDlg dialog(card, m_settings, target, this);
        dialog.DoModal();
    }
    // The drive chosen there is the one the source dialog offers first.
    if (!target.rememberedSource.empty() && m_chSourceKind != 'C') {
        STRUCT_SOURCE chosen;
        SetFixedText(chosen.name, target.rememberedSource);
        m_target.selection.sources.assign(1, chosen);
    }
    Invalidate(TRUE);
}

bool CXHPLAYDlg::ChooseBackupFolder() {
    PlayerToolBoxCardAccess card(m_controllers);
    ToolBoxTarget target;
    FillToolBoxTarget(target);
    CFormatDlg picker(card, m_settings, target, this);
    picker.OnSelectBackupFolder();
    return target.folderChosen && !m_settings.Folder().empty();
}

void CXHPLAYDlg::OnRepairButton() {
    PauseForJob();
    PlayerToolBoxCardAccess card(m_controllers);
    ToolBoxTarget target;
    FillToolBoxTarget(target);
    CFormatDlg unshown(card, m_settings, target, this);
    unshown.OnRepairVideo();
}

void CXHPLAYDlg::ReleaseCardForToolBox() {
    if (m_chSourceKind != 'C' || m_records.ClipCount() < 1) return;
    PlayerStopJob(m_controllers[0]);
    StopAndCloseSource();
    ResetListing();
    m_bCardReleased = 1;
}

void CXHPLAYDlg::ReopenCardAfterToolBox() {
    if (!m_bCardReleased) return;
    m_bCardReleased = 0;
    if (!m_target.selection.sources.empty())
        m_cardDriveRoot = FixedText(m_target.selection.sources.front().name);
    // Quietly: a card that lost the recorder's layout leaves no source.
    if (LoadSource(true) <= 0) return;
    CueFirstClip(false);
}

void CXHPLAYDlg::ReloadLanguageTexts() {
    m_uiLanguage = GetUiLanguage();
    m_layout.ReloadToolTips();
    if (m_records.ClipCount() < 1) return;
    // The rows are made again, not added to the old ones.
    m_list.DeleteAllItems();
    m_records.FillRecordList(*this, m_list);
    RefillGrid();
}
