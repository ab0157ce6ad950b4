// The whole path a recorded frame takes to the screen: read from the AVI
// file, decode, scale and present into a window image, for every frame of
// a 60 s 1280x720 recording and of a two-view recording, against
// `ffmpeg -threads 1 -filter_threads 1 ... scale=W:H:flags=bicubic,format=bgra
// -f null -` on the same file (alternating rounds, medians), and against
// libjpeg-turbo's tjbench decode of one frame as the floor.
//
//   bench_frame_path [SECONDS] [ROUNDS] [JOB]   (JOB: 1 to 4, one path only)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "media/avi/XHAVICodec.h"
#include "media/video/CVideoCtx.h"
#include "media/video/fixture_VideoOwner.h"
#include "platform/draw/PresentWindow.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// One path to measure: file picks the recording, and width and height are the size of the view
// that the picture is scaled to.
struct Job {
    const char* name;
    int file;  // 0: one view, 1: two views
    int width, height;
    bool fullScreen;
};

// The screen size handed to each window; it equals the view size of the full-screen job.
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

// Sorts its own copy. An even count gives the upper of the two middle values, so {1, 2, 3, 4}
// gives 3, and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds per frame, on the clock and of processor time.
struct Cost {
    double wall = 0, cpu = 0;
};

// Adds up the time of all threads in this process, so work done on helper threads counts too.
// Child processes such as ffmpeg are not in it.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Read, decode, scale and present, over every frame.
Cost OursPerFrame(const std::string& file, const Job& job, bool direct, size_t* frames) {
    // Window, video context and codec are new for each call and set up before the clocks start, so
    // only the frame loop is measured. If the setup fails, the result is zero and *frames keeps
    // its earlier value.
    videotest::FakeOwner owner;
    platform::MemoryWindow view(job.width, job.height, kScreenWidth, kScreenHeight);
    view.SetFullScreen(job.fullScreen);
    CVideoCtx video(owner, 0);
    // Chooses between the two ways that main compares: true for the "ours" columns, false for
    // "copied".
    video.SetDirectScale(direct);
    XHAVICodec codec;
    if (!video.Init(&view) || codec.Open(file, true) != 0) return {};
    VideoFrame* frame = nullptr;
    size_t shown = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    while (codec.ReadNextVideo(&frame)) {
        // f points at the codec's buffer without copying it, which works because the next read
        // comes only after DisplayFrame has returned.
        _frame_t f{};
        f.data = frame->data;
        f.fsize = frame->size;
        f.ftype = ft_mjpeg;
        f.frameNumber = frame->frameNumber;
        f.gpsState = kGpsNoChange;
        // Only frames displayed with result 0 are counted, and the total time is divided by that
        // count.
        if (video.DisplayFrame(f) == 0) ++shown;
        // Emptied after each frame, so that what the owner collects doesn't pile up over a long
        // recording.
        owner.positions.clear();
        owner.overlayFrames.clear();
    }
    const double cpu = ProcessCpuMs() - cpuStart;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    codec.ReleaseVideo(frame);
    *frames = shown;
    // 1800 frames shown in 3600 ms give 2 ms each; with none shown the division is skipped.
    return shown ? Cost{ms / double(shown), cpu / double(shown)} : Cost{};
}

// Reads the number after the last occurrence of name, or gives 0 if it isn't there. atof stops at
// the unit, so a trailing "s" does no harm.
double SecondsAfter(const std::string& output, const char* name) {
    const size_t at = output.rfind(name);
    return at == std::string::npos ? 0 : std::atof(output.c_str() + at + std::strlen(name));
}

// Takes ffmpeg's own benchmark figures and divides them by the number of frames that our path
// showed, so both sides are per frame: an rtime of 3.6 s over 1800 frames is 2 ms. Sound is left
// out with -an, as our path reads only video.
Cost FfmpegPerFrame(const std::string& file, const Job& job, size_t frames) {
    const std::string output =
        testsupport::Run({"ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-benchmark", "-threads", "1",
                          "-filter_threads", "1", "-i", file, "-an", "-vf",
                          "scale=" + std::to_string(job.width) + ":" + std::to_string(job.height) +
                              ":flags=bicubic,format=bgra",
                          "-f", "null", "-"})
            .output;
    if (!frames) return {};
    const double wall = SecondsAfter(output, "rtime=");
    // User and system time together, to match what the process clock counts on our side.
    const double cpu = SecondsAfter(output, "utime=") + SecondsAfter(output, "stime=");
    return {wall * 1000.0 / double(frames), cpu * 1000.0 / double(frames)};
}

// Above 1 means that our path took less time; 0 means there was no time to compare with.
double Ratio(double theirs, double ours) { return ours > 0 ? theirs / ours : 0.0; }

// tjbench's decode of one frame to BGRX, in ms; scale "1/1", "1/2", ...
double TjbenchMs(const fs::path& jpeg, const std::string& scale) {
    testsupport::CommandResult r = testsupport::Run(
        {"sh", "-c", "cd '" + jpeg.parent_path().string() + "' && tjbench '" + jpeg.filename().string() +
                         "' -benchtime 1 -warmup 0 -bgrx -scale " + scale});
    const size_t at = r.output.find("Frame rate:");
    // 11 is the length of "Frame rate:", and atof skips the spaces that follow.
    const double fps = at == std::string::npos ? 0 : std::atof(r.output.c_str() + at + 11);
    // Turns a rate into a time: 250 frames per second are 4 ms each.
    return fps > 0 ? 1000.0 / fps : 0;
}

// The size is that of one view: two views of 640x480 make the 1280x480 picture named in the jobs.
bool MakeRecording(const fs::path& file, const char* views, const char* size, const std::string& seconds) {
    return testsupport::Run({testsupport::RecorderSim().string(), "recording", file.string(), "--form", "pc",
                             "--views", views, "--size", size, "--seconds", seconds})
               .exitCode == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string seconds = argc > 1 ? argv[1] : "60";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int only = argc > 3 ? std::atoi(argv[3]) : 0;
    testsupport::TempDir dir;
    // The order matters: Job::file is an index into this array, and jpegs below follows the same
    // order.
    const fs::path files[2] = {dir.path() / "720p.avi", dir.path() / "twoview.avi"};
    if (!MakeRecording(files[0], "1", "1280x720", seconds) || !MakeRecording(files[1], "2", "640x480", seconds)) {
        std::fprintf(stderr, "recorder-sim failed\n");
        return 1;
    }
    const fs::path jpegs[2] = {dir.path() / "720p.jpg", dir.path() / "twoview.jpg"};
    // Takes the first frame of each recording as a JPEG file without encoding it again. The
    // mjpeg2jpeg filter adds the Huffman tables that MJPEG frames in AVI files may leave out.
    for (int i = 0; i < 2; ++i)
        testsupport::Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", files[i].string(), "-frames:v", "1",
                          "-c:v", "copy", "-bsf:v", "mjpeg2jpeg", jpegs[i].string()});

    const std::vector<Job> jobs = {{"1280x720 -> 640x360", 0, 640, 360, false},
                                   {"two views 1280x480 -> 800x300", 1, 800, 300, false},
                                   {"1280x720 -> 1280x720", 0, 1280, 720, false},
                                   {"1280x720 -> full screen 1920x1080", 0, 1920, 1080, true}};
    // Ratios are ffmpeg's time over ours. "copied": every picture through
    // the video surface and a blit into the view, as before the direct path.
    std::printf("%-34s %6s | %8s %8s %6s | %8s %8s %6s | %8s %6s\n", "path", "frames", "ours ms", "ffmpeg", "ratio",
                "ours cpu", "ffmpeg", "ratio", "copied", "ratio");
    for (size_t j = 0; j < jobs.size(); ++j) {
        // JOB counts from 1, so 3 runs jobs[2]; 0, or no argument, runs them all.
        if (only > 0 && size_t(only) != j + 1) continue;
        const Job& job = jobs[j];
        std::vector<double> ours, oursCpu, copiedCpu, theirs, theirsCpu;
        size_t frames = 0;
        for (int round = 0; round < rounds; ++round) {
            // The three ways take turns within a round, so a slow spell of the machine tends to
            // affect them alike. Both of our calls set frames, and ffmpeg's time is divided by the
            // value from the second.
            const Cost o = OursPerFrame(files[job.file].string(), job, true, &frames);
            const Cost c = OursPerFrame(files[job.file].string(), job, false, &frames);
            const Cost t = FfmpegPerFrame(files[job.file].string(), job, frames);
            ours.push_back(o.wall);
            oursCpu.push_back(o.cpu);
            // Only processor time is kept for the copied path, so its ratio is set against
            // ffmpeg's processor time.
            copiedCpu.push_back(c.cpu);
            theirs.push_back(t.wall);
            theirsCpu.push_back(t.cpu);
        }
        const double o = Median(ours), oc = Median(oursCpu), cc = Median(copiedCpu), t = Median(theirs),
                     tc = Median(theirsCpu);
        std::printf("%-34s %6zu | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %8.3f %6.2f\n", job.name, frames, o, t,
                    Ratio(t, o), oc, tc, Ratio(tc, oc), cc, Ratio(tc, cc));
    }
    if (testsupport::HaveProgram("tjbench")) {
        // Each figure is a separate tjbench run of about a second (-benchtime 1).
        std::printf("\ntjbench, one 1280x720 frame to BGRX: full %.3f ms, 1/2 %.3f ms, 1/4 %.3f ms\n",
                    TjbenchMs(jpegs[0], "1/1"), TjbenchMs(jpegs[0], "1/2"), TjbenchMs(jpegs[0], "1/4"));
        // 5/8 of 1280x480 is 800x300: the two-view case decoded at its view size.
        std::printf("tjbench, one two-view 1280x480 frame to BGRX: full %.3f ms, 5/8 %.3f ms\n",
                    TjbenchMs(jpegs[1], "1/1"), TjbenchMs(jpegs[1], "5/8"));
    } else {
        std::printf("\ntjbench not installed (Debian: libjpeg-turbo-progs)\n");
    }
    return 0;
}
