// Plays a 1280x720 recording through the controller and the media player
// into two in-memory views on the real clock, without sound:
//  - the CPU the process uses at each of the nine speeds (share of one core)
//    and the frames it shows per second;
//  - how long Pause and Stop take when pressed right after Play, a seek or
//    a speed change, and in a play list while the next file waits to load.
//
//   bench_playback [SECONDS_PER_SPEED]

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "card/QDiskSystem.h"
#include "media/audio/CAudioRender.h"
#include "media/engine/XHCtrl.h"
#include "media/playback/MediaPlayCtrl.h"
#include "platform/draw/PresentWindow.h"
#include "platform/gui/headless/Headless.h"
#include "platform/sound/SoundDevice.h"
#include "support/SimFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

// Covers all threads of the process, so the playback threads are counted while the main thread
// sleeps and uses next to nothing.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double MsSince(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Counts the frames the controller reports shown.
class CountingCtrl : public XHCtrl {
public:
    // Counts and then passes the call on, so the controller behaves as it does without the
    // counter.
    void NotifyPosition(uint32_t frameNumber) override {
        ++shown;
        XHCtrl::NotifyPosition(frameNumber);
    }
    // Atomic because the main thread reads it while playback is going on.
    std::atomic<int> shown{0};
};

// A complete player with two views. The order of the members matters: they are destroyed in
// reverse, so the player goes before the controller it points to, and the controller before the
// views.
struct Rig {
    platform::MemoryWindow view0{640, 360, 1920, 1080}, view1{640, 360, 1920, 1080};
    CountingCtrl ctrl;
    std::unique_ptr<MediaPlayCtrl> player;
    Rig() {
        ctrl.SetVideoViews(&view0, &view1);
        if (!ctrl.CreateEngines()) std::exit(1);
        player = std::make_unique<MediaPlayCtrl>(&ctrl, disk_inst);
    }
    // Closes everything while the controller and both views are still alive.
    ~Rig() { player->CloseAll(); }
};

void CpuPerSpeed(const std::string& file, double seconds) {
    std::printf("speed  factor  cpu%%/core  frames/s shown\n");
    for (int speed = 0; speed <= 8; ++speed) {
        // A new player for each speed, so nothing carries over from the one before.
        Rig rig;
        if (rig.player->LoadFile(file) != 1) std::exit(1);
        rig.player->SetSpeed(speed);
        rig.player->Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the start
        // The counts so far are taken after the start-up pause and subtracted below, so loading
        // and the first frames don't distort the figures.
        const int shownBefore = rig.ctrl.shown.load();
        const double cpuBefore = CpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        // The measured time is used and not the requested one, as a sleep may last longer. 0.3 s
        // of processor time in 3.0 s is 10.0 % of a core.
        const double wall = MsSince(start) / 1000.0;
        const double cpu = CpuSeconds() - cpuBefore;
        const int shown = rig.ctrl.shown.load() - shownBefore;
        rig.player->Stop();
        // Indexed by speed: 0 is five times normal, 4 is normal and 8 is a fifth.
        static const char* kFactors[] = {"5", "4", "3", "2", "1", "1/2", "0.33", "1/4", "1/5"};
        std::printf("%5d  %6s  %9.1f  %8.1f\n", speed, kFactors[speed], 100.0 * cpu / wall, shown / wall);
    }
}

// A moment at which a button is pressed. list chooses between a play list and a single file.
struct Situation {
    const char* name;
    bool list;
    std::function<void(MediaPlayCtrl&)> before;  // after Play, just before the command
};

void QuickStops(const std::string& file, int rounds) {
    const std::vector<Situation> situations = {
        {"right after play", false, [](MediaPlayCtrl&) {}},
        {"right after a seek", false,
         [](MediaPlayCtrl& p) {
             // Lets playback get going first; the short sleep after the seek then puts the command
             // close behind it.
             std::this_thread::sleep_for(std::chrono::milliseconds(400));
             p.Seek(300);
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
         }},
        {"right after a speed change", false,
         [](MediaPlayCtrl& p) {
             std::this_thread::sleep_for(std::chrono::milliseconds(400));
             p.SetSpeed(4);
             // Drops from normal to a fifth and goes back to normal 20 ms later, so the command
             // follows two changes in quick succession.
             p.SetSpeed(8);
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             p.SetSpeed(4);
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
         }},
        {"list, next file not loaded yet", true,
         [](MediaPlayCtrl&) { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }},
    };
    std::printf("\n%-32s %10s %10s %10s %10s\n", "pressed", "pause med", "pause max", "stop med", "stop max");
    for (const Situation& s : situations) {
        std::vector<double> pauses, stops;
        for (int round = 0; round < rounds; ++round) {
            // 0 times Pause and 1 times Stop, each on a player of its own, so that one can't
            // affect the other.
            for (int command = 0; command < 2; ++command) {
                Rig rig;
                // The same file twice, so that there is a next file to wait for.
                const int loaded = s.list ? rig.player->LoadFileList(std::vector<std::string>{file, file})
                                          : rig.player->LoadFile(file);
                if (loaded < 1) std::exit(1);
                if (s.list) rig.player->PlayIndex(0);
                rig.player->Play();
                s.before(*rig.player);
                // The waits in before are over by now, so only the command itself is timed.
                const auto start = Clock::now();
                if (command == 0)
                    rig.player->Pause();
                else
                    rig.player->Stop();
                (command == 0 ? pauses : stops).push_back(MsSince(start));
            }
        }
        // Needs at least one value, so rounds must be 1 or more. With the 5 that main passes, it
        // picks the third smallest.
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("%-32s %8.1fms %8.1fms %8.1fms %8.1fms\n", s.name, median(pauses),
                    *std::max_element(pauses.begin(), pauses.end()), median(stops),
                    *std::max_element(stops.begin(), stops.end()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // With the default of 3 s, the table takes about 9 * (0.5 + 3) = 31.5 s. At five times normal
    // speed the 60 s recording lasts about 12 s, so values above roughly 11.5 would run past its
    // end.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    testsupport::TempDir dir;
    const testsupport::SimRecording rec =
        testsupport::MakeSimRecording(dir, "bench.avi", {"--form", "pc", "--size", "1280x720", "--seconds", "60"});
    platform::headless::Session session;
    // Set before the first player is built; at the end the audio renderer is closed before the
    // null sound is taken away.
    platform::UseNullSound(&platform::SystemClock());
    std::printf("1280x720 MJPEG, 30 fps, two 640x360 views, no sound device\n\n");
    CpuPerSpeed(rec.file.string(), seconds);
    QuickStops(rec.file.string(), 5);
    TheAudioRender().Close();
    platform::UseNullSound(nullptr);
    return 0;
}
