// Card jobs from the main window on simulator cards with locked recordings:
// with no group checked the backup dialog offers single recordings and the
// chosen ones are backed up or unlocked; the card changes exactly in the
// sectors the job writes; DELETE of a locked group asks the lock question
// too; KML on a file source leaves the card-only buttons off; the GPS log
// export writes the log's tracks.
#include <fstream>
#include <set>
#include <sstream>

#include "app/BackupDlg.h"
#include "card/CardLayout.h"
#include "main_GroupJobsFixture.h"
#include "media/avi/SideDataRecords.h"
#include "platform/gui/dialogs/Dialog.h"
#include "support/FakeSideData.h"

using namespace maintest;

namespace {

class BackupDialogJobsTest : public GroupJobsTest {
protected:
    // The card as the window left it after opening it (it writes the time zone).
    fs::path Snapshot() { return SnapshotImage(card, dir / "before.img"); }
    // Offset in the image of the byte with this recording's lock flags, in the form that can be
    // compared with the offsets from ChangedBytes.
    uint64_t LockByte(int index) { return LockFlagsByte(card, index); }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// end the test body itself.
#define NEED_FFMPEG() \
    if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg judges the backup"

TEST_F(BackupDialogJobsTest, SaveWithNoCheckedGroupBacksUpTheRecordingChosenInTheDialog) {
    NEED_FIXTURES();
    NEED_FFMPEG();
    OpenCard();
    // Focus without a check mark is what sends the command through the dialog; with a checked
    // group the job would start from the list.
    FocusGroup(2);
    const fs::path backup = dir / "backup";
    ChooseFolderAnswer(backup);
    // The choice is set up before the command, since the dialog opens and closes while Command is
    // still running.
    ChooseInBackupDialog({0});
    Command(layout_id::kSave);
    EXPECT_TRUE(DialogShown());
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    const std::vector<fs::path> avis = AviFiles(backup);
    ASSERT_EQ(avis.size(), 1u);
    // rfind with position 0 is a starts-with test. The third recording starts at 10:00:00, so the
    // name also proves that the focused group was the one offered.
    EXPECT_EQ(avis[0].filename().string().rfind("F2024-05-17-10-00-00", 0), 0u) << avis[0];
    const testsupport::CommandResult check =
        testsupport::Run({"ffmpeg", "-v", "error", "-i", avis[0].string(), "-f", "null", "-"});
    EXPECT_EQ(check.exitCode, 0);
    // At "-v error" ffmpeg prints nothing but errors, so empty output together with exit code 0
    // means the whole file decoded.
    EXPECT_EQ(check.output, "");
    const std::vector<std::string> saved = VideoFrameHashes(avis[0]);
    // Two empty lists would compare equal below, so a backup without readable frames has to fail
    // here.
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved, VideoFrameHashes(SharedFixtures().threeGroups.parent_path() / "slot2"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BackupDialogJobsTest, UnlockInTheDialogClearsOnlyThatRecordingsLockByte) {
    NEED_FIXTURES();
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    ASSERT_TRUE(ClipIsLocked(window->Records().Clip(1)));
    const fs::path before = Snapshot();
    FocusGroup(1);
    ChooseInBackupDialog({0});
    Command(layout_id::kUnlock);
    EXPECT_TRUE(DialogShown());
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    // The expected set has a single offset, so one more changed byte anywhere on the card fails
    // the test, as does a lock byte left alone.
    EXPECT_EQ(ChangedBytes(before, card), (std::set<uint64_t>{LockByte(1)}));
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    ASSERT_EQ(window->List().GetItemCount(), 3);
    EXPECT_FALSE(ClipIsLocked(window->Records().Clip(1)));
    // The row must be refreshed too: string 174 has to be gone from its first column once the flag
    // is cleared.
    EXPECT_EQ(ListText(1, 0).find(LoadLangString(174)), std::string::npos) << ListText(1, 0);
}

TEST_F(BackupDialogJobsTest, DeleteOfACheckedLockedGroupAsksBothQuestionsAndWritesOnlyItsLockAndHeader) {
    NEED_FIXTURES();
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    const fs::path before = Snapshot();
    Check({1});
    Command(layout_id::kDelete);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_TRUE(AskedFor(351));
    EXPECT_TRUE(AskedFor(354));
    ExpectDeleteWroteOnly(before, card, 1);
    EXPECT_EQ(window->List().GetItemCount(), 2);
    EXPECT_EQ(window->Records().ClipCount(), 2);
    // Record 1 was the locked one, so after its deletion both remaining clips must be unlocked; a
    // locked one here would mean the wrong group went.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(ClipIsLocked(window->Records().Clip(i)));
}

TEST_F(BackupDialogJobsTest, DeleteWithNoCheckedGroupAsksTheLockQuestionBeforeTheDialog) {
    NEED_FIXTURES();
    OpenCardImage(MakeCard("locked.img", {"--files", "3", "--lock", "1=0x02"}), 3);
    const fs::path before = Snapshot();
    FocusGroup(1);
    // Cancel answers the first question. The dialog choice below is still armed, so DialogShown
    // would report a dialog that opened in spite of the cancel.
    boxAnswer = IDCANCEL;
    ChooseInBackupDialog({0});
    Command(layout_id::kDelete);
    EXPECT_TRUE(AskedFor(354));
    EXPECT_FALSE(AskedFor(351));
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(window->JobRunning());
    // Gives a job started by mistake time to write before the card is compared with the snapshot.
    PumpFor(100);
    EXPECT_TRUE(ChangedBytes(before, card).empty());
    EXPECT_EQ(window->List().GetItemCount(), 3);
}

TEST_F(BackupDialogJobsTest, KmlOfACheckedGroupOnAFileSourceLeavesTheCardOnlyButtonsOff) {
    NEED_FIXTURES();
    // With an empty drive table the window finds no card, so the dropped file is its source.
    UseDrives({});
    Open();
    window->OpenDroppedPaths({SharedFixtures().aviFile.string()});
    Pump();
    ASSERT_EQ(window->List().GetItemCount(), 1);
    const fs::path out = dir / "kml";
    ChooseFolderAnswer(out);
    Check({0});
    Command(layout_id::kKml);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    // Tested after the job, because its end is where buttons are switched on again; OPEN coming
    // back shows that this step has run.
    for (int id : {layout_id::kSave, layout_id::kDelete, layout_id::kUnlock, layout_id::kRepair})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    std::vector<fs::path> kmls;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".kml") kmls.push_back(entry.path());
    ASSERT_EQ(kmls.size(), 1u);
    // The count of KML files is checked on each machine, the parse just where ogrinfo is
    // installed.
    if (testsupport::HaveProgram("ogrinfo")) {
        EXPECT_EQ(testsupport::Run({"ogrinfo", "-ro", "-q", kmls[0].string()}).exitCode, 0);
    }
}

// The simulator's GPS records of a recording as GPS log records of one track.
std::vector<CardGpsRecord> LogRecords(const testsupport::Json& gps, uint16_t track) {
    std::vector<CardGpsRecord> records;
    for (const testsupport::Json& g : gps.array()) {
        const testsupport::Json &lat = g["lat"], &lon = g["lon"];
        // Each coordinate is an array of three numbers and a letter, the third number narrowed to
        // a byte.
        CardGpsRecord r = testsupport::GpsRecord(
            track, g["status"].string()[0], static_cast<uint16_t>(lat[0].integer()),
            static_cast<uint16_t>(lat[1].integer()), static_cast<uint8_t>(lat[2].integer()), lat[3].string()[0],
            static_cast<uint16_t>(lon[0].integer()), static_cast<uint16_t>(lon[1].integer()),
            static_cast<uint8_t>(lon[2].integer()), lon[3].string()[0]);
        for (size_t i = 0; i < 6; ++i) r.time[i] = static_cast<uint8_t>(g["time"][i].integer());
        records.push_back(r);
    }
    return records;
}

TEST_F(BackupDialogJobsTest, GpsLogExportWritesTheLogsTracksAsTheRecorderLoggedThem) {
    NEED_FIXTURES();
    if (!testsupport::HaveProgram("ogrinfo")) GTEST_SKIP() << "ogrinfo judges the KML";
    // Two drive recordings and the log file as record 2; the log holds
    // the recordings' GPS records, one track each.
    const fs::path image = MakeDriveCard(dir.path(), 2, {"--files", "3", "--gpsl", "2=0:192"});
    // The same manifests fill the log and later give the expected positions, so the test compares
    // the export with what the simulator recorded.
    auto gps = [&](int i) { return testsupport::Json::Load(dir / ("drive" + std::to_string(i) + ".json"))["gps"]; };
    std::vector<CardGpsRecord> log;
    for (int i = 0; i < 2; ++i) {
        // Tracks count from 1: recording 0 becomes track 1 and recording 1 becomes track 2.
        const std::vector<CardGpsRecord> track = LogRecords(gps(i), static_cast<uint16_t>(i + 1));
        log.insert(log.end(), track.begin(), track.end());
    }
    // The size is fixed in two more places, the "2=0:192" card option and the write below. A
    // shorter log would make that write read past the vector.
    ASSERT_EQ(log.size() * sizeof(CardGpsRecord), 192u);
    {
        // The block closes the stream, which flushes the records into the image before the window
        // opens it.
        std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
        // The ring begins kGpsLogRingStart bytes into the slot of record 2, so both are added to
        // get the place in the image.
        file.seekp(static_cast<std::streamoff>(CardAddress(image, "slot_address", 2) + kGpsLogRingStart));
        file.write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(192));
        ASSERT_TRUE(file.good());
    }
    OpenCardImage(image, 2);
    const fs::path out = dir / "gpslog";
    ChooseFolderAnswer(out);
    // CheckDlgButton changes the marks without notifying the dialog, hence the extra click on the
    // GPS log button. The close is posted after both clicks have been requested.
    WhenDialogShows(CBackUpDlg::IDC_BACKUP_LIST, [](HWND dialog) {
        platform::CheckDlgButton(dialog, CBackUpDlg::IDC_BACKUP_VIDEOLIST, platform::BST_UNCHECKED);
        platform::CheckDlgButton(dialog, CBackUpDlg::IDC_BACKUP_GPSLOG, platform::BST_CHECKED);
        ClickLater(dialog, CBackUpDlg::IDC_BACKUP_GPSLOG);
        ClickLater(dialog, CBackUpDlg::IDC_BACKUP_SAVEFILE);
        platform::PostMessage(dialog, platform::WM_CLOSE, 0, 0);
    });
    Command(layout_id::kSave);
    EXPECT_TRUE(DialogShown());
    const fs::path kml = out / "Gps_Log.kml";
    // Waits for the closing tag and not just for the file, which exists as soon as writing starts.
    // A missing file reads as empty text and keeps the wait going.
    ASSERT_TRUE(WaitFor([&] {
        const std::string text = fs::exists(kml) ? kmltest::Text(kml) : "";
        return text.find("</kml>") != std::string::npos;
    })) << "no finished " << kml;
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    const std::vector<kmltest::OgrFeature> tracks = kmltest::OgrFeatures(kml);
    ASSERT_EQ(tracks.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Tracks are matched by index, so their order in the KML has to follow the log as well as
        // their points.
        ExpectSameTrack(kmltest::WktPoints(tracks[static_cast<size_t>(i)].geometry), SimulatorPositions(gps(i)));
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
