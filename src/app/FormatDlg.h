#pragma once
// The tool box: formats the card into the recorder's layout or back to
// plain FAT32, uploads recorder firmware, sets the card password, tests the
// card's speed, and chooses the map provider and the interface language.
// Format, restore and the speed test run on worker threads, which report
// their result only by posting to the window; the window shows it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "app/ToolBoxCardAccess.h"
#include "app/ToolBoxLanguages.h"
#include "card/CMyThread.h"
#include "card/LangString.h"
#include "controls/TextProgressCtrl.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"
#include "platform/gui/dialogs/AfxDialog.h"

constexpr UINT WM_TOOLBOX_JOB_DONE = 0x2340;   // wParam the worker, lParam 0
constexpr UINT WM_TOOLBOX_PROGRESS = 0x2341;   // wParam the percentage
constexpr UINT WM_TOOLBOX_TEST_DONE = 0x2342;  // wParam the worker, lParam 0

// What the tool box reads from and changes in the main window.
struct ToolBoxTarget {
    int mapProvider = 0;                 // 0 Google, 1 China
    std::string rememberedSource;        // drive text; empty: none remembered
    bool cardRewritten = false;          // a format or restore ran
    uint16_t userDefaultLanguage = kEnglishLanguage;
    std::function<void()> mapProviderChanged;  // reopen the map window
    std::function<void()> languageChanged;     // reload the main window's texts
    std::function<void()> about;
    // Card work on the card the main window may have open: before it the
    // player lets go of the card, after it the card is listed again.
    std::function<void()> beforeCardWork;
    std::function<void()> afterCardWork;
    // The backup folder picker's answer, and the folder it stored.
    bool folderChosen = false;
    std::function<void()> folderStored;
    std::function<void()> repairVideo;          // REPAIR through SAVE
    std::function<void(int)> showGpsPanel;      // 1 shown, 0 hidden
    // The password the open card takes; a password change keeps it.
    std::string cardPassword;
};

class CFormatDlg : public CDialog {
public:
    static constexpr UINT IDD = 207;
    static constexpr int IDC_TB_DRIVES = 1049;
    static constexpr int IDC_TB_FORMAT = 1029;
    static constexpr int IDC_TB_RESTORE = 1030;
    static constexpr int IDC_TB_FW_UPLOAD = 1103;
    static constexpr int IDC_TB_OLD_PASSWORD = 1024;
    static constexpr int IDC_TB_NEW_PASSWORD = 1025;
    static constexpr int IDC_TB_CONFIRM_PASSWORD = 1033;
    static constexpr int IDC_TB_SET_PASSWORD = 1000;
    static constexpr int IDC_TB_PROGRESS = 1061;
    static constexpr int IDC_TB_UPLOAD_120 = 1124;
    static constexpr int IDC_TB_UPLOAD_125 = 1125;
    static constexpr int IDC_TB_MAP = 1126;
    static constexpr int IDC_TB_MAP_APPLY = 1127;
    static constexpr int IDC_TB_SPEED_TEST = 1133;
    static constexpr int IDC_TB_SPEED_TEXT = 1134;
    static constexpr int IDC_TB_LANGUAGE = 1138;
    static constexpr int IDC_TB_LANGUAGE_APPLY = 1139;
    static constexpr int IDC_TB_ABOUT = 1013;
    static constexpr int IDC_TB_FOLDER = 1010;
    static constexpr int IDC_TB_SELECT_FOLDER = 1104;
    static constexpr int IDC_TB_REPAIR = 1004;
    static constexpr int IDC_TB_SHOW_GPS_INFO = 1034;
    static constexpr int IDC_TB_TIME_ZONE = 1117;
    static constexpr int IDC_TB_SET_TIME_ZONE = 1118;

    enum ChecksumMode { kWholeFile, kCheckedArea };

    // The card operations, settings file and target outlive the dialog.
    CFormatDlg(ToolBoxCardAccess& card, const CSettingsFile& settings, ToolBoxTarget& target,
               CWnd* parent = nullptr);
    ~CFormatDlg() override;

    BOOL OnInitDialog() override;

    // Work without a window.
    bool TestCardPassword(const std::string& driveText, const std::string& password);
    bool CheckCardPassword(const std::string& driveText, const std::string& password);
    void OnSelectBackupFolder();
    void OnRepairVideo();

    // On the workers' threads.
    static void ProgressCallback(void* dialog, int percent);
    // The 32-bit sum of the little-endian 16-bit words; 0 for a file that
    // cannot be read or whose size is out of range.
    static uint32_t FwFileChecksum(const std::string& path, ChecksumMode mode);

    const std::vector<LanguageEntry>& LanguageRows() const { return m_languages; }
    bool WorkerRunning() const { return m_job != nullptr; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override { OnClose(); }
    void OnFormat();
    void OnRestore();
    void OnUploadAuto() { UploadFirmware(0); }
    void OnUpload120() { UploadFirmware(120); }
    void OnUpload125() { UploadFirmware(125); }
    void OnSetPassword();
    void OnSpeedTest();
    void OnMapApply();
    void OnLanguageApply();
    void OnAbout();
    void OnShowGpsInfo();
    void OnSetTimeZone();
    void OnClose();
    LRESULT OnJobDone(WPARAM, LPARAM);
    LRESULT OnTestDone(WPARAM, LPARAM);
    LRESULT OnProgress(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct Job;
    class Worker;
    enum class JobKind { Format, Restore, SpeedTest };

    void FillDrives();
    void FillMapCombo();
    void FillLanguages();
    void FillTimeZones();
    void ApplyTexts();
    void PlaceControls();
    std::string DriveText() const;
    bool SettingsWritable();
    void BeginCardWork();
    void EndCardWork();
    bool StartJob(JobKind kind, const std::string& driveText);
    bool AskErase(uint32_t textId, const std::string& driveText);
    void StartCardJob(JobKind kind, const std::string& driveText);
    void ShowJobResult(const Job& job);
    void EnableCardButtons(BOOL enable);
    void UploadFirmware(uint32_t slot);
    int Message(uint32_t textId, UINT type, const std::string& driveText = {});
    int MessageText(const std::string& text, UINT type);
    void EndTool();

    ToolBoxCardAccess& m_card;
    const CSettingsFile& m_settings;
    ToolBoxTarget& m_target;
    CComboBox m_comboDrive, m_comboMap, m_comboLanguage, m_comboTimeZone;
    CTextProgressCtrl m_progress;
    std::vector<LanguageEntry> m_languages;
    std::unique_ptr<Worker> m_worker;
    std::unique_ptr<Job> m_job;
    bool m_mapDefaultVisible = false;  // [GoogleMap] Enable as loaded
};
