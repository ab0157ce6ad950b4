#pragma once
// "Select Disk": the user picks what to open, a card drive (DISK), one AVI
// file (FILE) or a folder of AVI files (PATH), and may enter the card
// password. On Apply the choice goes into the main window's members; for a
// card the card source is opened on controller slot 0 at once. The main
// window also uses an object of it unshown, to list the drives and to open
// a card source on a slot.

#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "app/SourceCardAccess.h"
#include "app/SourceRecords.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"
#include "platform/gui/dialogs/AfxDialog.h"

class CSourcegetDlg : public CDialog {
public:
    static constexpr UINT IDD = 210;
    static constexpr int IDC_SOURCE_PASSWORD = 1025;
    static constexpr int IDC_SOURCE_DISK = 1038;
    static constexpr int IDC_SOURCE_DRIVES = 1049;
    static constexpr int IDC_SOURCE_FILE = 1109;
    static constexpr int IDC_SOURCE_FILE_EDIT = 1093;
    static constexpr int IDC_SOURCE_FILE_BROWSE = 1000;
    static constexpr int IDC_SOURCE_PATH = 1094;
    static constexpr int IDC_SOURCE_PATH_EDIT = 1036;
    static constexpr int IDC_SOURCE_PATH_BROWSE = 1001;
    static constexpr int IDC_SOURCE_APPLY = 1005;

    using STRUCT_DRIVER = driver;

    // The main window's members, its card operations and its settings file
    // must outlive the dialog.
    CSourcegetDlg(driver* out, SourceTarget& target, SourceCardAccess& player, const CSettingsFile& settings,
                  CWnd* parent = nullptr);

    // Always TRUE; works without a window.
    BOOL ListDrives();
    // TRUE with both numbers set when the drive letter is a listed drive
    // whose card opens; works without a window.
    BOOL GetDriveDeviceNumber(char letter, int* deviceNumber, int* partitionNumber);
    // Creates slot *slot's controller when it has none; with a controller,
    // moves *slot on, opens the source on it and counts it.
    void AddSourceCtrl(int* slot, const std::string& source);

    BOOL OnInitDialog() override;

    driver* m_pDriver;
    std::vector<driver> m_arAllDrives;
    std::vector<driver> m_arDrives;
    CButton m_radioDisk, m_radioFile, m_radioPath;
    CComboBox m_comboDrive;
    CButton m_btnApply;
    char m_chKind = 'C';

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnClickDisk() { m_chKind = 'C'; }
    void OnClickFile() { m_chKind = 'F'; }
    void OnClickPath() { m_chKind = 'L'; }
    void OnDriveChange();
    void OnBrowseFile();
    void OnBrowsePath();
    void OnApply();
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void CheckOnly(CButton& checked, char kind);
    bool ApplyCard();
    void Finish();

    SourceTarget& m_target;
    SourceCardAccess& m_player;
    const CSettingsFile& m_settings;
};
