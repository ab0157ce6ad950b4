/*
 * Builds the simulator cards and recordings that the window tests share, and runs the main window
 * headless for them. SharedFixtures makes the set on first use or takes the one in the build
 * folder; tests copy a card from it and read raw bytes back to see what the window wrote.
 * MainWindowTest sets up resources, language, settings and message box answers before Open creates
 * the window. Its members then send commands and pump messages, on which the window's reactions
 * depend.
 */
#include "main_Fixture.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "card/LangString.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "resources/images/ImageResources.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/storage/DriveTable.h"

namespace fs = std::filesystem;
using testsupport::Json;
using testsupport::TempDir;

namespace maintest {

namespace {

// At 512 bytes a sector this gives 2362231808 bytes.
constexpr const char* kCardSectors = "4613734";   // 2.2 GiB: above the 2 GiB the card code refuses
constexpr const char* kPasswordDigest = "81aaec388138a8a2b5d0e79943c660c6";   // MD5 of "1234"

// Every test program of the window shares one set under the build folder:
// made once in a private folder and moved into place whole.
Fixtures Describe(const fs::path& folder) {
    Fixtures f;
    f.threeGroups = folder / "three.img";
    f.threeGroupsManifest = Json::Load(folder / "three.img.json");
    f.noRecordings = folder / "empty.img";
    f.locked = folder / "locked.img";
    f.aviFile = folder / "clip.avi";
    f.folder = folder / "clips";
    // Marks a usable set; when making one fails, MakeFixtures returns a plain Fixtures{} instead.
    f.made = true;
    return f;
}

// Runs the simulator for one output, with its manifest beside it as the output name plus ".json".
// A failed run throws, which lets Make give up the whole set at the first error.
void Sim(const char* kind, const fs::path& out, std::vector<std::string> args) {
    std::vector<std::string> argv = {testsupport::RecorderSim().string(), kind, out.string(), "--manifest",
                                     out.string() + ".json"};
    argv.insert(argv.end(), args.begin(), args.end());
    const testsupport::CommandResult r = testsupport::Run(argv);
    if (r.exitCode != 0) throw std::runtime_error(r.output);
}

bool Make(const fs::path& folder) {
    try {
        const char* starts[] = {"2024-05-17 08:00:00", "2024-05-17 09:00:00", "2024-05-17 10:00:00"};
        std::vector<std::string> card = {"--sectors", kCardSectors, "--files", "3"};
        // The recordings come before the card, which takes them in by path. For i = 1 the file
        // slot1 starts at 09:00, belongs to group 2 and is passed as "1=" and its path.
        for (int i = 0; i < 3; ++i) {
            const std::string name = "slot" + std::to_string(i);
            Sim("recording", folder / name,
                                          {"--start", starts[i], "--seconds", "2", "--size", "320x240", "--group",
                                           std::to_string(i + 1)});
            card.push_back("--slot-file");
            card.push_back(std::to_string(i) + "=" + (folder / name).string());
        }
        Sim("card", folder / "three.img", card);
        Sim("card", folder / "empty.img", {"--sectors", kCardSectors, "--files", "0"});
        Sim("card", folder / "locked.img", {"--sectors", kCardSectors, "--password-md5", kPasswordDigest});
        Sim("recording", folder / "clip.avi",
                                      {"--form", "pc", "--start", "2024-05-18 12:00:00", "--seconds", "2", "--size",
                                       "320x240"});
        for (int i = 0; i < 2; ++i)
            Sim("recording", folder / ("clips/c" + std::to_string(i) + ".avi"),
                                          {"--form", "pc", "--start", i ? "2024-05-18 13:00:00" : "2024-05-18 12:00:00",
                                           "--seconds", "2", "--size", "320x240"});
        // The simulator writes the zeros too; holes make the copies cheap.
        for (const char* image : {"three.img", "empty.img", "locked.img"})
            testsupport::Run({"fallocate", "--dig-holes", (folder / image).string()});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Fixtures MakeFixtures() {
    const fs::path shared = testsupport::BinaryRoot() / "tests/app/main-window-fixtures";
    std::error_code ec;
    // The manifest can stand for the whole set because the folder appears under this name by a
    // rename. Looking here first also lets an existing set serve without ffmpeg.
    if (fs::exists(shared / "three.img.json", ec)) return Describe(shared);
    if (!testsupport::HaveProgram("ffmpeg")) return Fixtures{};
    const fs::path made = shared.string() + "." + std::to_string(getpid());
    fs::remove_all(made, ec);
    fs::create_directories(made / "clips");
    const bool ok = Make(made);
    // Another test program may have been first.
    if (ok) fs::rename(made, shared, ec);
    // After a successful rename this name is gone and nothing is removed; after a lost race it
    // clears the private copy.
    fs::remove_all(made, ec);
    // Decided by what is in the shared folder and not by ok, so a set made by another program
    // counts as well.
    return fs::exists(shared / "three.img.json", ec) ? Describe(shared) : Fixtures{};
}

}  // namespace

const Fixtures& SharedFixtures() {
    static const Fixtures fixtures = MakeFixtures();
    return fixtures;
}

fs::path CopyCard(const TempDir& dir, const fs::path& image, const std::string& name) {
    // Tests write to the copy, which keeps the shared image unchanged for the others. The manifest
    // is not copied along.
    const fs::path copy = dir / name;
    // cp keeps the image sparse.
    testsupport::Run({"cp", "--sparse=always", image.string(), copy.string()});
    return copy;
}

namespace {
std::vector<uint8_t> ReadAt(const fs::path& image, uint64_t offset, size_t count) {
    // The result has count bytes in any case; those beyond the end of the image stay zero.
    std::vector<uint8_t> bytes(count);
    std::ifstream in(image, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    return bytes;
}
uint64_t TableAddress(const Json& manifest) {
    return static_cast<uint64_t>(manifest["volume2"]["table_address"].integer());
}
}  // namespace

std::vector<uint8_t> CardMetadata(const fs::path& image, const Json& manifest) {
    // Joins the first 1 MiB and 0x2600 bytes of the second volume's table. The time zone bytes at
    // table offset 0x2428 fall inside, so comparing two results also shows a changed zone.
    std::vector<uint8_t> bytes = ReadAt(image, 0, 1 << 20);
    const std::vector<uint8_t> table = ReadAt(image, TableAddress(manifest), 0x2600);
    bytes.insert(bytes.end(), table.begin(), table.end());
    return bytes;
}

int StoredTimeZone(const fs::path& image, const Json& manifest) {
    const std::vector<uint8_t> bytes = ReadAt(image, TableAddress(manifest) + 0x2400 + 40, 2);
    // Without the 'U' mark no zone is stored. 1000 lies outside the int8_t range of -128 to 127,
    // so it can't be mistaken for one; a stored byte 0xF8 reads as -8.
    if (bytes[0] != 'U') return 1000;
    return static_cast<int8_t>(bytes[1]);
}

MainWindowTest::MainWindowTest() {
    platform::RegisterCompiledTemplates();
    platform::RegisterCompiledImages();
    SetUiLanguage(kEnglishLanguage);
    settings = std::make_unique<CSettingsFile>((dir / "Default_Folder.ini").string());
    // Boxes are answered without a user and kept as "caption|text". boxAnswer is read when a box
    // appears, so a test may change it at any point before that.
    platform::SetMessageBoxScript([this](const platform::MessageBoxRequest& r) {
        m_boxes.push_back(r.caption + "|" + r.text);
        return boxAnswer;
    });
}

MainWindowTest::~MainWindowTest() {
    // The window goes first, while the script can still answer a box raised on closing. The script
    // holds this and must be removed before the object is gone.
    Close();
    platform::SetMessageBoxScript({});
    platform::UseDrives({});
}

void MainWindowTest::UseDrives(const std::vector<platform::DriveEntry>& drives) { platform::UseDrives(drives); }

void MainWindowTest::Open() {
    window = std::make_unique<CXHPLAYDlg>(*settings);
    // A failed ASSERT returns from Open alone; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(window->Create(CXHPLAYDlg::IDD));
    Pump();
}

void MainWindowTest::Close() {
    // Makes a second call harmless, which the destructor needs when a test has closed the window
    // itself.
    if (!window) return;
    window->DestroyWindow();
    // Messages left over from the destruction are handled while the window object still exists.
    Pump();
    window.reset();
}

void MainWindowTest::Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) platform::headless::Pump();
}

void MainWindowTest::PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Keeps handling messages for the whole time, so reports from a worker thread get through; the
    // short sleep leaves that thread room to run.
    while (std::chrono::steady_clock::now() < end) {
        platform::headless::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool MainWindowTest::Enabled(int id) const {
    return platform::IsWindowEnabled(platform::GetDlgItem(window->m_hWnd, id)) != 0;
}

void MainWindowTest::Command(int id) {
    // Sent and not posted, so the handler has returned before Pump deals with what it queued. An
    // id below 65536 leaves the high word of the parameter 0, which is the code of a button click.
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, static_cast<platform::WPARAM>(id),
                          reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(window->m_hWnd, id)));
    Pump();
}

std::string MainWindowTest::ListText(int row, int column) { return window->List().GetItemText(row, column); }

}  // namespace maintest
