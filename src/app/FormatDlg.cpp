/*
 * Runs the tool box window from set-up to close and carries out the actions that need no worker
 * thread, such as setting the card password, the time zone, the map provider and the language.
 * OnInitDialog binds the controls, lays them out, fills the lists and sets the texts. After that
 * the button handlers read the controls, call the card or settings object and update the shared
 * ToolBoxTarget, whose callbacks pass changes on. Work for which the player must let go of the
 * card stands between BeginCardWork and EndCardWork. While m_job is set a worker is running, and
 * OnClose leaves the dialog open.
 */
#include "app/FormatDlg.h"

#include "app/DialogFontScaler.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/storage/DriveTable.h"

namespace {

constexpr const char* kProgramTitle = "xhplay";
constexpr uint32_t kTextTitle = 431;
constexpr uint32_t kTextGoogleMap = 446;
constexpr uint32_t kTextChinaMap = 118;
constexpr uint32_t kTextSettingFailed = 310;
constexpr uint32_t kTextCheckDisk = 314;
constexpr uint32_t kTextPasswordsDiffer = 319;
constexpr uint32_t kTextDeviceSet = 309;
constexpr uint32_t kTextFolderTitle = 335;
// An index into kTimeZoneTexts, not an offset: 20 - 12 gives the +8 that OnSetTimeZone sends.
constexpr int kTimeZoneDefault = 20;  // GMT+8

// One row for each whole hour from -12 to +12, in order, because OnSetTimeZone takes the row's
// index minus 12 as the offset: row 0 gives -12, row 12 gives 0, row 24 gives +12. Adding or
// moving a row would shift the offsets.
constexpr const char* kTimeZoneTexts[] = {
    "(GMT-12) International Date Line West", "(GMT-11) American Samoa Time", "(GMT-10) Hawaii Standard Time",
    "(GMT-9) Yukon Standard Time", "(GMT-8) Pacific Standard Time", "(GMT-7) Mountain Standard Time",
    "(GMT-6) Central Standard Time", "(GMT-5) Eastern Standard Time ", "(GMT-4) Atlantic Standard Time",
    "(GMT-3) Newfoundland Time", "(GMT-2) Azores Time", "(GMT-1) West Africa Time", "(GMT+0) Greenwich Mean Time",
    "(GMT+1) Central European Time", "(GMT+2) Eastern European Time", "(GMT+3) Baghdad Time",
    "(GMT+4) Caucasus Standard Time", "(GMT+5) Islamabad Standard Time", "(GMT+6) Novosibirsk Standard Time",
    "(GMT+7) Christmas Island Time", "(GMT+8) China Coast Time", "(GMT+9) Japan Standard Time",
    "(GMT+10) East Australian Standard Time", "(GMT+11) Solomon Islands Time", "(GMT+12) Wellington Standard Time",
};

struct ControlText {
    int id;
    uint32_t textId;
};
// Applied again at each language change. Text 129 stands twice because the two apply buttons, 1127
// and 1139, share it.
constexpr ControlText kControlTexts[] = {
    {1037, 432}, {1029, 433}, {1030, 435}, {1103, 434}, {1040, 442}, {1045, 443}, {1046, 444},
    {1047, 445}, {1000, 441}, {1128, 117}, {1127, 129}, {1132, 122}, {1133, 123}, {1137, 155},
    {1139, 129}, {1013, 452},
};

// Moved at start, in pixels.
struct ControlPlace {
    int id, x, y;
};
// Positions count from the dialog's client area; PlaceControls leaves the sizes alone.
constexpr ControlPlace kControlPlaces[] = {
    {1128, 10, 160}, {1126, 15, 180}, {1127, 45, 210}, {1132, 170, 160}, {1133, 225, 195},
    {1137, 350, 160}, {1138, 355, 180}, {1139, 380, 210}, {1134, 490, 180}, {1013, 540, 210},
};

}  // namespace

// The WM_TOOLBOX messages are posted by the worker, so their handlers run on the window's thread
// and may touch the controls.
BEGIN_MESSAGE_MAP(CFormatDlg, CDialog)
    ON_BN_CLICKED(IDC_TB_FORMAT, OnFormat)
    ON_BN_CLICKED(IDC_TB_RESTORE, OnRestore)
    ON_BN_CLICKED(IDC_TB_FW_UPLOAD, OnUploadAuto)
    ON_BN_CLICKED(IDC_TB_UPLOAD_120, OnUpload120)
    ON_BN_CLICKED(IDC_TB_UPLOAD_125, OnUpload125)
    ON_BN_CLICKED(IDC_TB_SET_PASSWORD, OnSetPassword)
    ON_BN_CLICKED(IDC_TB_SPEED_TEST, OnSpeedTest)
    ON_BN_CLICKED(IDC_TB_MAP_APPLY, OnMapApply)
    ON_BN_CLICKED(IDC_TB_LANGUAGE_APPLY, OnLanguageApply)
    ON_BN_CLICKED(IDC_TB_ABOUT, OnAbout)
    ON_BN_CLICKED(IDC_TB_SELECT_FOLDER, OnSelectBackupFolder)
    ON_BN_CLICKED(IDC_TB_REPAIR, OnRepairVideo)
    ON_BN_CLICKED(IDC_TB_SHOW_GPS_INFO, OnShowGpsInfo)
    ON_BN_CLICKED(IDC_TB_SET_TIME_ZONE, OnSetTimeZone)
    ON_MESSAGE(WM_TOOLBOX_JOB_DONE, OnJobDone)
    ON_MESSAGE(WM_TOOLBOX_TEST_DONE, OnTestDone)
    ON_MESSAGE(WM_TOOLBOX_PROGRESS, OnProgress)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CFormatDlg::DoDataExchange(CDataExchange* dx) {
    // Ties the members to their controls; the Fill methods and the progress bar calls depend on
    // it.
    DDX_Control(dx, IDC_TB_DRIVES, m_comboDrive);
    DDX_Control(dx, IDC_TB_MAP, m_comboMap);
    DDX_Control(dx, IDC_TB_LANGUAGE, m_comboLanguage);
    DDX_Control(dx, IDC_TB_PROGRESS, m_progress);
    DDX_Control(dx, IDC_TB_TIME_ZONE, m_comboTimeZone);
}

BOOL CFormatDlg::OnInitDialog() {
    // Has to come first: the base class runs the data exchange that binds the combo boxes and the
    // progress bar used below.
    CDialog::OnInitDialog();
    DialogFontScaler scaler;
    // Lays the controls out from the template, so it must run before PlaceControls, whose
    // positions it would otherwise overwrite.
    scaler.Attach(nullptr, m_hWnd, IDD, 96);
    m_progress.ShowWindow(SW_HIDE);
    FillDrives();
    m_progress.SetBkColor(RGB(0xFF, 0, 0));
    m_progress.SetBarColor(RGB(0, 0, 0xFF));
    m_progress.SetRange(0, 100);
    FillTimeZones();
    FillMapCombo();
    FillLanguages();
    // Kept as loaded, because SettingsWritable later writes this same value back.
    m_mapDefaultVisible = m_settings.MapDefaultVisibleChecked();
    SetDlgItemText(m_hWnd, IDC_TB_FOLDER, m_settings.StoredFolder().c_str());
    ::platform::CheckDlgButton(m_hWnd, IDC_TB_SHOW_GPS_INFO,
                               m_settings.ShowInfoChecked() ? ::platform::BST_CHECKED : ::platform::BST_UNCHECKED);
    ApplyTexts();
    PlaceControls();
    return TRUE;
}

// Lists removable drives as roots such as "E:\" and selects the remembered one, or the first when
// none is remembered. If the remembered drive is no longer present nothing is selected, and
// DriveText then returns an empty string.
void CFormatDlg::FillDrives() {
    m_comboDrive.ResetContent();
    for (const platform::DriveEntry& entry : platform::ListDrives()) {
        // A: is the floppy drive's letter, never a card.
        if (!entry.removable || entry.letter == 'A' || entry.letter == 'a') continue;
        const std::string root = std::string(1, entry.letter) + ":\\";
        const int index = m_comboDrive.AddString(root.c_str());
        if (m_target.rememberedSource.empty() ? index == 0 : root == m_target.rememberedSource)
            m_comboDrive.SetCurSel(index);
    }
}

void CFormatDlg::FillTimeZones() {
    m_comboTimeZone.ResetContent();
    for (const char* text : kTimeZoneTexts) m_comboTimeZone.AddString(text);
    m_comboTimeZone.SetCurSel(kTimeZoneDefault);
}

void CFormatDlg::FillMapCombo() {
    m_comboMap.ResetContent();
    m_comboMap.AddString(LoadLangString(kTextGoogleMap).c_str());
    m_comboMap.AddString(LoadLangString(kTextChinaMap).c_str());
    // The row index is the provider number itself, so Google must be added before China.
    m_comboMap.SetCurSel(m_target.mapProvider);
}

// Keeps m_languages row for row in step with the combo box, so that OnLanguageApply can use the
// selected index directly. Disabled table rows are left out of both.
void CFormatDlg::FillLanguages() {
    m_languages.clear();
    for (const LanguageEntry& row : ToolBoxLanguageTable)
        if (row.enabled) m_languages.push_back(row);
    m_comboLanguage.ResetContent();
    for (const LanguageEntry& row : m_languages) m_comboLanguage.AddString(row.name);
    // Language 0 counts as not chosen yet; the user's default from the target takes its place.
    if (GetUiLanguage() == 0) SetUiLanguage(m_target.userDefaultLanguage);
    int selected = -1, english = 0;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].language == GetUiLanguage()) selected = static_cast<int>(i);
        if (m_languages[i].language == kEnglishLanguage) english = static_cast<int>(i);
    }
    // The current language has no enabled row, so the interface itself changes to English and not
    // just the selection.
    if (selected < 0) {
        SetUiLanguage(kEnglishLanguage);
        selected = english;
    }
    m_comboLanguage.SetCurSel(selected);
}

void CFormatDlg::ApplyTexts() {
    SetWindowText(LoadLangString(kTextTitle));
    for (const ControlText& c : kControlTexts) SetDlgItemText(m_hWnd, c.id, LoadLangString(c.textId).c_str());
    SetDlgItemText(m_hWnd, IDC_TB_SPEED_TEXT, "");
    // The map names are translated too, so the list is built again. This also puts the selection
    // back to the provider in force, dropping a choice that was not applied.
    FillMapCombo();
}

void CFormatDlg::PlaceControls() {
    for (const ControlPlace& p : kControlPlaces)
        ::platform::SetWindowPos(::GetDlgItem(m_hWnd, p.id), nullptr, p.x, p.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::platform::SetWindowPos(m_hWnd, nullptr, 0, 0, 705, 290, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string CFormatDlg::DriveText() const {
    const int index = m_comboDrive.GetCurSel();
    // Nothing is selected. The format, restore, speed test and upload handlers stop on the empty
    // text.
    if (index < 0) return {};
    std::string text;
    m_comboDrive.GetLBText(index, text);
    return text;
}

int CFormatDlg::Message(uint32_t textId, UINT type, const std::string& driveText) {
    std::string text = LoadLangString(textId);
    // Only the drive letter is put in: a translated text is never a format.
    const size_t letter = textId == kTextCheckDisk ? text.find("%c") : std::string::npos;
    // With drive text "E:\" the two characters "%c" become "E"; without a drive they become a
    // blank.
    if (letter != std::string::npos) text.replace(letter, 2, 1, driveText.empty() ? ' ' : driveText[0]);
    return MessageText(text, type);
}

int CFormatDlg::MessageText(const std::string& text, UINT type) {
    return ::platform::MessageBox(m_hWnd, text.c_str(), kProgramTitle, type);
}

// Tests for write access by saving the map setting with the value it was loaded with, so a
// successful test changes no choice of the user.
bool CFormatDlg::SettingsWritable() {
    // The program may run from a write-protected card: no card work then.
    return m_settings.SaveMapEnable(m_mapDefaultVisible);
}

bool CFormatDlg::TestCardPassword(const std::string& driveText, const std::string& password) {
    return m_card.CheckCardPassword(driveText, password) == 0;
}

// Does the same check as TestCardPassword but tells the user why it failed. A result without a
// case here shows no message and still returns false.
bool CFormatDlg::CheckCardPassword(const std::string& driveText, const std::string& password) {
    const int result = m_card.CheckCardPassword(driveText, password);
    switch (result) {
    case -13: Message(357, MB_ICONEXCLAMATION); break;
    case -8: Message(332, MB_ICONEXCLAMATION); break;
    case -4: Message(321, MB_ICONEXCLAMATION); break;
    case -1: Message(kTextCheckDisk, MB_ICONEXCLAMATION, driveText); break;
    default: break;
    }
    return result == 0;
}

void CFormatDlg::OnSetPassword() {
    const std::string oldPassword = GetDlgItemTextString(m_hWnd, IDC_TB_OLD_PASSWORD);
    const std::string newPassword = GetDlgItemTextString(m_hWnd, IDC_TB_NEW_PASSWORD);
    const std::string confirm = GetDlgItemTextString(m_hWnd, IDC_TB_CONFIRM_PASSWORD);
    // Compared before anything touches the card, so a typing mistake leaves the fields and the
    // card as they were.
    if (newPassword != confirm) {
        Message(kTextPasswordsDiffer, MB_ICONINFORMATION);
        return;
    }
    const std::string drive = DriveText();
    if (!SettingsWritable()) return;
    BeginCardWork();
    const int result = m_card.SetCardPassword(drive, oldPassword, newPassword);
    // Stored before EndCardWork, whose callback lists the card again and needs the password the
    // card now takes.
    if (result == 0) m_target.cardPassword = newPassword;
    EndCardWork();
    // The fields are emptied whether or not the change succeeded, before a message box can leave
    // them on view.
    for (int id : {IDC_TB_OLD_PASSWORD, IDC_TB_NEW_PASSWORD, IDC_TB_CONFIRM_PASSWORD}) SetDlgItemText(m_hWnd, id, "");
    switch (result) {
    case 0: Message(316, MB_ICONINFORMATION); break;
    case -3: Message(320, MB_ICONINFORMATION); break;
    case -2: Message(318, MB_ICONINFORMATION); break;
    default: Message(kTextCheckDisk, MB_ICONEXCLAMATION, drive); break;
    }
}

void CFormatDlg::OnSetTimeZone() {
    // A settings-sector write like the one every card opening makes: the
    // open card stays open.
    const std::string drive = DriveText();
    // Row 20 sends 8, row 7 sends -5.
    const int result = m_card.SetTimeZone(drive, m_comboTimeZone.GetCurSel() - 12);
    if (result == -1)
        Message(kTextCheckDisk, MB_ICONEXCLAMATION, drive);
    else
        Message(kTextDeviceSet, MB_ICONINFORMATION);
}

void CFormatDlg::OnSelectBackupFolder() {
    std::string folder;
    // Unshown, the picker belongs to the window that asked.
    HWND owner = m_hWnd ? m_hWnd : m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // The answer is recorded even if storing the folder fails; folderStored is called only after
    // it was stored.
    m_target.folderChosen =
        ::platform::ChooseFolder(owner, LoadLangString(kTextFolderTitle), m_settings.StoredFolder(), &folder);
    if (!m_target.folderChosen || !m_settings.StoreChosenFolder(folder)) return;
    // The picker also works without a window, so the text field is set only when there is one. It
    // shows the folder read back from the settings.
    if (m_hWnd) SetDlgItemText(m_hWnd, IDC_TB_FOLDER, m_settings.StoredFolder().c_str());
    if (m_target.folderStored) m_target.folderStored();
}

void CFormatDlg::OnRepairVideo() {
    if (m_target.repairVideo) m_target.repairVideo();
}

void CFormatDlg::OnShowGpsInfo() {
    const bool on = ::platform::IsDlgButtonChecked(m_hWnd, IDC_TB_SHOW_GPS_INFO) == ::platform::BST_CHECKED;
    // The panel follows the check box only once the setting has been saved.
    if (!m_settings.StoreShowInfo(on)) return;
    if (m_target.showGpsPanel) m_target.showGpsPanel(on ? 1 : 0);
}

// Each call needs a matching EndCardWork on every path. For a job that has started, the match
// comes in OnJobDone or OnTestDone, not in the method that began it.
void CFormatDlg::BeginCardWork() {
    if (m_target.beforeCardWork) m_target.beforeCardWork();
}

void CFormatDlg::EndCardWork() {
    if (m_target.afterCardWork) m_target.afterCardWork();
}

void CFormatDlg::OnMapApply() {
    const int selected = m_comboMap.GetCurSel();
    if (selected < 0) return;
    m_target.mapProvider = selected;
    if (m_target.mapProviderChanged) m_target.mapProviderChanged();
}

void CFormatDlg::OnLanguageApply() {
    const int selected = m_comboLanguage.GetCurSel();
    if (selected < 0 || static_cast<size_t>(selected) >= m_languages.size()) return;
    // The new language must be in force before ApplyTexts loads the strings and before the main
    // window reloads its own.
    SetUiLanguage(m_languages[static_cast<size_t>(selected)].language);
    ApplyTexts();
    if (m_target.languageChanged) m_target.languageChanged();
}

void CFormatDlg::OnAbout() {
    if (m_target.about) m_target.about();
}

void CFormatDlg::OnClose() {
    // A running format must not lose its window: its result is shown here.
    if (m_job) return;
    // Read while the controls still exist; FillDrives selects this drive the next time the tool
    // box opens.
    m_target.rememberedSource = GetDlgItemTextString(m_hWnd, IDC_TB_DRIVES);
    EndDialog(IDCANCEL);
}
