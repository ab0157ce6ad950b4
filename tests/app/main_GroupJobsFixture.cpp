/*
 * Makes card images with the recorder simulator, works the main window and its backup dialog on
 * them, and reads back what a job left behind. Each image gets a manifest beside it, named after
 * the image plus .json, and the address lookups depend on that file. To check writes, a test takes
 * a snapshot of the image, runs the job, and compares the two byte by byte. Exported video is
 * compared through frame hashes, and exported tracks through the positions the simulator recorded.
 */
#include "main_GroupJobsFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "app/BackupDlg.h"
#include "platform/gui/controls/ListView.h"

namespace maintest {

// Reuses the slot0 to slot2 recordings that lie next to the shared three-group image, so only the
// card itself is built anew. The extra arguments go last on the command line. At 512 bytes a
// sector the image is about 2.2 GiB.
fs::path MakeSharedSlotsCard(const fs::path& folder, const std::string& name, const std::vector<std::string>& extra) {
    const fs::path image = folder / name;
    const fs::path slots = SharedFixtures().threeGroups.parent_path();
    std::vector<std::string> argv = {testsupport::RecorderSim().string(), "card", image.string(), "--manifest",
                                     image.string() + ".json", "--sectors", "4613734"};
    for (int i = 0; i < 3; ++i) {
        argv.push_back("--slot-file");
        argv.push_back(std::to_string(i) + "=" + (slots / ("slot" + std::to_string(i))).string());
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    const testsupport::CommandResult made = testsupport::Run(argv);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    // Turns blocks of zeros into holes. The image reads the same but takes far less disk space.
    testsupport::Run({"fallocate", "--dig-holes", image.string()});
    return image;
}

fs::path SnapshotImage(const fs::path& image, const fs::path& copy) {
    fs::remove(copy);
    // The copy stays sparse too, and its contents read exactly as the original's, which the byte
    // comparison needs.
    testsupport::Run({"cp", "--sparse=always", image.string(), copy.string()});
    return copy;
}

std::set<uint64_t> ChangedBytes(const fs::path& before, const fs::path& after) {
    std::set<uint64_t> changed;
    // cmp -l prints one line for each differing byte: its position counted from 1, then both
    // values in octal. The values are read as text and ignored, and 1 is taken off the position,
    // so "513 0 101" gives offset 512. Equal files print nothing and give an empty set.
    std::istringstream diff(testsupport::Run({"cmp", "-l", before.string(), after.string()}).output);
    uint64_t position = 0;
    std::string from, to;
    while (diff >> position >> from >> to) changed.insert(position - 1);
    return changed;
}

// A negative record looks the key up in the second volume's entry, any other in that record's
// entry. The image must be the one the manifest was made with, as a snapshot copy has none beside
// it.
uint64_t CardAddress(const fs::path& image, const char* key, int record) {
    const testsupport::Json manifest = testsupport::Json::Load(image.string() + ".json");
    if (record < 0) return static_cast<uint64_t>(manifest["volume2"][key].integer());
    return static_cast<uint64_t>(manifest["records"][static_cast<size_t>(record)][key].integer());
}

// Each changed byte has to lie in the recording's 512-byte header sector or be its lock flags
// byte. Both places must also have changed, so an image nobody wrote to fails as well.
void ExpectDeleteWroteOnly(const fs::path& before, const fs::path& image, int index) {
    constexpr uint64_t kSector = 512;
    const uint64_t header = CardAddress(image, "slot_address", index);
    const std::set<uint64_t> changed = ChangedBytes(before, image);
    bool headerChanged = false;
    for (uint64_t offset : changed) {
        const bool inHeader = offset >= header && offset < header + kSector;
        headerChanged |= inHeader;
        EXPECT_TRUE(inHeader || offset == LockFlagsByte(image, index)) << "changed byte at " << offset;
    }
    EXPECT_TRUE(headerChanged);
    EXPECT_EQ(changed.count(LockFlagsByte(image, index)), 1u);
}

void GroupJobsTest::OpenCardImage(const fs::path& image, int groups) {
    card = image;
    // The drive must be listed before Open, because the window looks for a card while it starts
    // up.
    UseDrives({ImageDrive('E', 0, card)});
    Open();
    ASSERT_EQ(window->List().GetItemCount(), groups);
    ASSERT_EQ(window->UiStateValue(), kUiCardReady);
}

// Selects one row and clears all others, then sends the click notice by hand, as the list would
// after a real click.
void GroupJobsTest::FocusGroup(int row) {
    for (int r = 0; r < window->List().GetItemCount(); ++r)
        window->List().SetItemState(r, r == row ? platform::LVIS_SELECTED : 0, platform::LVIS_SELECTED);
    // No sender: the list's own reflection would take the click.
    platform::NMHDR nm{};
    nm.idFrom = static_cast<UINT_PTR>(layout_id::kList);
    nm.code = platform::NM_CLICK;
    platform::SendMessage(window->m_hWnd, platform::WM_NOTIFY, static_cast<WPARAM>(layout_id::kList),
                          reinterpret_cast<LPARAM>(&nm));
    Pump();
}

void GroupJobsTest::ChooseInBackupDialog(const std::vector<int>& rows) {
    // The rows are captured by value because the callback runs after this function has returned.
    // State image 2 is the ticked check box of a list view.
    WhenDialogShows(CBackUpDlg::IDC_BACKUP_LIST, [rows](HWND dialog) {
        HWND list = platform::GetDlgItem(dialog, CBackUpDlg::IDC_BACKUP_LIST);
        for (int row : rows) {
            platform::LVITEM item{};
            item.stateMask = platform::LVIS_STATEIMAGEMASK;
            item.state = platform::INDEXTOSTATEIMAGEMASK(2);
            platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                                  reinterpret_cast<LPARAM>(&item));
        }
        ClickLater(dialog, CBackUpDlg::IDC_BACKUP_SAVEFILE);
    });
}

// The output also holds the decoder's complaints about the recorder's
// empty chunks: only frame lines count.
std::vector<std::string> VideoFrameHashes(const fs::path& file) {
    std::vector<std::string> hashes;
    std::istringstream lines(
        testsupport::Run({"ffmpeg", "-v", "error", "-i", file.string(), "-map", "0:v", "-f", "framemd5", "-"}).output);
    // A frame line starts with its stream index, 0, and ends with the hash, so the test is for a
    // line beginning with "0," and the text after the last comma is kept.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("0,", 0) == 0) hashes.push_back(line.substr(line.rfind(',') + 1));
    return hashes;
}

std::vector<fs::path> AviFiles(const fs::path& folder) {
    std::vector<fs::path> avis;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        // Lower-casing lets .AVI count too. The cast to unsigned char is needed, as tolower is
        // undefined for negative values.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".avi") avis.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting is what makes the result repeatable.
    std::sort(avis.begin(), avis.end());
    return avis;
}

// The recordings are 3 seconds long and start 3 seconds apart, with the drive offset moved along
// equally, so together they form one continuous drive, each in a group of its own. The start time
// has room for one digit of seconds, so count may be at most 4: the fourth starts at 08:00:09.
fs::path MakeDriveCard(const fs::path& folder, int count, const std::vector<std::string>& extra) {
    const fs::path image = folder / "drive.img";
    std::vector<std::string> card = {testsupport::RecorderSim().string(), "card", image.string(), "--manifest",
                                     image.string() + ".json", "--sectors", "4613734", "--files",
                                     std::to_string(count)};
    for (int i = 0; i < count; ++i) {
        const fs::path slot = folder / ("drive" + std::to_string(i));
        const testsupport::CommandResult made = testsupport::Run(
            {testsupport::RecorderSim().string(), "recording", slot.string(), "--manifest", slot.string() + ".json",
             "--start", "2024-05-17 08:00:0" + std::to_string(3 * i), "--seconds", "3", "--size", "320x240",
             "--group", std::to_string(i + 1), "--drive", "24.95,121.51,40", "--drive-offset", std::to_string(3 * i)});
        EXPECT_EQ(made.exitCode, 0) << made.output;
        card.push_back("--slot-file");
        card.push_back(std::to_string(i) + "=" + slot.string());
    }
    card.insert(card.end(), extra.begin(), extra.end());
    const testsupport::CommandResult made = testsupport::Run(card);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    testsupport::Run({"fallocate", "--dig-holes", image.string()});
    return image;
}

namespace {

// ddmm.ffff with `digits` fraction digits, as degrees.
double NmeaDegrees(const testsupport::Json& field) {
    const double ddmm = static_cast<double>(field[0].integer());
    // The digit count keeps leading zeros of the fraction: 05 is stored as 5 with 2 digits. For
    // 12130, 5, 1, E the minutes are 30 + 5 / 10 = 30.5 and the result is 121 + 30.5 / 60 =
    // 121.508333.
    const double minutes = std::fmod(ddmm, 100.0) +
                           static_cast<double>(field[1].integer()) / std::pow(10.0, static_cast<double>(field[2].integer()));
    const double degrees = std::floor(ddmm / 100.0) + minutes / 60.0;
    const std::string& hemisphere = field[3].string();
    return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

}  // namespace

std::vector<kmltest::LonLat> SimulatorPositions(const testsupport::Json& gps) {
    std::vector<kmltest::LonLat> points;
    // Only records with status A, a valid fix, become points; the others are left out.
    for (const testsupport::Json& record : gps.array())
        if (record["status"].string() == "A") points.push_back({NmeaDegrees(record["lon"]), NmeaDegrees(record["lat"])});
    return points;
}

void ExpectSameTrack(const std::vector<kmltest::LonLat>& kml, const std::vector<kmltest::LonLat>& simulator) {
    // Has to be fatal, since the loop indexes both lists by the first one's size.
    ASSERT_EQ(kml.size(), simulator.size());
    for (size_t i = 0; i < kml.size(); ++i) {
        // 6e-7 degrees leaves room for values rounded to six decimals, which are off by up to
        // 5e-7.
        EXPECT_NEAR(kml[i].longitude, simulator[i].longitude, 6e-7) << "point " << i;
        EXPECT_NEAR(kml[i].latitude, simulator[i].latitude, 6e-7) << "point " << i;
    }
}

}  // namespace maintest
