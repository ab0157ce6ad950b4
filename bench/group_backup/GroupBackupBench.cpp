// Backs up a group of ten one-minute 1280x720 recordings from a card image
// on /dev/shm to AVI files on /dev/shm through the main window's SAVE (on
// the headless front end) and, in the same run, copies the recorded bytes
// of the same slots with dd; prints both throughputs and their ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/SettingsFile.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/headless/Headless.h"
#include "platform/storage/DriveTable.h"
#include "resources/images/ImageResources.h"
#include "support/ImageDrive.h"
#include "support/Json.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Also the number of start minutes, slot files and dd runs, so it has to stay at 60 or below for
// the start times to be valid.
constexpr int kRecordings = 10;
// 4613734 sectors of 512 bytes, about 2.2 GiB. Kept as text because it's only passed on as an
// argument.
constexpr const char* kCardSectors = "4613734";

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The bytes the recorder wrote into the slot: its RIFF.
uint64_t RecordedBytes(const fs::path& slot) {
    // A RIFF size doesn't count its own 8-byte header, hence the 8 added. Bytes 24 10 00 00 (hex)
    // at offset 4 are 0x1024 = 4132, so the recording has 4140 bytes. The head starts zeroed, so a
    // file that can't be read gives 8.
    std::ifstream in(slot, std::ios::binary);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return 8 + (uint64_t(head[4]) | uint64_t(head[5]) << 8 | uint64_t(head[6]) << 16 | uint64_t(head[7]) << 24);
}

// Runs one simulator process per recording, all at the same time, each started from a thread of
// its own. Returns false if one of them fails.
bool MakeRecordings(const fs::path& root) {
    std::vector<std::thread> makers;
    // Sized before the threads start, so each one writes its own element without a lock and
    // nothing moves in memory.
    std::vector<int> results(kRecordings, -1);
    for (int i = 0; i < kRecordings; ++i)
        makers.emplace_back([&root, &results, i] {
            char start[32];
            // One-minute recordings that start at 08:00, 08:01 and so on to 08:09 follow one
            // another without a gap, and all carry group 1.
            std::snprintf(start, sizeof start, "2024-05-17 08:%02d:00", i);
            const fs::path out = root / ("slot" + std::to_string(i));
            results[size_t(i)] = testsupport::Run({testsupport::RecorderSim().string(), "recording", out.string(),
                                                   "--seconds", "60", "--size", "1280x720", "--quality", "8",
                                                   "--start", start, "--group", "1"})
                                     .exitCode;
        });
    // Has to come before results is read, and before the variables that the threads hold by
    // reference go away.
    for (std::thread& t : makers) t.join();
    for (int r : results)
        if (r != 0) return false;
    return true;
}

}  // namespace

int main() {
    char pattern[] = "/dev/shm/xh-group-backup-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    // Stays a failure until the backup has run and written something.
    int status = 1;
    if (!MakeRecordings(root)) {
        std::fprintf(stderr, "the recorder simulator failed\n");
    } else {
        const fs::path card = root / "card.img";
        std::vector<std::string> argv = {testsupport::RecorderSim().string(), "card", card.string(), "--sectors",
                                         kCardSectors, "--files", std::to_string(kRecordings), "--manifest",
                                         card.string() + ".json"};
        for (int i = 0; i < kRecordings; ++i) {
            argv.push_back("--slot-file");
            argv.push_back(std::to_string(i) + "=" + (root / ("slot" + std::to_string(i))).string());
        }
        testsupport::Run(argv);
        // The simulator's manifest tells where in the card image each slot begins, which dd needs.
        const testsupport::Json manifest = testsupport::Json::Load(card.string() + ".json");

        // dd of the recorded bytes of each slot.
        uint64_t recorded = 0;
        // This span also covers reading each slot's size, the manifest lookup and ten process
        // starts, all of it small beside the copying.
        const auto ddStart = std::chrono::steady_clock::now();
        for (int i = 0; i < kRecordings; ++i) {
            const uint64_t bytes = RecordedBytes(root / ("slot" + std::to_string(i)));
            const int64_t address = manifest["records"][size_t(i)]["slot_address"].integer();
            recorded += bytes;
            // With skip_bytes and count_bytes, skip and count are in bytes and not in 1 MiB
            // blocks, so the copy starts and ends exactly at the recording while still moving 1
            // MiB at a time.
            testsupport::Run({"dd", "if=" + card.string(), "of=" + (root / ("dd" + std::to_string(i))).string(),
                              "bs=1M", "iflag=skip_bytes,count_bytes", "skip=" + std::to_string(address),
                              "count=" + std::to_string(bytes), "status=none"});
        }
        const double ddSeconds = Seconds(ddStart);

        // SAVE of the checked group in the main window.
        platform::headless::Session session;
        // Templates and images are registered before the window that uses them is created.
        platform::RegisterCompiledTemplates();
        platform::RegisterCompiledImages();
        SetUiLanguage(kEnglishLanguage);
        // Answers each message box with OK, as nobody is there to press it, and leaves its text on
        // stderr.
        platform::SetMessageBoxScript([](const platform::MessageBoxRequest& r) {
            std::fprintf(stderr, "box: %s\n", r.text.c_str());
            return platform::IDOK;
        });
        platform::UseDrives({testsupport::ImageDrive('E', 0, card)});
        const fs::path backup = root / "backup";
        fs::create_directories(backup);
        // Stands in for the folder dialog and names the backup folder at once. It holds backup by
        // reference, so it's taken out again before this block ends.
        platform::SetChooserHandler([&backup](const platform::ChooserRequest&, std::vector<std::string>* paths) {
            paths->push_back(backup.string());
            return true;
        });
        CSettingsFile settings((root / "Default_Folder.ini").string());
        {
            auto window = std::make_unique<CXHPLAYDlg>(settings);
            window->Create(CXHPLAYDlg::IDD);
            // Gives the messages queued by Create a chance to run before the list is looked at.
            for (int i = 0; i < 3; ++i) platform::headless::Pump();
            // Ten recordings of one group should make a single row; with another count, checking
            // row 0 would not back up all of them.
            if (window->List().GetItemCount() == 1) {
                window->List().SetCheck(0, TRUE);
                // Started before the command is sent, so work done inside its handler counts as
                // well.
                const auto saveStart = std::chrono::steady_clock::now();
                platform::SendMessage(window->m_hWnd, platform::WM_COMMAND,
                                      static_cast<platform::WPARAM>(layout_id::kSave), 0);
                // This thread has to keep handling messages while the job runs. The 1 ms sleep
                // keeps the loop from using a full core and adds little to the measured time.
                while (window->JobRunning()) {
                    platform::headless::Pump();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                const double saveSeconds = Seconds(saveStart);
                uint64_t written = 0;
                for (const auto& entry : fs::directory_iterator(backup)) written += fs::file_size(entry.path());
                // Both throughputs use the recorded bytes, not what the backup wrote, so the ratio
                // comes down to the two times. For 600 MB, 2 s of backup is 300 MB/s and 1.5 s of
                // dd is 400 MB/s: 1.5 / 2 = 0.75.
                const double mb = double(recorded) / 1e6;
                std::printf("recorded %.1f MB in %d slots; backup wrote %.1f MB\n", mb, kRecordings,
                            double(written) / 1e6);
                std::printf("backup: %.2f s, %.1f MB/s\n", saveSeconds, mb / saveSeconds);
                std::printf("dd:     %.2f s, %.1f MB/s\n", ddSeconds, mb / ddSeconds);
                std::printf("ratio (backup / dd throughput): %.2f\n", ddSeconds / saveSeconds);
                status = written > 0 ? 0 : 1;
            } else {
                std::fprintf(stderr, "the card lists %d groups, not one\n", window->List().GetItemCount());
            }
            // The window is destroyed and its last messages are handled while the object, the
            // drive and the handlers still exist.
            window->DestroyWindow();
            for (int i = 0; i < 3; ++i) platform::headless::Pump();
        }
        platform::UseDrives({});
        platform::SetChooserHandler({});
        platform::SetMessageBoxScript({});
    }
    std::error_code ec;
    // The error_code form doesn't throw, so a failed clean-up leaves the exit status as it is.
    fs::remove_all(root, ec);
    return status;
}
