// The tool box opened from the main window on the card it has open: the
// card is let go before the tool box's card work and listed again after it
// (or the window shows no source when the card lost the recorder's layout);
// the format question names the drive; the card checks hold up to fsck.fat
// and mtools. The settings there reach the window: GPS panel, map provider,
// language.
#include <string>

#include "app/FormatDlg.h"
#include "app/GoogleMapDlg.h"
#include "app/map_FakeNetwork.h"
#include "support/FirmwareImage.h"
#include "support/FsckCheck.h"
#include "main_GroupJobsFixture.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/headless/HeadlessBrowser.h"

using namespace maintest;

namespace {

// Opens the tool box from the main window, works its controls like a user and then checks the
// window, the message boxes and the card image. RunToolBox arms a script, sends the command and
// lets the script press a button once the dialog shows. A repeating timer then asks the dialog to
// close until it is gone, which gives a worker time to finish. The timer callback is a plain
// function and cannot capture anything, so the dialog's handle and the speed text pass through
// globals.
HWND g_toolBox = nullptr;
std::string g_speedText;

// Closes the tool box once no worker holds it open, keeping the speed
// figures it showed last.
void CloseToolBoxWhenIdle(HWND, UINT, UINT_PTR id, DWORD) {
    // The timer fires every 50 ms and removes itself on the first tick after the dialog has gone.
    // Until then each tick asks again, since a close that arrives during a worker's run does not
    // end the dialog.
    if (!platform::IsWindow(g_toolBox)) {
        platform::KillTimer(nullptr, id);
        return;
    }
    // Read on each tick because the control disappears with the dialog; the last text seen is what
    // remains for the test.
    g_speedText = GetDlgItemTextString(g_toolBox, CFormatDlg::IDC_TB_SPEED_TEXT);
    platform::PostMessage(g_toolBox, platform::WM_CLOSE, 0, 0);
}

class ToolBoxFromMainTest : public GroupJobsTest {
protected:
    // Runs TOOLBOX with the script acting in it; the tool box is closed
    // afterwards once its worker is done.
    void RunToolBox(std::function<void(HWND)> script) {
        // Figures from an earlier run in the same process must not pass for those of this one.
        g_speedText.clear();
        // Armed before the command, because the dialog appears while the command is being handled.
        // The format button's id is how the tool box is recognised.
        WhenDialogShows(CFormatDlg::IDC_TB_FORMAT, [script](HWND toolBox) {
            g_toolBox = toolBox;
            // The script runs before the timer starts, so its queued click is ahead of the first
            // close request.
            script(toolBox);
            // With no window given, the system makes up the timer's id and hands it to the
            // callback, which needs it to stop the timer.
            platform::SetTimer(nullptr, 0, 50, CloseToolBoxWhenIdle);
        });
        Command(layout_id::kToolbox);
        EXPECT_TRUE(DialogShown());
        Pump();
    }
    // The size is fixed text, so this fits only a card that the program shows as 2.4 GB.
    std::string DriveLine() const { return "E:\\  " + card.string() + "  2.4 GB"; }
    bool BoxShown(const std::string& text) const {
        // Captions are ignored and the text must match in full. A box without a '|' is compared
        // whole, because npos + 1 wraps round to 0.
        for (const std::string& box : Boxes())
            if (box.substr(box.find('|') + 1) == text) return true;
        return false;
    }
    // Chooses a combo box row and presses the button that applies it.
    static void Apply(HWND toolBox, int combo, int row, int button) {
        // CB_SETCURSEL does not notify the dialog, so choosing the row has no effect by itself;
        // the setting is applied by the click that follows.
        platform::SendMessage(platform::GetDlgItem(toolBox, combo), platform::CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        ClickLater(toolBox, button);
    }
    // Three recordings are what the standard card holds. The state, the list and the records are
    // checked separately, since the list could be filled while the window is in the wrong state.
    void ExpectCardListedAgain() {
        EXPECT_EQ(window->UiStateValue(), kUiCardReady);
        EXPECT_EQ(window->List().GetItemCount(), 3);
        EXPECT_EQ(window->Records().ClipCount(), 3);
    }
};

TEST_F(ToolBoxFromMainTest, FormatNamesTheDriveAndLeavesAnEmptyCardWithNoSource) {
    NEED_FIXTURES();
    OpenCard();
    // The job asks before it erases, and without a yes the card would stay as it was.
    boxAnswer = platform::IDYES;
    RunToolBox([](HWND t) { ClickLater(t, CFormatDlg::IDC_TB_FORMAT); });
    // The question is the string, an empty line and the drive line, so the user sees which card is
    // about to be erased.
    EXPECT_TRUE(BoxShown(LoadLangString(308) + "\n\n" + DriveLine()));
    EXPECT_TRUE(BoxShown(LoadLangString(306))) << testing::PrintToString(Boxes());
    // The formatted card holds no recordings: nothing to list.
    EXPECT_EQ(window->UiStateValue(), kUiNoSource);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    // The outside checks run only where the programs are installed; the checks above do not depend
    // on them.
    if (testsupport::HaveProgram("fsck.fat")) {
        // By design: the two labels of the first volume differ; the second
        // volume's marker sector reads as an entry "XH", its label is
        // zero-padded and its free count unknown.
        const auto v1 = testsupport::CheckWithFsck(card, {testsupport::kFsckLabelMismatch});
        EXPECT_TRUE(v1.ok) << v1.output;
        const fs::path volume2 = dir / "volume2.img";
        // The second volume starts at 0x8000000, which is 134217728 bytes or 128 MiB, and runs to
        // the end of the image. It is copied out so that fsck.fat finds its boot sector at the
        // start of a file.
        ASSERT_TRUE(testsupport::CopyRegionSparse(card, 0x8000000, fs::file_size(card) - 0x8000000, volume2));
        const auto v2 = testsupport::CheckWithFsck(
            volume2, {"/XH", testsupport::kFsckInvalidBootLabel, testsupport::kFsckFreeCountUnset});
        EXPECT_TRUE(v2.ok) << v2.output;
    }
    if (testsupport::HaveProgram("mdir")) {
        // mtools takes the byte offset after "@@", here the same 128 MiB in decimal, so it reads
        // the second volume straight from the card image. The "::" names its root directory.
        const testsupport::CommandResult table = testsupport::Run({"mdir", "-i", card.string() + "@@134217728", "::"});
        EXPECT_EQ(table.exitCode, 0) << table.output;
        // mdir prints 8.3 names in columns, with a space where the dot would be.
        EXPECT_NE(table.output.find("PICT0001 AVI"), std::string::npos) << table.output;
    }
}

TEST_F(ToolBoxFromMainTest, RestoreLeavesAPlainFatCardAndNoSource) {
    NEED_FIXTURES();
    OpenCard();
    boxAnswer = platform::IDYES;
    RunToolBox([](HWND t) { ClickLater(t, CFormatDlg::IDC_TB_RESTORE); });
    EXPECT_TRUE(BoxShown(LoadLangString(325) + "\n\n" + DriveLine()));
    EXPECT_TRUE(BoxShown(LoadLangString(323)));
    EXPECT_EQ(window->UiStateValue(), kUiNoSource);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    if (testsupport::HaveProgram("fsck.fat")) {
        // With -n fsck.fat changes nothing on the image, and exit code 0 means it found no errors.
        // No offset is needed here, because the restored file system begins at the start of the
        // card.
        const testsupport::CommandResult fsck = testsupport::Run({"fsck.fat", "-n", card.string()});
        EXPECT_EQ(fsck.exitCode, 0) << fsck.output;
    }
}

TEST_F(ToolBoxFromMainTest, APasswordSetThereOpensTheCardAgainWithTheNewPassword) {
    NEED_FIXTURES();
    OpenCard();
    // The card has no password yet, so the old-password field stays empty.
    RunToolBox([](HWND t) {
        SetDlgItemText(t, CFormatDlg::IDC_TB_NEW_PASSWORD, "2468");
        SetDlgItemText(t, CFormatDlg::IDC_TB_CONFIRM_PASSWORD, "2468");
        ClickLater(t, CFormatDlg::IDC_TB_SET_PASSWORD);
    });
    EXPECT_TRUE(BoxShown(LoadLangString(316)));
    ExpectCardListedAgain();
    XHCtrl* ctrl = window->Controller(0);
    // 0 means the password was accepted and -4 that it was not. Both are asked, so that a card
    // accepting anything would fail. The card listed again above also shows that the window
    // reopened it with 2468 and not with the empty password it started from.
    EXPECT_EQ(PlayerCheckCardPassword(ctrl, "E:\\", "2468"), 0);
    EXPECT_EQ(PlayerCheckCardPassword(ctrl, "E:\\", ""), -4);
    // A wrong old password changes nothing and keeps the card listed.
    RunToolBox([](HWND t) {
        // The card now has 2468, so 1111 is refused although the two new entries agree.
        SetDlgItemText(t, CFormatDlg::IDC_TB_OLD_PASSWORD, "1111");
        SetDlgItemText(t, CFormatDlg::IDC_TB_NEW_PASSWORD, "1357");
        SetDlgItemText(t, CFormatDlg::IDC_TB_CONFIRM_PASSWORD, "1357");
        ClickLater(t, CFormatDlg::IDC_TB_SET_PASSWORD);
    });
    EXPECT_TRUE(BoxShown(LoadLangString(320)));
    ExpectCardListedAgain();
    // The message alone would not prove that nothing was written; the earlier password still has
    // to open the card.
    EXPECT_EQ(PlayerCheckCardPassword(ctrl, "E:\\", "2468"), 0);
}

TEST_F(ToolBoxFromMainTest, TheTimeZoneReachesTheOpenCard) {
    NEED_FIXTURES();
    OpenCard();
    RunToolBox([](HWND t) {
        // Row 21 has to arrive on the card as 9, which is the row less 12. Using the row number
        // itself as the offset would store 21.
        platform::SendMessage(platform::GetDlgItem(t, CFormatDlg::IDC_TB_TIME_ZONE), platform::CB_SETCURSEL, 21, 0);
        ClickLater(t, CFormatDlg::IDC_TB_SET_TIME_ZONE);
    });
    EXPECT_TRUE(BoxShown(LoadLangString(309)));
    // Read from the image while the window still has the card open, so the value was written by
    // the tool box's job and not on closing.
    EXPECT_EQ(StoredTimeZone(card, SharedFixtures().threeGroupsManifest), 9);
    ExpectCardListedAgain();
}

TEST_F(ToolBoxFromMainTest, TheSpeedTestShowsItsFiguresAndTheCardIsListedAgain) {
    NEED_FIXTURES();
    OpenCard();
    RunToolBox([](HWND t) { ClickLater(t, CFormatDlg::IDC_TB_SPEED_TEST); });
    // The dialog is gone by now; this is the text the timer saw last.
    EXPECT_NE(g_speedText.find("KB/s"), std::string::npos) << g_speedText;
    EXPECT_TRUE(Boxes().empty());
    ExpectCardListedAgain();
}

TEST_F(ToolBoxFromMainTest, TheGpsInformationCheckBoxShowsAndHidesThePanel) {
    NEED_FIXTURES();
    OpenCard();
    // Both directions are covered, and the last round shows that the panel comes back after being
    // hidden.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        RunToolBox([on](HWND t) {
            // CheckDlgButton only sets the mark and sends no notification. The click after it is
            // what makes the dialog act on it.
            platform::CheckDlgButton(t, CFormatDlg::IDC_TB_SHOW_GPS_INFO, on ? platform::BST_CHECKED : platform::BST_UNCHECKED);
            ClickLater(t, CFormatDlg::IDC_TB_SHOW_GPS_INFO);
        });
        EXPECT_EQ(window->GpsPanelShown(), on);
        EXPECT_EQ(settings->ShowInfoChecked(), on);
    }
    EXPECT_TRUE(Boxes().empty());
    ExpectCardListedAgain();
}

TEST_F(ToolBoxFromMainTest, TheMapProviderSettingReopensTheOpenMapWithTheOtherPage) {
    NEED_FIXTURES();
    // Both fakes are in place before the map window exists, so its first network check and its
    // browser already go through them.
    maptest::FakeNetwork network;
    platform::headless::BrowserRecorder browsers;
    OpenCard();
    Command(1115);  // the map button
    ASSERT_NE(window->MapWindow(), nullptr);
    EXPECT_EQ(window->MapWindow()->Provider(), 0);
    RunToolBox([](HWND t) { Apply(t, CFormatDlg::IDC_TB_MAP, 1, CFormatDlg::IDC_TB_MAP_APPLY); });
    // The window is asked for its map again each time, since a change of provider replaces it and
    // a pointer kept from before would be stale.
    ASSERT_NE(window->MapWindow(), nullptr);
    EXPECT_EQ(window->MapWindow()->Provider(), 1);
    // The list holds a single page, so this is a new browser that went straight to the new page
    // and not the old one navigating on.
    EXPECT_EQ(browsers.For(window->MapWindow()->m_hWnd)->LoadedPages(), std::vector<std::string>{"china.html"});
    EXPECT_EQ(network.asked.back(), "api.map.baidu.com:443");
    // Back again.
    RunToolBox([](HWND t) { Apply(t, CFormatDlg::IDC_TB_MAP, 0, CFormatDlg::IDC_TB_MAP_APPLY); });
    ASSERT_NE(window->MapWindow(), nullptr);
    EXPECT_EQ(window->MapWindow()->Provider(), 0);
    EXPECT_EQ(browsers.For(window->MapWindow()->m_hWnd)->LoadedPages(), std::vector<std::string>{"google.html"});
    ExpectCardListedAgain();
}

TEST_F(ToolBoxFromMainTest, TheLanguageSettingChangesTheWindowsTexts) {
    NEED_FIXTURES();
    // The list shows string 174 for the locked recording in row 1, which gives the test a
    // translated text inside a list row. The standard card is not used, so the expected count of 3
    // is passed along.
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    const std::string english = LoadLangString(174);
    ASSERT_NE(ListText(1, 0).find(english), std::string::npos) << ListText(1, 0);
    RunToolBox([](HWND t) { Apply(t, CFormatDlg::IDC_TB_LANGUAGE, 6, CFormatDlg::IDC_TB_LANGUAGE_APPLY); });
    EXPECT_EQ(GetUiLanguage(), 1031);
    // The same id is loaded again on purpose: LoadLangString follows the current language, which
    // has just changed to 1031.
    const std::string german = LoadLangString(174);
    // If the two texts were equal, finding one and missing the other in the row could not both
    // hold.
    ASSERT_NE(german, english);
    EXPECT_NE(ListText(1, 0).find(german), std::string::npos) << ListText(1, 0);
    EXPECT_EQ(ListText(1, 0).find(english), std::string::npos) << ListText(1, 0);
    EXPECT_EQ(window->List().GetItemCount(), 3);
}

TEST_F(ToolBoxFromMainTest, AFirmwareUploadLetsTheCardGoAndListsItAgain) {
    NEED_FIXTURES();
    OpenCard();
    const std::vector<uint8_t> firmware = testsupport::FirmwareImage(0xA8200);
    const fs::path file = dir / "fw.bin";
    testsupport::WriteFile(file, firmware);
    // Takes the place of the file dialog; returning true with one path means the user picked that
    // file.
    platform::SetChooserHandler([file](const platform::ChooserRequest&, std::vector<std::string>* paths) {
        paths->push_back(file.string());
        return true;
    });
    boxAnswer = platform::IDYES;
    RunToolBox([](HWND t) { ClickLater(t, CFormatDlg::IDC_TB_UPLOAD_125); });
    EXPECT_TRUE(BoxShown(LoadLangString(311)));
    EXPECT_TRUE(BoxShown(LoadLangString(312))) << testing::PrintToString(Boxes());
    // The success message is not enough: the bytes on the card are compared with the image that
    // was sent.
    EXPECT_TRUE(testsupport::FirmwareSlotHolds(card.string(), firmware));
    ExpectCardListedAgain();
}

}  // namespace
