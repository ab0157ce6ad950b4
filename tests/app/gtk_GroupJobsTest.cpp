// Group jobs on the GTK front end under a private X server: SAVE, KML,
// UNLOCK and DELETE clicked through XTEST on checked groups of a simulator
// card, with the folder chooser answering a test folder and the questions
// answered OK; the backups decode cleanly and hold the card's frames, the
// KML holds the recordings' GPS positions, UNLOCK and DELETE write only the
// lock map and header sectors and the list shows the card's new state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gtk_Fixture.h"
#include "main_Fixture.h"
#include "main_GroupJobsFixture.h"
#include "card/LangString.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/storage/DriveTable.h"

namespace fs = std::filesystem;
using gtktest::Centre;
using gtktest::GtkMainWindowTest;

namespace {

// Drives the window by real clicks while questions and folder choosers are answered by handlers
// installed beforehand. A test sets drives and answers, opens the window, checks rows, clicks,
// waits for the job to end and only then looks at files, card bytes and list.
class GtkGroupJobsTest : public GtkMainWindowTest {
protected:
    void TearDown() override {
        // The window goes first, while its drives and answers are still installed. The message box
        // script holds a pointer to this fixture, so it must be cleared before the fixture dies.
        window.reset();
        platform::UseDrives({});
        platform::SetMessageBoxScript({});
    }
    // Every question is answered OK; the texts asked are kept.
    void AnswerOk() {
        platform::SetMessageBoxScript([this](const platform::MessageBoxRequest& r) {
            asked.push_back(r.text);
            return platform::IDOK;
        });
    }
    // Looks for the language string inside each text, so a question that adds further words around
    // it still counts.
    bool Asked(uint32_t textId) const {
        for (const std::string& text : asked)
            if (text.find(LoadLangString(textId)) != std::string::npos) return true;
        return false;
    }
    // Checks the row and clicks the button; true once the job ended.
    bool RunOnRow(int row, int button) {
        window->List().SetCheck(row, TRUE);
        ClickAt(Centre(Item(button)));
        // A short job can start and end between two polls, so a recorded question also proves that
        // the click arrived. This works only if `asked` is empty on entry; an old text would end
        // the wait at once.
        if (!WaitFor([&] { return window->JobRunning() || !asked.empty(); })) return false;
        const bool ended = JobEnds();
        Pump(300);
        return ended;
    }
    // Grows with every question and is not emptied by RunOnRow, so a test clears it between jobs.
    std::vector<std::string> asked;
    // Replaces the GTK chooser: every folder question answers `folder`.
    void AnswerFolder(const fs::path& folder) {
        // The folder is made up front because listing a missing directory throws. The handler
        // copies the path, as it is called after this function has returned.
        fs::create_directories(folder);
        platform::SetChooserHandler([folder](const platform::ChooserRequest&, std::vector<std::string>* paths) {
            paths->push_back(folder.string());
            return true;
        });
    }
    // Also true when no job has started yet, so by itself it does not show that a click had an
    // effect.
    bool JobEnds() { return WaitFor([&] { return !window->JobRunning(); }, 20000); }
};

TEST_F(GtkGroupJobsTest, SaveAndKmlClickedOnCheckedGroupsWriteFilesThatToolsRead) {
    if (!maintest::SharedFixtures().made) GTEST_SKIP() << "ffmpeg is needed to make the cards";
    const fs::path card = maintest::MakeDriveCard(dir.path(), 3);
    platform::UseDrives({maintest::ImageDrive('E', 0, card)});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_EQ(window->List().GetItemCount(), 3);

    const fs::path backup = dir / "backup";
    AnswerFolder(backup);
    // Row 1 between them stays unchecked, so a job that ignored the checks would write a third
    // file and fail the count.
    window->List().SetCheck(0, TRUE);
    window->List().SetCheck(2, TRUE);
    ClickAt(Centre(Item(layout_id::kSave)));
    // The finished files stand in for the running state when the job is over before the first
    // poll.
    ASSERT_TRUE(WaitFor([&] { return window->JobRunning() || !maintest::AviFiles(backup).empty(); }))
        << "SAVE was clicked";
    ASSERT_TRUE(JobEnds());
    Pump(300);
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    const std::vector<fs::path> avis = maintest::AviFiles(backup);
    ASSERT_EQ(avis.size(), 2u);
    // Paired with the backups by index: avis[0] must come from row 0 and avis[1] from row 2, so
    // this relies on AviFiles listing them in group order.
    const fs::path sources[] = {dir / "drive0", dir / "drive2"};
    for (size_t i = 0; i < avis.size(); ++i) {
        SCOPED_TRACE(avis[i].string());
        // The null output decodes everything and writes no file. ffmpeg can report decode errors
        // and still exit with 0, so the printed text is checked as well as the code.
        const testsupport::CommandResult check =
            testsupport::Run({"ffmpeg", "-v", "error", "-i", avis[i].string(), "-f", "null", "-"});
        EXPECT_EQ(check.exitCode, 0);
        EXPECT_EQ(check.output, "");
        const std::vector<std::string> saved = maintest::VideoFrameHashes(avis[i]);
        // Without this, two empty hash lists would compare equal.
        EXPECT_FALSE(saved.empty());
        EXPECT_EQ(saved, maintest::VideoFrameHashes(sources[i]));
    }

    const fs::path kml = dir / "kml";
    AnswerFolder(kml);
    // Rows 0 and 2 are not unchecked here; the single file expected below relies on SAVE having
    // cleared their checks.
    window->List().SetCheck(1, TRUE);
    ClickAt(Centre(Item(layout_id::kKml)));
    ASSERT_TRUE(JobEnds());
    Pump(300);
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    std::vector<fs::path> tracks;
    for (const auto& entry : fs::directory_iterator(kml))
        if (entry.path().extension() == ".kml") tracks.push_back(entry.path());
    ASSERT_EQ(tracks.size(), 1u);
    if (testsupport::HaveProgram("ogrinfo")) {
        // The group's line, then one time-stamped point per position.
        const std::vector<kmltest::OgrFeature> features = kmltest::OgrFeatures(tracks[0]);
        const std::vector<kmltest::LonLat> positions =
            maintest::SimulatorPositions(testsupport::Json::Load(dir / "drive1.json")["gps"]);
        ASSERT_GT(positions.size(), 1u);
        // With 5 positions this expects 6 features: the line at index 0 and the points at 1 to 5.
        ASSERT_EQ(features.size(), 1 + positions.size());
        maintest::ExpectSameTrack(kmltest::WktPoints(features[0].geometry), positions);
        std::vector<kmltest::LonLat> points;
        for (size_t i = 1; i < features.size(); ++i) {
            // Points are gathered in file order, so the comparison below also catches swapped or
            // missing positions.
            const std::vector<kmltest::LonLat> point = kmltest::WktPoints(features[i].geometry);
            EXPECT_EQ(point.size(), 1u) << features[i].geometry;
            points.insert(points.end(), point.begin(), point.end());
        }
        maintest::ExpectSameTrack(points, positions);
    }
}

TEST_F(GtkGroupJobsTest, UnlockAndDeleteClickedOnCheckedGroupsWriteOnlyTheLockMapAndHeaders) {
    if (!maintest::SharedFixtures().made) GTEST_SKIP() << "ffmpeg is needed to make the cards";
    // Groups 1 and 2 start locked and group 0 does not, which leaves one locked group to unlock
    // and another to delete.
    const fs::path card = maintest::MakeSharedSlotsCard(dir.path(), "locked.img",
                                                        {"--files", "3", "--lock", "1=0x02", "--lock", "2=0x02"});
    platform::UseDrives({maintest::ImageDrive('E', 0, card)});
    AnswerOk();
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_EQ(window->List().GetItemCount(), 3);
    const std::string locked = LoadLangString(174);
    ASSERT_NE(window->List().GetItemText(1, 0).find(locked), std::string::npos);

    // Taken right before the click, so the comparison holds this job's writes alone.
    fs::path before = maintest::SnapshotImage(card, dir / "before.img");
    ASSERT_TRUE(RunOnRow(1, layout_id::kUnlock));
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    EXPECT_TRUE(Asked(352)) << testing::PrintToString(asked);
    // Comparing the whole set fails both on a stray write elsewhere and on a missing one.
    EXPECT_EQ(maintest::ChangedBytes(before, card), (std::set<uint64_t>{maintest::LockFlagsByte(card, 1)}));
    ASSERT_EQ(window->List().GetItemCount(), 3);
    EXPECT_FALSE(ClipIsLocked(window->Records().Clip(1)));
    EXPECT_EQ(window->List().GetItemText(1, 0).find(locked), std::string::npos) << window->List().GetItemText(1, 0);
    // The neighbour must keep its lock, which also makes the deletion below one of a locked group.
    EXPECT_NE(window->List().GetItemText(2, 0).find(locked), std::string::npos);

    // Drops the UNLOCK question, so that RunOnRow waits for the new click and the checks below see
    // only DELETE's texts.
    asked.clear();
    before = maintest::SnapshotImage(card, dir / "before.img");
    ASSERT_TRUE(RunOnRow(2, layout_id::kDelete));
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    // Deleting the locked group must raise both texts.
    EXPECT_TRUE(Asked(351)) << testing::PrintToString(asked);
    EXPECT_TRUE(Asked(354)) << testing::PrintToString(asked);
    maintest::ExpectDeleteWroteOnly(before, card, 2);
    ASSERT_EQ(window->List().GetItemCount(), 2);
    EXPECT_EQ(window->Records().ClipCount(), 2);
    // Row 0 was never locked and row 1 was unlocked above, so neither remaining row may show the
    // lock text.
    for (int row = 0; row < 2; ++row) {
        EXPECT_FALSE(ClipIsLocked(window->Records().Clip(row)));
        EXPECT_EQ(window->List().GetItemText(row, 0).find(locked), std::string::npos);
    }
}

}  // namespace
