#include "app/FormatDlg.h"

#include "app/DialogFontScaler.h"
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

struct ControlText {
    int id;
    uint32_t textId;
};
constexpr ControlText kControlTexts[] = {
    {1037, 432}, {1029, 433}, {1030, 435}, {1103, 434}, {1040, 442}, {1045, 443}, {1046, 444},
    {1047, 445}, {1000, 441}, {1128, 117}, {1127, 129}, {1132, 122}, {1133, 123}, {1137, 155},
    {1139, 129}, {1013, 452},
};

// Moved at start, in pixels.
struct ControlPlace {
    int id, x, y;
};
constexpr ControlPlace kControlPlaces[] = {
    {1128, 10, 160}, {1126, 15, 180}, {1127, 45, 210}, {1132, 170, 160}, {1133, 225, 195},
    {1137, 350, 160}, {1138, 355, 180}, {1139, 380, 210}, {1134, 490, 180}, {1013, 540, 210},
};

}  // namespace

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
    ON_MESSAGE(WM_TOOLBOX_JOB_DONE, OnJobDone)
    ON_MESSAGE(WM_TOOLBOX_TEST_DONE, OnTestDone)
    ON_MESSAGE(WM_TOOLBOX_PROGRESS, OnProgress)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CFormatDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_TB_DRIVES, m_comboDrive);
    DDX_Control(dx, IDC_TB_MAP, m_comboMap);
    DDX_Control(dx, IDC_TB_LANGUAGE, m_comboLanguage);
    DDX_Control(dx, IDC_TB_PROGRESS, m_progress);
}

BOOL CFormatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    DialogFontScaler scaler;
    scaler.Attach(nullptr, m_hWnd, IDD, 96);
    m_progress.ShowWindow(SW_HIDE);
    FillDrives();
    m_progress.SetBkColor(RGB(0xFF, 0, 0));
    m_progress.SetBarColor(RGB(0, 0, 0xFF));
    m_progress.SetRange(0, 100);
    FillMapCombo();
    FillLanguages();
    m_mapDefaultVisible = m_settings.MapDefaultVisibleChecked();
    ApplyTexts();
    PlaceControls();
    return TRUE;
}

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

void CFormatDlg::FillMapCombo() {
    m_comboMap.ResetContent();
    m_comboMap.AddString(LoadLangString(kTextGoogleMap).c_str());
    m_comboMap.AddString(LoadLangString(kTextChinaMap).c_str());
    m_comboMap.SetCurSel(m_target.mapProvider);
}

void CFormatDlg::FillLanguages() {
    m_languages.clear();
    for (const LanguageEntry& row : ToolBoxLanguageTable)
        if (row.enabled) m_languages.push_back(row);
    m_comboLanguage.ResetContent();
    for (const LanguageEntry& row : m_languages) m_comboLanguage.AddString(row.name);
    if (GetUiLanguage() == 0) SetUiLanguage(m_target.userDefaultLanguage);
    int selected = -1, english = 0;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].language == GetUiLanguage()) selected = static_cast<int>(i);
        if (m_languages[i].language == kEnglishLanguage) english = static_cast<int>(i);
    }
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
    if (index < 0) return {};
    std::string text;
    m_comboDrive.GetLBText(index, text);
    return text;
}

int CFormatDlg::Message(uint32_t textId, UINT type, const std::string& driveText) {
    std::string text = LoadLangString(textId);
    // Only the drive letter is put in: a translated text is never a format.
    const size_t letter = textId == kTextCheckDisk ? text.find("%c") : std::string::npos;
    if (letter != std::string::npos) text.replace(letter, 2, 1, driveText.empty() ? ' ' : driveText[0]);
    return ::platform::MessageBox(m_hWnd, text.c_str(), kProgramTitle, type);
}

bool CFormatDlg::SettingsWritable() {
    // The program may run from a write-protected card: no card work then.
    return m_settings.SaveMapEnable(m_mapDefaultVisible);
}

bool CFormatDlg::TestCardPassword(const std::string& driveText, const std::string& password) {
    return m_card.CheckCardPassword(driveText, password) == 0;
}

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
    if (newPassword != confirm) {
        Message(kTextPasswordsDiffer, MB_ICONINFORMATION);
        return;
    }
    const std::string drive = DriveText();
    if (!SettingsWritable()) return;
    const int result = m_card.SetCardPassword(drive, oldPassword, newPassword);
    for (int id : {IDC_TB_OLD_PASSWORD, IDC_TB_NEW_PASSWORD, IDC_TB_CONFIRM_PASSWORD}) SetDlgItemText(m_hWnd, id, "");
    switch (result) {
    case 0: Message(316, MB_ICONINFORMATION); break;
    case -3: Message(320, MB_ICONINFORMATION); break;
    case -2: Message(318, MB_ICONINFORMATION); break;
    default: Message(kTextCheckDisk, MB_ICONEXCLAMATION, drive); break;
    }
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
    m_target.rememberedSource = GetDlgItemTextString(m_hWnd, IDC_TB_DRIVES);
    EndDialog(IDCANCEL);
}
