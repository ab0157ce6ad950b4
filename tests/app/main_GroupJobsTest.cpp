// Card jobs on checked groups from the main window on a simulator card:
// DELETE and UNLOCK ask before they change the card, a delete changes only
// the deleted recordings' header sectors and relists the card, a failed
// job shows its message, STOP ends a job, and the window returns to the
// card-ready state.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

#include "card/LangString.h"
#include "main_Fixture.h"
#include "media/engine/EngineMessages.h"
#include "platform/gui/dialogs/Choosers.h"

using namespace maintest;
namespace fs = std::filesystem;

namespace {

// Each test copies the shared three-recording image into its own directory, so jobs write to the
// copy while the shared image stays as the baseline for byte comparison. The usual path is to open
// the card, check rows, send a command and then pump messages, because the window learns how its
// worker fared through them. Two tests send WM_JOB_ERROR themselves instead of waiting for the
// worker. Message boxes are recorded rather than shown, and the folder chooser is replaced by a
// handler that has to be set before SAVE is sent.
#define NEED_FIXTURES() \
    if (!SharedFixtures().made) GTEST_SKIP() << "ffmpeg is needed to make the cards"

class GroupJobsTest : public MainWindowTest {
protected:
    // The handler is set through a free function and would outlive the fixture, so it is cleared
    // here; otherwise one test's folder answer would still serve the next test.
    ~GroupJobsTest() override { platform::SetChooserHandler({}); }

    // The ASSERT_ macros return from the function they stand in, which therefore has to return
    // void.
    void OpenCard() {
        card = CopyCard(dir, SharedFixtures().threeGroups, "card.img");
        UseDrives({ImageDrive('E', 0, card)});
        Open();
        ASSERT_EQ(window->List().GetItemCount(), 3);
        ASSERT_EQ(window->UiStateValue(), kUiCardReady);
    }
    void Check(const std::vector<int>& rows) {
        for (int r : rows) window->List().SetCheck(r, TRUE);
    }
    // A started or refused job unchecks the rows, so tests read 0 here right after a command.
    int CheckedRows() {
        int n = 0;
        for (int r = 0; r < window->List().GetItemCount(); ++r) n += window->List().GetCheck(r) ? 1 : 0;
        return n;
    }
    // Pumps until the job ended, at most 20 s.
    bool WaitForJobEnd() {
        // Pumping instead of sleeping lets the window handle the worker's messages while the test
        // waits. On a timeout the result is false, so the caller's ASSERT fails instead of the
        // test hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (window->JobRunning() && std::chrono::steady_clock::now() < end) PumpFor(20);
        return !window->JobRunning();
    }
    // The folder chooser answers with this folder, made first.
    void ChooseFolderAnswer(const fs::path& folder) {
        fs::create_directories(folder);
        // The folder is captured by value because the handler is called long after this function
        // has returned. Returning true means a choice was made; false is what a cancelled chooser
        // returns.
        platform::SetChooserHandler([folder](const platform::ChooserRequest&, std::vector<std::string>* paths) {
            paths->push_back(folder.string());
            return true;
        });
    }
    // Searches every box recorded so far in the test, not just the last one. It looks for a
    // substring because an entry also holds the box's title before the text.
    bool AskedFor(uint32_t textId) const {
        const std::string text = LoadLangString(textId);
        for (const std::string& box : Boxes())
            if (box.find(text) != std::string::npos) return true;
        return false;
    }
    fs::path card;
};

TEST_F(GroupJobsTest, CancelledDeleteAndUnlockChangeNothingAndUncheckTheRows) {
    // GTEST_SKIP returns from the enclosing function, so the macro has to stand in the test body
    // itself, ahead of OpenCard, which needs the shared image.
    NEED_FIXTURES();
    OpenCard();
    const std::vector<uint8_t> before = CardMetadata(card, SharedFixtures().threeGroupsManifest);
    boxAnswer = IDCANCEL;
    // The rows are checked anew in each pass because the refused command before it unchecked them.
    for (int id : {layout_id::kDelete, layout_id::kUnlock}) {
        Check({0, 2});
        Command(id);
        EXPECT_FALSE(window->JobRunning());
        EXPECT_EQ(CheckedRows(), 0);
        EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    }
    // Both questions are looked up after the loop, when each command has asked once; text 354 must
    // not have appeared at all.
    EXPECT_TRUE(AskedFor(351));
    EXPECT_TRUE(AskedFor(352));
    EXPECT_FALSE(AskedFor(354));
    // Gives a job that was started by mistake time to write or post before the card is compared.
    PumpFor(200);
    EXPECT_EQ(window->List().GetItemCount(), 3);
    EXPECT_EQ(CardMetadata(card, SharedFixtures().threeGroupsManifest), before);
}

TEST_F(GroupJobsTest, DeleteOfCheckedGroupsChangesTheCardAndRelistsIt) {
    NEED_FIXTURES();
    OpenCard();
    Check({0, 2});
    Command(layout_id::kDelete);
    ASSERT_TRUE(WaitForJobEnd());
    // Messages posted around the job's end may still be queued, and the relisting has to be
    // finished before the rows are counted.
    Pump();
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    EXPECT_EQ(window->List().GetItemCount(), 1);
    EXPECT_EQ(window->Records().ClipCount(), 1);
    // The remaining recording is at place 0 of the list but keeps its index on the card, 1, since
    // deleting its neighbours does not renumber it.
    EXPECT_EQ(window->Records().Clip(0).fileIndex, 1);
    // Only the header sectors of the two deleted recordings changed.
    const testsupport::Json& records = SharedFixtures().threeGroupsManifest["records"];
    std::vector<uint64_t> headers;
    for (size_t i : {size_t{0}, size_t{2}}) headers.push_back(static_cast<uint64_t>(records[i]["slot_address"].integer()));
    // One counter per deleted recording, so that a delete that reached only one of the two headers
    // is noticed.
    std::vector<int> changed(headers.size(), 0);
    // cmp -l prints a line for each differing byte: its decimal position and the two values in
    // octal. The values are read as strings since only the position matters.
    std::istringstream diff(testsupport::Run({"cmp", "-l", SharedFixtures().threeGroups.string(), card.string()}).output);
    uint64_t position = 0;
    std::string from, to;
    while (diff >> position >> from >> to) {
        // cmp counts bytes from 1, the manifest from 0: a header at 4096 whose first byte changed
        // is printed as 4097 and becomes 4096 again here.
        const uint64_t offset = position - 1;
        bool inHeader = false;
        // The increment counts the hit and, being above zero afterwards, also sets the flag.
        for (size_t h = 0; h < headers.size(); ++h)
            if (offset >= headers[h] && offset < headers[h] + 512) inHeader = ++changed[h] > 0;
        EXPECT_TRUE(inHeader) << "changed byte at " << offset;
    }
    // Without these two checks a delete that wrote nothing would pass, as the loop above would
    // have no lines to judge.
    EXPECT_GT(changed[0], 0);
    EXPECT_GT(changed[1], 0);
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    EXPECT_TRUE(Enabled(layout_id::kSave));
}

TEST_F(GroupJobsTest, AFailedJobShowsItsMessageAndGivesTheControlsBack) {
    NEED_FIXTURES();
    OpenCard();
    ChooseFolderAnswer(dir / "backup");
    Check({0, 1});
    // The click and the worker's failure before any other message is handled.
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, static_cast<platform::WPARAM>(layout_id::kSave), 0);
    ASSERT_TRUE(window->JobRunning());
    EXPECT_EQ(window->UiStateValue(), kUiJobRunning);
    EXPECT_EQ(CheckedRows(), 0);
    // Plays the worker's part: the error code travels in lParam, and -9 has to lead to text 328.
    platform::SendMessage(window->m_hWnd, WM_JOB_ERROR, 0, -9);
    EXPECT_TRUE(AskedFor(328));
    EXPECT_FALSE(window->JobRunning());
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    EXPECT_EQ(window->ProgressValue(), 0);
    EXPECT_TRUE(Enabled(layout_id::kOpen));
    EXPECT_TRUE(Enabled(layout_id::kList));
    // The real worker was started too, so anything it posted before it ended is handled now and
    // must not disturb the ready state or the list.
    PumpFor(300);
    EXPECT_EQ(window->List().GetItemCount(), 3);
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
}

TEST_F(GroupJobsTest, AFailedDeleteHasTheCardListedAgain) {
    NEED_FIXTURES();
    OpenCard();
    Check({0});
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, static_cast<platform::WPARAM>(layout_id::kDelete), 0);
    ASSERT_TRUE(window->JobRunning());
    platform::SendMessage(window->m_hWnd, WM_JOB_ERROR, 0, -9);
    EXPECT_FALSE(window->JobRunning());
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    // The worker is joined by now: the list shows what the card holds,
    // whether or not the first recording's header was cleared in time.
    const uint64_t header =
        static_cast<uint64_t>(SharedFixtures().threeGroupsManifest["records"][0]["slot_address"].integer());
    // -i skips to the header in both files and -n 512 limits the comparison to that sector. Empty
    // output means the sectors are equal, so the delete had not yet reached the header.
    const std::string diff =
        testsupport::Run({"cmp", "-l", "-i", std::to_string(header) + ":" + std::to_string(header), "-n", "512",
                          SharedFixtures().threeGroups.string(), card.string()})
            .output;
    // The worker races with the error sent above, so both outcomes are valid: an untouched header
    // leaves 3 rows, a cleared one 2.
    EXPECT_EQ(window->List().GetItemCount(), diff.empty() ? 3 : 2);
}

TEST_F(GroupJobsTest, SaveWithoutAChosenFolderStartsNothing) {
    NEED_FIXTURES();
    OpenCard();
    platform::SetChooserHandler([](const platform::ChooserRequest&, std::vector<std::string>*) { return false; });
    Check({0});
    Command(layout_id::kSave);
    EXPECT_FALSE(window->JobRunning());
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
}

TEST_F(GroupJobsTest, StopDuringAJobReturnsToTheCardReadyState) {
    NEED_FIXTURES();
    OpenCard();
    ChooseFolderAnswer(dir / "backup");
    Check({0, 1, 2});
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, static_cast<platform::WPARAM>(layout_id::kSave), 0);
    ASSERT_TRUE(window->JobRunning());
    EXPECT_EQ(window->UiStateValue(), kUiJobRunning);
    EXPECT_TRUE(Enabled(layout_id::kStop));
    // The job has to be over when Command returns; nothing here waits for it.
    Command(layout_id::kStop);
    EXPECT_FALSE(window->JobRunning());
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    EXPECT_EQ(window->ProgressValue(), 0);
    EXPECT_EQ(window->List().GetItemCount(), 3);
    // Whatever the stopped worker still posts changes nothing.
    PumpFor(300);
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    // A stop asked for by the user is not reported as a failure.
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// The hashes of the video frames, without the timing columns (the output
// also holds the decoder's complaints about the recorder's empty chunks).
std::vector<std::string> VideoFrameHashes(const fs::path& file) {
    std::vector<std::string> hashes;
    std::istringstream lines(
        testsupport::Run({"ffmpeg", "-v", "error", "-i", file.string(), "-map", "0:v", "-f", "framemd5", "-"}).output);
    // A framemd5 line starts with the stream index and ends with the hash, as in "0, 0, 0, 1,
    // 152064, <hash>". Testing for "0," at the start drops the "#" header lines and the decoder's
    // messages. The space before the hash is kept, which does no harm as both sides of a
    // comparison have it.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("0,", 0) == 0) hashes.push_back(line.substr(line.rfind(',') + 1));
    return hashes;
}

TEST_F(GroupJobsTest, SaveBacksTheCheckedGroupsUpToFilesThatPlayAndHoldTheCardsFrames) {
    NEED_FIXTURES();
    if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is needed to judge the backup";
    OpenCard();
    const fs::path backup = dir / "backup";
    ChooseFolderAnswer(backup);
    Check({0, 2});
    Command(layout_id::kSave);
    ASSERT_TRUE(WaitForJobEnd());
    Pump();
    EXPECT_EQ(window->UiStateValue(), kUiCardReady);
    std::vector<fs::path> avis;
    for (const auto& entry : fs::directory_iterator(backup)) {
        std::string ext = entry.path().extension().string();
        // tolower is defined only for values of unsigned char, hence the cast before the call.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".avi") avis.push_back(entry.path());
    }
    // directory_iterator gives no fixed order. Sorting pairs the first file with slot0 and the
    // second with slot2, which relies on the backup's names sorting in card order.
    std::sort(avis.begin(), avis.end());
    ASSERT_EQ(avis.size(), 2u);
    const fs::path fixtures = SharedFixtures().threeGroups.parent_path();
    const fs::path sources[] = {fixtures / "slot0", fixtures / "slot2"};
    for (size_t i = 0; i < avis.size(); ++i) {
        SCOPED_TRACE(avis[i].string());
        EXPECT_GT(fs::file_size(avis[i]), 0u);
        // Decodes the whole file and discards the result; at this log level only errors are
        // printed, so empty output means none were met.
        const testsupport::CommandResult check =
            testsupport::Run({"ffmpeg", "-v", "error", "-i", avis[i].string(), "-f", "null", "-"});
        EXPECT_EQ(check.exitCode, 0);
        EXPECT_EQ(check.output, "");
        const std::vector<std::string> saved = VideoFrameHashes(avis[i]);
        // Two empty lists would compare equal, so a backup without a readable frame has to fail
        // here.
        EXPECT_FALSE(saved.empty());
        EXPECT_EQ(saved, VideoFrameHashes(sources[i]));
    }
}

}  // namespace
