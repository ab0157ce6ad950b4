#pragma once
// The main window's card jobs on simulator cards: opening a card, checking
// rows, choosing in the backup dialog, answering the folder chooser and
// waiting for the job.
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "card/LangString.h"
#include "main_Fixture.h"
#include "platform/gui/dialogs/Choosers.h"
#include "support/KmlReading.h"

namespace maintest {

namespace fs = std::filesystem;

// A card image in `folder` of the shared recordings (one per group) with
// these extra simulator options.
fs::path MakeSharedSlotsCard(const fs::path& folder, const std::string& name, const std::vector<std::string>& extra);
// A sparse copy of a card image, to compare with later.
fs::path SnapshotImage(const fs::path& image, const fs::path& copy);
// Offsets (from 0) of the bytes in which two images differ.
std::set<uint64_t> ChangedBytes(const fs::path& before, const fs::path& after);
// A byte address the simulator's manifest names: of the second volume
// (record < 0) or of a table record.
uint64_t CardAddress(const fs::path& image, const char* key, int record = -1);
// Deleting locked file `index` wrote its slot's header sector and cleared
// its lock flags, and nothing else.
void ExpectDeleteWroteOnly(const fs::path& before, const fs::path& image, int index);
// The lock-map byte holding the lock flags of listed file `index`.
inline uint64_t LockFlagsByte(const fs::path& image, int index) {
    return CardAddress(image, "table_address") + 0x2000 + 2 * static_cast<uint64_t>(index) + 1;
}

#define NEED_FIXTURES() \
    if (!SharedFixtures().made) GTEST_SKIP() << "ffmpeg is needed to make the cards"

class GroupJobsTest : public MainWindowTest {
protected:
    ~GroupJobsTest() override { platform::SetChooserHandler({}); }

    void OpenCard() { OpenCardImage(CopyCard(dir, SharedFixtures().threeGroups, "card.img"), 3); }
    // A card image of the shared recordings with these extra simulator options.
    fs::path MakeCard(const std::string& name, const std::vector<std::string>& extra) {
        return MakeSharedSlotsCard(dir.path(), name, extra);
    }
    void OpenCardImage(const fs::path& image, int groups);
    // The list row becomes the focus group, as a click on it does.
    void FocusGroup(int row);
    // The backup dialog of the next command checks these rows and presses its button.
    void ChooseInBackupDialog(const std::vector<int>& rows);
    void Check(const std::vector<int>& rows) {
        for (int r : rows) window->List().SetCheck(r, TRUE);
    }
    int CheckedRows() {
        int n = 0;
        for (int r = 0; r < window->List().GetItemCount(); ++r) n += window->List().GetCheck(r) ? 1 : 0;
        return n;
    }
    // Pumps until the job ended, at most 20 s.
    bool WaitForJobEnd() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (window->JobRunning() && std::chrono::steady_clock::now() < end) PumpFor(20);
        return !window->JobRunning();
    }
    // The folder chooser answers with this folder, made first.
    void ChooseFolderAnswer(const fs::path& folder) {
        fs::create_directories(folder);
        platform::SetChooserHandler([folder](const platform::ChooserRequest&, std::vector<std::string>* paths) {
            paths->push_back(folder.string());
            return true;
        });
    }
    bool AskedFor(uint32_t textId) const {
        const std::string text = LoadLangString(textId);
        for (const std::string& box : Boxes())
            if (box.find(text) != std::string::npos) return true;
        return false;
    }
    fs::path card;
};

// The hashes of a file's video frames, without the timing columns.
std::vector<std::string> VideoFrameHashes(const fs::path& file);
// The .avi files of a folder, sorted.
std::vector<fs::path> AviFiles(const fs::path& folder);

// A card of `count` three-second recordings of one drive (group 1, 2, ...);
// the simulator's record of recording i is `folder`/drive<i>.json.
// `extra` options go to the card after the recordings' own.
fs::path MakeDriveCard(const fs::path& folder, int count, const std::vector<std::string>& extra = {});
// The valid positions among the simulator's GPS records (manifest form).
std::vector<kmltest::LonLat> SimulatorPositions(const testsupport::Json& gps);
// Equal point by point within the six decimals the KML prints.
void ExpectSameTrack(const std::vector<kmltest::LonLat>& kml, const std::vector<kmltest::LonLat>& simulator);


}  // namespace maintest
