/*
 * Shows the clips offered for backup, repair, delete, unlock or KML export and hands the ticked
 * ones to the host as one group job. The host's state picks the mode when the dialog opens, and
 * the mode then decides the texts, the rows and the jobs built. List row k stands for m_rows[k]
 * throughout, so ticks are read back by position. Whether a job started is remembered until
 * destruction, which decides if the host's flags are cleared.
 */
#include "app/BackupDlg.h"

#include "app/DialogFontScaler.h"
#include "card/LangString.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/core/ImageList.h"
#include "platform/gui/controls/ListView.h"
#include "platform/gui/dialogs/MessageBox.h"

namespace {

constexpr UINT kListImages = 165;
constexpr DWORD kListStyles = 0x226;  // check boxes, full-row select, sub-item images, regional
constexpr uint32_t kTextSelectFile = 303;
constexpr uint32_t kTextWarning = 147;
constexpr const char* kTimeFormat = "%Y/%m/%d %H:%M:%S";

// String ids for the caption and two control labels of one mode, with the starting text of the
// size estimate.
struct ModeTexts {
    uint32_t caption, saveFile, saveAll;
    const char* estimate;  // null: hidden
};

ModeTexts TextsOf(BackupMode mode) {
    switch (mode) {
    case BackupMode::Repair: return {172, 172, 173, "?   MB"};
    case BackupMode::Delete: return {349, 349, 350, "0   MB"};
    case BackupMode::Unlock: return {32791, 32791, 32797, "0   MB"};
    case BackupMode::Kml: return {141, 141, 140, nullptr};
    // Backup leaves the switch for the return below, which also answers a value outside the enum.
    case BackupMode::Backup: break;
    }
    return {421, 422, 423, "0   MB"};
}

}  // namespace

BEGIN_MESSAGE_MAP(CBackUpDlg, CVxSkinDialog)
    ON_BN_CLICKED(IDC_BACKUP_SAVEFILE, OnSaveFile)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_BACKUP_VIDEOLIST, OnVideoListMode)
    ON_BN_CLICKED(IDC_BACKUP_GPSLOG, OnGpsLogMode)
    ON_BN_CLICKED(IDC_BACKUP_SAVEALL, OnSelectAll)
    ON_NOTIFY(::platform::LVN_ITEMCHANGED, IDC_BACKUP_LIST, OnListItemChanged)
END_MESSAGE_MAP()

CBackUpDlg::CBackUpDlg(BackupHost& host, CWnd* parent) : CVxSkinDialog(IDD, parent), m_pMainDlg(&host) {}

// Cancelling, closing and a job that did not start all arrive here with m_bJobStarted unset, and
// the host's delete, unlock and KML flags are then cleared. After a started job they are left as
// they are.
CBackUpDlg::~CBackUpDlg() {
    if (!m_bJobStarted) m_pMainDlg->ClearDeleteUnlockKmlFlags();
}

void CBackUpDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_BACKUP_LIST, m_listRecord);
    DDX_Control(dx, IDC_BACKUP_GPSLIST, m_listGps);
}

BOOL CBackUpDlg::OnInitDialog() {
    CVxSkinDialog::OnInitDialog();
    DialogFontScaler scaler;
    scaler.Attach(nullptr, m_hWnd, IDD, 96);
    // Must come before the mode texts and the rows, which both depend on it.
    m_mode = BackupModeOf(*m_pMainDlg);
    SetTexts();
    m_listGps.ShowWindow(SW_HIDE);
    SetModeTexts();

    m_listRecord.SetExtendedStyle(kListStyles);
    m_imageList.Create(16, 16, ::platform::ILC_COLOR32 | ::platform::ILC_MASK, 8, 8);
    CBitmap images;
    if (images.LoadBitmap(kListImages)) m_imageList.Add(&images, RGB(0, 0, 0));
    m_listRecord.SetImageList(&m_imageList, ::platform::LVSIL_SMALL);
    m_listRecord.SetTextColor(RGB(0, 0, 0));
    m_listRecord.InsertColumn(0, LoadLangString(453).c_str(), ::platform::LVCFMT_LEFT, 80);
    m_listRecord.InsertColumn(1, LoadLangString(103).c_str(), ::platform::LVCFMT_LEFT, 120);
    m_listRecord.InsertColumn(2, LoadLangString(104).c_str(), ::platform::LVCFMT_LEFT, 130);

    // Without a focused clip in the host the dialog ends before any row is filled. Repair mode
    // does so without the warning.
    if (m_pMainDlg->ListFocusRow() == -1) {
        if (m_mode != BackupMode::Repair)
            ::platform::MessageBox(m_hWnd, LoadLangString(kTextSelectFile).c_str(), LoadLangString(kTextWarning).c_str(),
                                  MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    FillRows();
    ::platform::CheckDlgButton(m_hWnd, IDC_BACKUP_CHANNEL3, ::platform::BST_CHECKED);
    // The channel controls are hidden in every mode; channel 3 stays ticked all the same.
    for (int id : {IDC_BACKUP_CHANNEL1, IDC_BACKUP_CHANNEL2, IDC_BACKUP_CHANNEL3, IDC_BACKUP_CHANNELS})
        ::platform::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    return TRUE;
}

void CBackUpDlg::SetTexts() {
    SetWindowText(LoadLangString(421));
    SetDlgItemText(m_hWnd, IDC_BACKUP_SAVEFILE, LoadLangString(422).c_str());
    SetDlgItemText(m_hWnd, IDC_BACKUP_SAVEALL, LoadLangString(423).c_str());
    SetDlgItemText(m_hWnd, IDC_BACKUP_CHANNELS, LoadLangString(424).c_str());
    SetDlgItemText(m_hWnd, IDC_BACKUP_CHANNEL1, LoadLangString(425).c_str());
    SetDlgItemText(m_hWnd, IDC_BACKUP_CHANNEL2, LoadLangString(426).c_str());
    SetDlgItemText(m_hWnd, IDC_BACKUP_CHANNEL3, LoadLangString(427).c_str());
}

// Must run after SetTexts, whose caption and two labels carry the backup wording and are
// overwritten here: in delete mode caption 421 becomes 349.
void CBackUpDlg::SetModeTexts() {
    const ModeTexts texts = TextsOf(m_mode);
    SetWindowText(LoadLangString(texts.caption));
    SetDlgItemText(m_hWnd, IDC_BACKUP_SAVEFILE, LoadLangString(texts.saveFile).c_str());
    SetDlgItemText(m_hWnd, IDC_BACKUP_SAVEALL, LoadLangString(texts.saveAll).c_str());
    if (texts.estimate)
        SetDlgItemText(m_hWnd, IDC_BACKUP_ESTIMATE, texts.estimate);
    else
        ::platform::ShowWindow(::GetDlgItem(m_hWnd, IDC_BACKUP_ESTIMATE), SW_HIDE);
}

void CBackUpDlg::FillRows() {
    m_rows = BackupRowsFor(*m_pMainDlg, m_mode);
    const int focus = m_pMainDlg->ListFocusRow();
    for (size_t k = 0; k < m_rows.size(); ++k) {
        const ClipRecord& clip = m_pMainDlg->Clip(m_rows[k].clip);
        const int row = static_cast<int>(k);
        const std::string label = BackupRowLabel(*m_pMainDlg, m_mode, focus, row + 1, m_rows[k].clip);
        // Image 1 marks a locked clip, 0 the rest; repair rows get 0 without asking for the lock
        // state.
        const int image = m_mode != BackupMode::Repair && ClipIsLocked(clip) ? 1 : 0;
        m_listRecord.InsertItem(row, label.c_str(), image);
        m_listRecord.SetItemText(row, 1, ClipTimeText(clip.start, kTimeFormat).c_str());
        const std::string end = m_mode == BackupMode::Repair ? "??: ??: ??" : ClipTimeText(clip.end, kTimeFormat);
        m_listRecord.SetItemText(row, 2, end.c_str());
        // One row in unlock mode is enough to set this, ticked or not; OnSaveFile passes it to the
        // host.
        if (m_mode == BackupMode::Unlock) m_bHasLocked = TRUE;
    }
}

// Sized by m_rows and not by the list, so the result lines up with the rows given to
// BuildBackupJobs.
std::vector<bool> CBackUpDlg::CheckedRows() const {
    std::vector<bool> checked(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) checked[i] = m_listRecord.GetCheck(static_cast<int>(i)) != FALSE;
    return checked;
}

void CBackUpDlg::OnListItemChanged(NMHDR*, LRESULT* result) {
    const std::vector<bool> checked = CheckedRows();
    // One unticked row ends select-all: with ticks 1, 0, 1 the loop passes the first row, clears
    // the box and the flag at the second, and stops.
    if (m_bSelectAll) {
        for (bool on : checked) {
            if (on) continue;
            ::platform::CheckDlgButton(m_hWnd, IDC_BACKUP_SAVEALL, ::platform::BST_UNCHECKED);
            m_bSelectAll = FALSE;
            break;
        }
    }
    SetDlgItemText(m_hWnd, IDC_BACKUP_ESTIMATE, BackupEstimateText(m_mode, m_rows, checked).c_str());
    Invalidate(TRUE);
    if (result) *result = 0;
}

// Unticking does not reset m_bSelectAll here: the change report of the first cleared row makes
// OnListItemChanged do it.
void CBackUpDlg::OnSelectAll() {
    const bool on = ::platform::IsDlgButtonChecked(m_hWnd, IDC_BACKUP_SAVEALL) == ::platform::BST_CHECKED;
    for (int i = 0; i < m_listRecord.GetItemCount(); ++i) m_listRecord.SetCheck(i, on ? TRUE : FALSE);
    // Set after the rows: their change reports would clear it again.
    if (on) m_bSelectAll = TRUE;
}

void CBackUpDlg::OnVideoListMode() {
    m_listRecord.EnableWindow(TRUE);
    ::platform::EnableWindow(::GetDlgItem(m_hWnd, IDC_BACKUP_SAVEALL), TRUE);
}

void CBackUpDlg::OnGpsLogMode() {
    m_listRecord.EnableWindow(FALSE);
    ::platform::EnableWindow(::GetDlgItem(m_hWnd, IDC_BACKUP_SAVEALL), FALSE);
}

void CBackUpDlg::SaveGpsLog() {
    const std::vector<GpsLogEntry>& log = m_pMainDlg->GpsLog();
    std::vector<GpsLogEntry> chosen;
    // Row i stands for log entry i; a row beyond the end of the log is ignored.
    for (int i = 0; i < m_listGps.GetItemCount(); ++i)
        if (m_listGps.GetCheck(i) && static_cast<size_t>(i) < log.size()) chosen.push_back(log[static_cast<size_t>(i)]);
    m_pMainDlg->ExportGpsLogKml(chosen);
}

// Saving the GPS log returns with the dialog still open. The clip path closes it whether or not a
// job started, with IDCANCEL in both cases, so the outcome is held in m_bJobStarted and not in the
// dialog result.
void CBackUpDlg::OnSaveFile() {
    if (::platform::IsDlgButtonChecked(m_hWnd, IDC_BACKUP_GPSLOG) == ::platform::BST_CHECKED) {
        SaveGpsLog();
        return;
    }
    if (!UpdateData(TRUE)) return;
    int64_t step = 0;
    const int count = BuildBackupJobs(*m_pMainDlg, m_mode, m_rows, CheckedRows(), &step);
    m_pMainDlg->SetProgressStep(step);
    if (count > 0 && m_pMainDlg->StartGroupJob(m_bHasLocked != FALSE, count, step)) m_bJobStarted = TRUE;
    EndDialog(IDCANCEL);
}

void CBackUpDlg::OnClose() { EndDialog(IDCANCEL); }
