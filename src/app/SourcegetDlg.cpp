/*
 * Lets the user pick a card drive, a file or a folder and puts the choice into the SourceTarget.
 * m_chKind carries the pending kind: the radio buttons, the browse handlers and a drive change set
 * it, OnApply branches on it, and Finish copies it out and ends the dialog. A file or folder is
 * only recorded, while ApplyCard also stops slot 0, finds the drive's device number and opens the
 * card there. Closing the window changes only the remembered drive list among the target's
 * members.
 */
#include "app/SourcegetDlg.h"

#include <cstdio>

#include "app/DialogFontScaler.h"
#include "card/CDiskSystem.h"
#include "card/LangString.h"
#include "platform/base/Trace.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/storage/DriveTable.h"

XH_TRACE_ROUTINE(TraceSource, "source")

namespace {

constexpr uint32_t kTextOpen = 401;
constexpr uint32_t kTextDisk = 402;
constexpr uint32_t kTextPassword = 403;
constexpr uint32_t kTextFile = 32798;
constexpr uint32_t kTextPath = 126;
constexpr uint32_t kTextSelectFolder = 335;
constexpr uint32_t kTextSelectDisk = 304;
// The caption of the dialog's own message box, as the program's other boxes.
constexpr const char* kProgramTitle = "xhplay";

std::string DriveRoot(char letter) { return std::string(1, letter) + ":\\"; }

}  // namespace

BEGIN_MESSAGE_MAP(CSourcegetDlg, CDialog)
    ON_BN_CLICKED(IDC_SOURCE_DISK, OnClickDisk)
    ON_BN_CLICKED(IDC_SOURCE_FILE, OnClickFile)
    ON_BN_CLICKED(IDC_SOURCE_PATH, OnClickPath)
    ON_CONTROL(::platform::CBN_SELCHANGE, IDC_SOURCE_DRIVES, OnDriveChange)
    ON_BN_CLICKED(IDC_SOURCE_FILE_BROWSE, OnBrowseFile)
    ON_BN_CLICKED(IDC_SOURCE_PATH_BROWSE, OnBrowsePath)
    ON_BN_CLICKED(IDC_SOURCE_APPLY, OnApply)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CSourcegetDlg::CSourcegetDlg(driver* out, SourceTarget& target, SourceCardAccess& player,
                             const CSettingsFile& settings, CWnd* parent)
    : CDialog(IDD, parent), m_pDriver(out), m_target(target), m_player(player), m_settings(settings) {}

void CSourcegetDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_SOURCE_DISK, m_radioDisk);
    DDX_Control(dx, IDC_SOURCE_FILE, m_radioFile);
    DDX_Control(dx, IDC_SOURCE_PATH, m_radioPath);
    DDX_Control(dx, IDC_SOURCE_DRIVES, m_comboDrive);
    DDX_Control(dx, IDC_SOURCE_APPLY, m_btnApply);
}

BOOL CSourcegetDlg::ListDrives() {
    m_arAllDrives.clear();
    // The namespace is needed: the plain name would find this method and not the platform's
    // function.
    const std::vector<platform::DriveEntry> drives = platform::ListDrives();
    TraceSource("drives listed: %zu\n", drives.size());
    for (const platform::DriveEntry& entry : drives) {
        // A: is the floppy drive's letter, never a card.
        if (!entry.removable || entry.letter == 'A' || entry.letter == 'a') continue;
        driver record;
        record.flag = 1;
        SetFixedText(record.path, DriveRoot(entry.letter));
        m_arAllDrives.push_back(record);
    }
    m_arDrives.clear();
    // The combo box is filled from m_arDrives in this order, and ApplyCard uses the selected index
    // on it directly, so the two must stay in step.
    for (const driver& record : m_arAllDrives)
        if (record.flag == 1) m_arDrives.push_back(record);
    return TRUE;
}

BOOL CSourcegetDlg::GetDriveDeviceNumber(char letter, int* deviceNumber, int* partitionNumber) {
    int device = -1, partition = -1, error = 0;
    uint64_t sectors = 0;
    CDiskSystem disk;
    // The output numbers are set only after success; on failure the caller's values stay. Either
    // pointer may be null.
    if (disk.GetPhysicalDrive(letter, &device, &partition, &sectors, false, &error) != 1) return FALSE;
    TraceSource("%d %d\n", device, partition);
    if (deviceNumber) *deviceNumber = device;
    if (partitionNumber) *partitionNumber = partition;
    return TRUE;
}

void CSourcegetDlg::AddSourceCtrl(int* slot, const std::string& source) {
    if (!m_player.HasController(*slot)) m_player.CreateController(*slot);
    // Asking the slot again covers both a controller that was there before and one just made.
    // Without one, neither *slot nor the count moves.
    if (!m_player.HasController(*slot)) return;
    // The slot moves on before the source is opened and whatever OpenSource returns: starting from
    // 0, the source goes to slot 0 and *slot becomes 1.
    const int opened = (*slot)++;
    m_player.OpenSource(opened, source);
    ++m_target.controllerCount;
}

BOOL CSourcegetDlg::OnInitDialog() {
    // The base call comes first because, as in MFC, it runs DoDataExchange, and the control
    // members used below are not attached before that.
    CDialog::OnInitDialog();
    DialogFontScaler scaler;
    scaler.Attach(nullptr, m_hWnd, IDD, 96);
    SetWindowText(LoadLangString(kTextOpen));
    // The label has no id of its own: it follows the password edit.
    HWND passwordEdit = ::GetDlgItem(m_hWnd, IDC_SOURCE_PASSWORD);
    if (HWND label = ::platform::GetWindow(passwordEdit, GW_HWNDNEXT))
        ::platform::SetWindowText(label, LoadLangString(kTextPassword).c_str());
    m_radioDisk.SetWindowText(LoadLangString(kTextDisk));
    m_radioFile.SetWindowText(LoadLangString(kTextFile));
    m_radioPath.SetWindowText(LoadLangString(kTextPath));
    m_btnApply.SetWindowText(LoadLangString(kTextOpen));
    if (!m_target.askPassword) ::platform::EnableWindow(passwordEdit, FALSE);

    m_radioDisk.SetCheck(BST_CHECKED);
    ListDrives();
    std::string last;
    if (!m_target.selection.sources.empty()) last = FixedText(m_target.selection.sources.front().name);
    for (size_t i = 0; i < m_arDrives.size(); ++i) {
        const int index = m_comboDrive.InsertString(-1, m_arDrives[i].path);
        // The first drive is selected as a fallback and a later match replaces it. With E: and F:
        // listed and "F:\" chosen last, index 0 is selected first and then index 1.
        if (i == 0 || last == FixedText(m_arDrives[i].path)) m_comboDrive.SetCurSel(index);
    }
    // Set again to match the DISK button checked above, since the object may have been left with
    // another kind.
    m_chKind = 'C';
    SetDlgItemText(m_hWnd, IDC_SOURCE_PATH_EDIT, m_settings.StoredFolder().c_str());
    return TRUE;
}

void CSourcegetDlg::CheckOnly(CButton& checked, char kind) {
    // Setting a check from code sends no click message, so the handlers that set m_chKind do not
    // run and it is set here together with the buttons.
    for (CButton* radio : {&m_radioDisk, &m_radioFile, &m_radioPath})
        radio->SetCheck(radio == &checked ? BST_CHECKED : BST_UNCHECKED);
    m_chKind = kind;
}

void CSourcegetDlg::OnDriveChange() {
    // Picking a drive implies DISK, so the user need not press the radio button as well.
    if (m_radioDisk.GetCheck() != BST_CHECKED) CheckOnly(m_radioDisk, 'C');
}

void CSourcegetDlg::OnBrowseFile() {
    platform::ChooserRequest request;
    request.kind = platform::ChooserRequest::OpenFile;
    request.owner = m_hWnd;
    request.filters = {{"Files(*.avi)", "*.avi"}};
    request.mustExist = true;
    std::vector<std::string> paths;
    if (platform::RunChooser(request, &paths) && !paths.empty())
        SetDlgItemText(m_hWnd, IDC_SOURCE_FILE_EDIT, paths.front().c_str());
    // Runs after a cancelled chooser too: pressing the browse button is enough to select FILE.
    CheckOnly(m_radioFile, 'F');
}

void CSourcegetDlg::OnBrowsePath() {
    // Read before the new folder is stored, because the test at the end needs to know whether one
    // was there earlier.
    const std::string previous = m_settings.StoredFolder();
    std::string chosen;
    if (!platform::ChooseFolder(m_hWnd, LoadLangString(kTextSelectFolder), previous, &chosen)) return;
    m_target.folderChosen = true;
    const std::string folder = FolderWithTrailingSeparator(chosen);
    // The edit shows the new folder only once it is stored; after a failed write it keeps its old
    // text.
    if (m_settings.StoreChosenFolder(folder)) SetDlgItemText(m_hWnd, IDC_SOURCE_PATH_EDIT, folder.c_str());
    // Only a change of an already stored folder selects PATH.
    if (!previous.empty()) CheckOnly(m_radioPath, 'L');
}

// Enter takes the same path as the Open button; the base version would end the dialog without
// applying the choice.
void CSourcegetDlg::OnOK() { OnApply(); }

void CSourcegetDlg::OnApply() {
    if (m_chKind == 'F') {
        m_chKind = 'L';
        const std::string file = GetDlgItemTextString(m_hWnd, IDC_SOURCE_FILE_EDIT);
        if (file.empty()) return;
        m_target.sourcePath = file;
        m_target.sourcePaths = {file};
    } else if (m_chKind == 'L') {
        const std::string folder = GetDlgItemTextString(m_hWnd, IDC_SOURCE_PATH_EDIT);
        // With no folder entered the dialog stays open and the target is unchanged.
        if (folder.empty()) return;
        m_target.folderPath = folder;
        m_target.sourcePaths = {folder};
    } else if (m_chKind == 'C') {
        if (!ApplyCard()) return;
    }
    Finish();
}

bool CSourcegetDlg::ApplyCard() {
    if (m_radioDisk.GetCheck() == BST_CHECKED) {
        const int index = m_comboDrive.GetCurSel();
        // With no selection the index is negative. This is the one case where ApplyCard returns
        // false and the dialog stays open.
        if (index < 0 || static_cast<size_t>(index) >= m_arDrives.size()) {
            ::platform::MessageBox(m_hWnd, LoadLangString(kTextSelectDisk).c_str(), kProgramTitle,
                                  MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (m_pDriver) *m_pDriver = m_arDrives[static_cast<size_t>(index)];
    }
    // The running job is stopped before slot 0 is given a new source and before the selection is
    // replaced.
    m_player.StopJob(0);
    // AddSourceCtrl counts up from here, so the count ends at 1 when slot 0 has a controller and
    // stays 0 otherwise.
    m_target.controllerCount = 0;
    m_target.selection.sources.clear();
    m_target.selection.password = GetDlgItemTextString(m_hWnd, IDC_SOURCE_PASSWORD);
    // Without a usable drive record the dialog still finishes, with no source selected and the
    // status cleared.
    if (!m_pDriver || m_pDriver->flag != 1) {
        m_target.selection.status.clear();
        return true;
    }
    const char letter = m_pDriver->path[0];
    int device = -1, partition = -1;
    // A drive with no device number also finishes the dialog, leaving the source list empty and
    // the volume path as it was.
    if (!GetDriveDeviceNumber(letter, &device, &partition)) return true;
    char text[32];
    std::snprintf(text, sizeof text, "car2://%d", device);
    const std::string source = text;
    std::snprintf(text, sizeof text, "\\\\.\\%c:", letter);
    m_target.volumePath = text;
    int slot = 0;
    AddSourceCtrl(&slot, source);
    STRUCT_SOURCE chosen;
    SetFixedText(chosen.name, m_pDriver->path);
    // OnInitDialog compares this root with the listed drives to select it again next time.
    m_target.selection.sources.push_back(chosen);
    return true;
}

void CSourcegetDlg::Finish() {
    // OnApply has already turned 'F' into 'L', so the target sees only 'C' or 'L'.
    m_target.sourceKind = m_chKind;
    EndDialog(IDOK);
}

void CSourcegetDlg::OnClose() {
    STRUCT_SOURCE shown;
    // The drive shown is remembered even on cancel, so the next opening can select it again. With
    // an empty combo box the list still gets one entry, with an empty name.
    SetFixedText(shown.name, GetDlgItemTextString(m_hWnd, IDC_SOURCE_DRIVES));
    m_target.selection.sources.clear();
    m_target.selection.sources.push_back(shown);
    EndDialog(IDCANCEL);
}
