#pragma once
// The recordings of a group for a card job: the user checks rows and starts
// a backup, repair, delete, unlock or KML export of them, or exports
// entries of the card's GPS log. The mode comes from the main window's
// flags; the main window is reached through BackupHost.

#include <vector>

#include "app/BackupJobs.h"
#include "controls/ColorListCtrl.h"
#include "controls/VxSkinDialog.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"
#include "platform/gui/core/AfxGdi.h"

class CBackUpDlg : public CVxSkinDialog {
public:
    static constexpr UINT IDD = 186;
    static constexpr int IDC_BACKUP_SAVEFILE = 1003;
    static constexpr int IDC_BACKUP_LIST = 1019;
    static constexpr int IDC_BACKUP_SAVEALL = 1020;
    static constexpr int IDC_BACKUP_GPSLIST = 1022;
    static constexpr int IDC_BACKUP_ESTIMATE = 1034;
    static constexpr int IDC_BACKUP_CHANNEL1 = 1094;
    static constexpr int IDC_BACKUP_CHANNEL2 = 1129;
    static constexpr int IDC_BACKUP_CHANNEL3 = 1130;
    static constexpr int IDC_BACKUP_CHANNELS = 1131;
    static constexpr int IDC_BACKUP_VIDEOLIST = 1137;
    static constexpr int IDC_BACKUP_GPSLOG = 1138;

    // The host must outlive the dialog.
    explicit CBackUpDlg(BackupHost& host, CWnd* parent = nullptr);
    ~CBackUpDlg() override;

    BOOL OnInitDialog() override;

    BackupHost* m_pMainDlg;
    BackupMode m_mode = BackupMode::Backup;
    BOOL m_bHasLocked = FALSE;
    CImageList m_imageList;
    CColorListCtrl m_listRecord;
    CColorListCtrl m_listGps;
    std::vector<BackupRow> m_rows;
    BOOL m_bSelectAll = FALSE;
    BOOL m_bJobStarted = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSaveFile();
    void OnClose();
    void OnVideoListMode();
    void OnGpsLogMode();
    void OnSelectAll();
    void OnListItemChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void SetTexts();
    void SetModeTexts();
    void FillRows();
    std::vector<bool> CheckedRows() const;
    void SaveGpsLog();
};
