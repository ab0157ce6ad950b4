// The recording-choice dialog for card jobs, headless: the rows offered in
// each mode, check boxes and the estimate, the job entries handed to the
// main window, and the flags left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/BackupDlg.h"
#include "app/ToolBoxLanguages.h"
#include "card/LangString.h"
#include "fit_LabelFit.h"
#include "platform/base/TextConversion.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/headless/Headless.h"

namespace {

// AddGroup puts clip i at this time plus 60 * i seconds, so the expected labels and file names
// follow from the clip's index: clip 2 starts at 22:15:20.
constexpr int64_t kDay = 1700000000;  // 2023-11-14 22:13:20 UTC

// The arguments of one StartGroupJob call, kept so that a test can compare them after the dialog
// has closed.
struct StartedJob {
    bool unlock = false;
    int count = 0;
    int64_t step = 0;
};

// A host made of plain public fields: a test sets the flags, clips and focus before a run and
// reads what the dialog wrote back afterwards.
class FakeMain : public BackupHost {
public:
    bool RepairFlag() const override { return repair; }
    bool DeleteFlag() const override { return del; }
    bool UnlockFlag() const override { return unlock; }
    bool KmlFlag() const override { return kml; }
    // Repair is left as it is, so a test that wants another mode after a repair run has to reset
    // that flag itself.
    void ClearDeleteUnlockKmlFlags() override { del = unlock = kml = false; }
    int ListFocusRow() const override { return focus; }
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and not a huge
    // unsigned value.
    int LastClipIndex() const override { return static_cast<int>(clips.size()) - 1; }
    // Hands out the stored record itself, so a lock the dialog clears shows up in `clips`. An
    // index out of range throws through at().
    ClipRecord& Clip(int index) override { return clips.at(static_cast<size_t>(index)); }
    int ClipToReselect() const override { return reselect; }
    void SetClipToReselect(int index) override { reselect = index; }
    std::string BackupFolder() const override { return folder; }
    const std::vector<GpsLogEntry>& GpsLog() const override { return gpsLog; }
    std::vector<GroupJobEntry>& JobEntries() override { return entries; }
    void SetProgressStep(int64_t step) override { progressStep = step; }
    // Only records the call and reports success. No job runs, so after a run the flags and entries
    // are just as the dialog left them.
    bool StartGroupJob(bool unlockJob, int count, int64_t step) override {
        started.push_back({unlockJob, count, step});
        return true;
    }
    void ExportGpsLogKml(const std::vector<GpsLogEntry>& chosen) override { exported.push_back(chosen); }

    // A group of `count` clips of 60 s, one after the other.
    void AddGroup(int count, uint16_t sizeMiB, bool locked = false, bool damaged = false) {
        // Groups count from 0 here, while the dialog's labels count from 1: group 1 is shown as
        // "G2-1", "G2-2" and so on.
        const int group = clips.empty() ? 0 : clips.back().groupIndex + 1;
        for (int i = 0; i < count; ++i) {
            ClipRecord c;
            // The list grows inside the loop, so the times run on across groups without a gap,
            // whereas the continuous times below start again at 0 in each group.
            c.start = kDay + static_cast<int64_t>(clips.size()) * 60;
            c.end = c.start + 60;
            c.continuousStart = i * 60;
            c.continuousEnd = i * 60 + 60;
            c.groupIndex = group;
            c.lockFlags = locked ? 0x02 : 0;
            // The offset of 10 keeps file indexes apart from list indexes: clip 2 gives
            // lockMapIndex 12, so a test notices when the two are mixed up. The byte wraps to 0 at
            // clip 246.
            c.fileIndex = static_cast<uint8_t>(clips.size() + 10);
            c.length = 60;
            c.damaged = damaged ? 1 : 0;
            c.sizeMiB = sizeMiB;
            clips.push_back(c);
        }
    }

    bool repair = false, del = false, unlock = false, kml = false;
    int focus = 0;
    int reselect = -1;
    std::string folder = "/media/backup/";
    std::vector<ClipRecord> clips;
    std::vector<GpsLogEntry> gpsLog;
    std::vector<GroupJobEntry> entries;
    int64_t progressStep = -1;
    std::vector<StartedJob> started;
    // One inner list per export call, so an export with nothing chosen still counts as a call.
    std::vector<std::vector<GpsLogEntry>> exported;
};

// What the dialog shows.
struct Look {
    std::string caption, saveFile, saveAll, estimate;
    bool estimateShown = false, saveAllChecked = false;
    std::vector<std::vector<std::string>> rows;  // label, start, end
    // One image index per row; the tests expect 1 for locked clips and 0 for the others.
    std::vector<int> images;
};

// Runs the script on the open dialog, then closes it when it is still open.
class ScriptedBackup : public CBackUpDlg {
public:
    using CBackUpDlg::CBackUpDlg;

    // The base call comes first because it sets up the controls that Take and the script use. The
    // close is posted, not sent, so it is handled only after this method returns; it ends DoModal
    // even when the script leaves the dialog open.
    BOOL OnInitDialog() override {
        const BOOL result = CBackUpDlg::OnInitDialog();
        initial = Take();
        if (script) script(*this);
        ::platform::PostMessage(m_hWnd, ::platform::WM_CLOSE, 0, 0);
        return result;
    }
    void Check(int row, bool on = true) { m_listRecord.SetCheck(row, on ? TRUE : FALSE); }
    // SendMessage returns after the click has been handled, so a script can look at the result on
    // its next line.
    void Click(int id) {
        ::platform::SendMessage(::GetDlgItem(m_hWnd, id), ::platform::BM_CLICK, 0, 0);
    }
    // Reads the texts and states from the controls rather than from the dialog's members. It needs
    // the window, so a script must call it before anything that closes the dialog.
    Look Take() {
        Look look;
        char text[256] = {};
        ::platform::GetWindowText(m_hWnd, text, sizeof text);
        look.caption = text;
        look.saveFile = GetDlgItemTextString(m_hWnd, IDC_BACKUP_SAVEFILE);
        look.saveAll = GetDlgItemTextString(m_hWnd, IDC_BACKUP_SAVEALL);
        look.estimate = GetDlgItemTextString(m_hWnd, IDC_BACKUP_ESTIMATE);
        look.estimateShown = ::platform::IsWindowVisible(::GetDlgItem(m_hWnd, IDC_BACKUP_ESTIMATE)) != FALSE;
        look.saveAllChecked = ::platform::IsDlgButtonChecked(m_hWnd, IDC_BACKUP_SAVEALL) == ::platform::BST_CHECKED;
        for (int i = 0; i < m_listRecord.GetItemCount(); ++i)
        {
            look.rows.push_back({m_listRecord.GetItemText(i, 0), m_listRecord.GetItemText(i, 1), m_listRecord.GetItemText(i, 2)});
            ::platform::LVITEM item;
            // Asks for the image alone; the texts of the row were already read column by column.
            item.mask = ::platform::LVIF_IMAGE;
            item.iItem = i;
            m_listRecord.GetItem(&item);
            look.images.push_back(item.iImage);
        }
        return look;
    }

    std::function<void(ScriptedBackup&)> script;
    Look initial;
};

// Runs the real dialog against the fake host without a user. `main` and `boxes` last for one test,
// so several runs in the same test add to the same records.
class BackupDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected labels and output names are UTC times. tzset makes the C library take up
        // the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        platform::RegisterCompiledTemplates();
        // Answers each message box with OK at once and keeps the request. The lambda holds `this`,
        // so TearDown has to remove it before the fixture is gone.
        platform::SetMessageBoxScript([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return platform::IDOK;
        });
    }
    void TearDown() override { platform::SetMessageBoxScript(nullptr); }

    // Runs the dialog with the script; the looks the script took are kept.
    INT_PTR Run(std::function<void(ScriptedBackup&)> script = nullptr) {
        ScriptedBackup dlg(main);
        dlg.script = std::move(script);
        const INT_PTR result = dlg.DoModal();
        // Copied out because the dialog object ends with this function, while the tests check the
        // look afterwards.
        initial = dlg.initial;
        return result;
    }
    static std::string Name(const GroupJobEntry& e) { return platform::Utf16ToUtf8(e.outputName, 254); }

    // A member, so it exists before SetUp runs and is destroyed only after TearDown.
    platform::headless::Session session;
    FakeMain main;
    std::vector<platform::MessageBoxRequest> boxes;
    Look initial;
};

TEST_F(BackupDialog, BackupListsFocusGroupAndMergesConsecutiveRows) {
    main.AddGroup(2, 5);
    main.AddGroup(5, 7);
    main.focus = 1;
    std::string estimate;
    Run([&](ScriptedBackup& d) {
        // The second group starts at clip 2, so these rows are clips 2, 3 and 5. The first two are
        // neighbours and share one entry; clip 5 gets its own. Three clips of 7 MiB give 21 MB,
        // and three times 60 s give the step 180.
        d.Check(0);
        d.Check(1);
        d.Check(3);
        estimate = d.Take().estimate;
        d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE);
    });
    EXPECT_EQ(initial.caption, "BackUp");
    EXPECT_EQ(initial.saveFile, "SaveFile");
    EXPECT_EQ(initial.saveAll, "SaveAll");
    EXPECT_EQ(initial.estimate, "0   MB");
    ASSERT_EQ(initial.rows.size(), 5u);
    EXPECT_EQ(initial.rows[0], (std::vector<std::string>{"G2-1", "2023/11/14 22:15:20", "2023/11/14 22:16:20"}));
    EXPECT_EQ(initial.rows[4][0], "G2-5");
    EXPECT_EQ(initial.images, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(estimate, "21  MB");

    ASSERT_EQ(main.started.size(), 1u);
    EXPECT_FALSE(main.started[0].unlock);
    EXPECT_EQ(main.started[0].count, 2);
    EXPECT_EQ(main.started[0].step, 180);
    EXPECT_EQ(main.progressStep, 180);
    // One entry for each of the five listed rows, though only two are used; the next one keeps a
    // file count of 0.
    ASSERT_EQ(main.entries.size(), 5u);
    EXPECT_EQ(main.entries[0].firstListIndex, 2u);
    EXPECT_EQ(main.entries[0].fileCount, 2u);
    EXPECT_EQ(main.entries[0].lockMapIndex, 12u);
    EXPECT_EQ(Name(main.entries[0]), "/media/backup/F2023-11-14-22-15-20");
    EXPECT_EQ(main.entries[1].firstListIndex, 5u);
    EXPECT_EQ(main.entries[1].fileCount, 1u);
    EXPECT_EQ(main.entries[1].lockMapIndex, 15u);
    EXPECT_EQ(Name(main.entries[1]), "/media/backup/F2023-11-14-22-18-20");
    EXPECT_EQ(main.entries[2].fileCount, 0u);
}

TEST_F(BackupDialog, RepairOffersDamagedClipsOfAllGroupsAndNeverMerges) {
    main.AddGroup(1, 3, false, true);
    main.AddGroup(2, 3);
    main.AddGroup(1, 3, false, true);
    main.AddGroup(1, 3, false, true);
    main.repair = true;
    std::string estimate;
    Run([&](ScriptedBackup& d) {
        // The damaged clips are 0, 3 and 4, so rows 1 and 2 are clips 3 and 4. They follow each
        // other in the list, yet each must get an entry of its own.
        d.Check(1);
        d.Check(2);
        estimate = d.Take().estimate;
        d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE);
    });
    EXPECT_EQ(initial.caption, "Repair");
    EXPECT_EQ(initial.saveAll, "Repair all");
    EXPECT_EQ(initial.estimate, "?   MB");
    ASSERT_EQ(initial.rows.size(), 3u);
    EXPECT_EQ(initial.rows[0], (std::vector<std::string>{"1", "2023/11/14 22:13:20", "??: ??: ??"}));
    EXPECT_EQ(initial.rows[1][0], "3");
    EXPECT_EQ(initial.rows[2][0], "4");
    EXPECT_EQ(estimate, "?   MB");
    ASSERT_EQ(main.started.size(), 1u);
    EXPECT_EQ(main.started[0].count, 2);
    // Each entry names its damaged recording, also for adjacent clips.
    EXPECT_EQ(main.entries[0].firstListIndex, 3u);
    EXPECT_EQ(main.entries[0].repairLastIndex, 3u);
    EXPECT_EQ(main.entries[0].lockMapIndex, 13u);
    EXPECT_EQ(main.entries[0].fileCount, 1u);
    EXPECT_EQ(main.entries[1].firstListIndex, 4u);
    EXPECT_EQ(main.entries[1].fileCount, 1u);
}

TEST_F(BackupDialog, EstimateTexts) {
    struct Case {
        uint16_t sizeMiB;
        std::vector<int> checked;
        const char* text;
    } cases[] = {
        {0, {0, 1}, "1  MB"},
        {0, {}, "?   MB"},
        {4, {2}, "4  MB"},
        {4, {0, 1, 2}, "12  MB"},
    };
    for (const Case& c : cases) {
        // Without a new host the clips of earlier cases would stay, and focus row 0 would still
        // show the first case's group.
        FakeMain fresh;
        main = fresh;
        main.AddGroup(3, c.sizeMiB);
        std::string estimate;
        Run([&](ScriptedBackup& d) {
            // Checking and unchecking a row makes the estimate update even in the case that checks
            // nothing; otherwise that case would read the text the dialog opened with.
            d.Check(0, true);
            d.Check(0, false);
            for (int row : c.checked) d.Check(row);
            estimate = d.Take().estimate;
        });
        EXPECT_EQ(estimate, c.text) << c.sizeMiB << " MiB, " << c.checked.size() << " checked";
    }
}

TEST_F(BackupDialog, UncheckingARowAfterSaveAllUnchecksSaveAll) {
    main.AddGroup(3, 2);
    Look all, after;
    // CheckDlgButton changes the box without notifying the dialog, so the click command is sent by
    // hand.
    Run([&](ScriptedBackup& d) {
        ::platform::CheckDlgButton(d.m_hWnd, CBackUpDlg::IDC_BACKUP_SAVEALL, ::platform::BST_CHECKED);
        ::platform::SendMessage(d.m_hWnd, ::platform::WM_COMMAND,
                                MAKEWPARAM(CBackUpDlg::IDC_BACKUP_SAVEALL, ::platform::BN_CLICKED),
                                reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, CBackUpDlg::IDC_BACKUP_SAVEALL)));
        all = d.Take();
        EXPECT_TRUE(d.m_bSelectAll);
        // Only row 1 loses its check: the two rows left keep the estimate at 2 * 2 = 4 MB.
        d.Check(1, false);
        after = d.Take();
        EXPECT_FALSE(d.m_bSelectAll);
    });
    EXPECT_TRUE(all.saveAllChecked);
    EXPECT_EQ(all.estimate, "6  MB");
    EXPECT_FALSE(after.saveAllChecked);
    EXPECT_EQ(after.estimate, "4  MB");
}

TEST_F(BackupDialog, UnlockListsLockedClipsAndClearsTheirLocks) {
    main.AddGroup(2, 1);
    main.AddGroup(2, 1, true);
    main.unlock = true;
    main.focus = 0;
    Run();
    EXPECT_TRUE(initial.rows.empty());
    EXPECT_TRUE(main.started.empty());
    EXPECT_FALSE(main.unlock);

    // The run without rows cleared the flag, so it has to be set again.
    main.unlock = true;
    main.focus = 1;
    Run([](ScriptedBackup& d) {
        d.Check(0);
        d.Check(1);
        d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE);
    });
    EXPECT_EQ(initial.caption, "UnLock");
    EXPECT_EQ(initial.saveAll, "UnLock All");
    ASSERT_EQ(initial.rows.size(), 2u);
    EXPECT_EQ(initial.rows[1][0], "G2-2");
    EXPECT_EQ(initial.images, (std::vector<int>{1, 1}));
    ASSERT_EQ(main.started.size(), 1u);
    EXPECT_TRUE(main.started[0].unlock);
    EXPECT_EQ(main.started[0].count, 1);
    EXPECT_EQ(main.entries[0].fileCount, 2u);
    // The fake job does nothing, so the locks were cleared while the dialog prepared the job.
    EXPECT_FALSE(ClipIsLocked(main.clips[2]));
    EXPECT_FALSE(ClipIsLocked(main.clips[3]));
    EXPECT_TRUE(main.unlock) << "kept for the job-finished handler";
}

TEST_F(BackupDialog, ModeFlagsClearedOnlyWithoutAJob) {
    main.AddGroup(2, 1);
    // With both flags set the dialog opens as "Delete", so delete goes before KML.
    main.del = true;
    main.kml = true;
    Run([](ScriptedBackup& d) {
        d.Check(0);
        d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE);
    });
    EXPECT_EQ(initial.caption, "Delete");
    EXPECT_EQ(initial.images, (std::vector<int>{0, 0}));
    EXPECT_EQ(initial.saveAll, "Delete all");
    EXPECT_TRUE(main.del);
    EXPECT_TRUE(main.kml);

    // Nothing checked: SaveFile closes without a job.
    Run([](ScriptedBackup& d) { d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE); });
    // Still the one job of the first run, as the host is shared by both.
    EXPECT_EQ(main.started.size(), 1u);
    EXPECT_FALSE(main.del);
    EXPECT_FALSE(main.kml);
}

TEST_F(BackupDialog, KmlModeHidesTheEstimate) {
    main.AddGroup(1, 1, true);
    main.kml = true;
    Run();
    EXPECT_EQ(initial.images, (std::vector<int>{1}));
    EXPECT_EQ(initial.caption, "Output KML");
    EXPECT_EQ(initial.saveFile, "Output KML");
    EXPECT_EQ(initial.saveAll, "All output");
    EXPECT_FALSE(initial.estimateShown);
}

TEST_F(BackupDialog, NoGroupChosenWarnsOutsideRepairAndCloses) {
    main.AddGroup(2, 1, false, true);
    main.focus = -1;
    EXPECT_EQ(Run([](ScriptedBackup& d) { d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE); }), platform::IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please select the file!!");
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_TRUE(main.started.empty());

    // Repair lists its clips without a focused group, so no second box may join the one already
    // recorded.
    main.repair = true;
    EXPECT_EQ(Run(), platform::IDCANCEL);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BackupDialog, ClipToReselectLoweredByChosenClipsBeforeIt) {
    main.AddGroup(4, 1);
    main.reselect = 2;
    Run([](ScriptedBackup& d) {
        d.Check(0);
        d.Check(2);
        d.Check(3);
        d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE);
    });
    // Clip 0 is the only chosen clip below index 2, yet the result is 0 and not 1.
    EXPECT_EQ(main.reselect, 0);
}

TEST_F(BackupDialog, GpsLogModeExportsAndStaysOpen) {
    main.AddGroup(1, 1);
    main.gpsLog = {{1, 2}};
    bool open = false;
    Run([&](ScriptedBackup& d) {
        // This check is made in the recording list; the export after the switch to the GPS log
        // must come out empty all the same.
        d.Check(0);
        d.Click(CBackUpDlg::IDC_BACKUP_GPSLOG);
        d.Click(CBackUpDlg::IDC_BACKUP_SAVEFILE);
        // Asked inside the script, because the posted close ends the dialog soon after.
        open = ::platform::IsWindow(d.m_hWnd) != FALSE;
        EXPECT_FALSE(d.m_listRecord.IsWindowEnabled());
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(main.exported.size(), 1u);
    EXPECT_TRUE(main.exported[0].empty());
    EXPECT_TRUE(main.started.empty());
}

TEST(BackupJobs, LongFolderIsCutAtAWholeCharacter) {
    FakeMain main;
    main.AddGroup(1, 1);
    // 252 letters and a two-byte character make 254 bytes. The name keeps that character whole as
    // unit 252 and ends at 253, without the slash and the file name.
    main.folder = std::string(252, 'a') + "\xC3\xA9/";
    int64_t step = 0;
    const std::vector<BackupRow> rows = BackupRowsFor(main, BackupMode::Backup);
    ASSERT_EQ(BuildBackupJobs(main, BackupMode::Backup, rows, {true}, &step), 1);
    const GroupJobEntry& e = main.entries[0];
    EXPECT_EQ(e.outputName[252], u'\u00E9');
    EXPECT_EQ(e.outputName[253], 0);
}

}  // namespace

TEST_F(BackupDialog, EveryModeFitsItsTextsInEveryLanguage) {
    // Locked and damaged at once, the two traits that unlock and repair select their clips by.
    main.AddGroup(2, 3, true, true);
    // Each mode names the host flag that turns it on; the null entry is plain backup, which needs
    // none.
    struct Mode { bool FakeMain::*flag; uint32_t caption; };
    const Mode modes[] = {{nullptr, 421}, {&FakeMain::repair, 172}, {&FakeMain::del, 349},
                          {&FakeMain::unlock, 32791}, {&FakeMain::kml, 141}};
    for (const LanguageEntry& row : ToolBoxLanguageTable) {
        SetUiLanguage(row.language);
        for (const Mode& mode : modes) {
            main.repair = main.del = main.unlock = main.kml = false;
            if (mode.flag) main.*mode.flag = true;
            std::vector<fittest::Misfit> misfits;
            // Measured inside the script, while the controls still exist.
            Run([&](ScriptedBackup& d) { misfits = fittest::TextsThatDoNotFit(d.m_hWnd); });
            EXPECT_EQ(initial.caption, LoadLangString(mode.caption)) << row.language;
            EXPECT_TRUE(misfits.empty()) << row.name << " (" << row.language << "), " << initial.caption << ":\n"
                                         << fittest::Describe(misfits);
        }
    }
    // The language outlives this test, and the other tests expect English texts.
    SetUiLanguage(kEnglishLanguage);
}
