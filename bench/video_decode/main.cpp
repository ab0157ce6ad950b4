// Decode and scale every frame of a recording to BGRA at view size, and the
// same work by ffmpeg on one thread; prints frames per second and the ratio.
//
//   bench_video_decode [FILE WxH]...
// Without arguments it makes a 1280x720 and a two-view 1280x480 recording
// with the recorder simulator.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AviFrames.h"
#include "media/video/MjpegDecoder.h"
#include "media/video/PictureScaler.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

struct Job {
    std::string file;
    int width = 0, height = 0;  // view size
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Frames per second of one pass of our decode and scale over every frame.
double OurRate(const std::vector<std::vector<uint8_t>>& frames, int width, int height) {
    MjpegDecoder decoder;
    if (!decoder.Init() || !decoder.Open()) return 0;
    PictureScaler scaler;
    std::vector<uint8_t> view(static_cast<size_t>(width) * height * 4);
    size_t done = 0;
    auto start = std::chrono::steady_clock::now();
    for (const auto& frame : frames) {
        const AVFrame* picture = decoder.Decode(frame.data(), frame.size());
        if (!picture) continue;
        if (!scaler.IsBuilt() &&
            !scaler.Build(picture->width, picture->height, static_cast<AVPixelFormat>(picture->format), width,
                          height, AV_PIX_FMT_BGRA))
            return 0;
        if (scaler.ScalePacked(*picture, view.data(), width * 4)) ++done;
    }
    return static_cast<double>(done) / Seconds(start);
}

// ffmpeg's rate for the same work, from its own -benchmark real time.
double FfmpegRate(const std::string& file, int width, int height, size_t frameCount) {
    const std::string output =
        testsupport::Run({"ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-benchmark", "-threads", "1",
                          "-filter_threads", "1", "-i", file, "-vf",
                          "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bicubic,format=bgra",
                          "-an", "-f", "null", "-"})
            .output;
    const size_t at = output.rfind("rtime=");
    const double rtime = at == std::string::npos ? 0 : std::atof(output.c_str() + at + 6);
    return rtime > 0 ? static_cast<double>(frameCount) / rtime : 0;
}

bool MakeRecording(const fs::path& file, int views, const char* viewSize) {
    return testsupport::Run({testsupport::RecorderSim().string(), "recording", file.string(), "--form", "pc",
                             "--views", std::to_string(views), "--size", viewSize, "--seconds", "10"})
               .exitCode == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Job> jobs;
    std::unique_ptr<testsupport::TempDir> temp;
    if (argc > 1) {
        for (int i = 1; i + 1 < argc; i += 2) {
            Job job{argv[i]};
            if (std::sscanf(argv[i + 1], "%dx%d", &job.width, &job.height) != 2) {
                std::fprintf(stderr, "usage: bench_video_decode [FILE WxH]...\n");
                return 2;
            }
            jobs.push_back(job);
        }
    } else {
        temp = std::make_unique<testsupport::TempDir>();
        if (!MakeRecording(*temp / "720p.avi", 1, "1280x720") || !MakeRecording(*temp / "twoview.avi", 2, "640x480")) {
            std::fprintf(stderr, "recorder-sim failed\n");
            return 1;
        }
        jobs = {{(*temp / "720p.avi").string(), 800, 450}, {(*temp / "twoview.avi").string(), 800, 300}};
    }

    int status = 0;
    for (const Job& job : jobs) {
        auto frames = ReadAviVideoFrames(job.file);
        if (frames.empty()) {
            std::fprintf(stderr, "%s: no video frames\n", job.file.c_str());
            status = 1;
            continue;
        }
        // Best of alternating rounds, so a busy machine hurts both alike.
        double ours = 0, theirs = 0;
        for (int round = 0; round < kRounds; ++round) {
            ours = std::max(ours, OurRate(frames, job.width, job.height));
            theirs = std::max(theirs, FfmpegRate(job.file, job.width, job.height, frames.size()));
        }
        std::printf("%s -> %dx%d: %zu frames, ours %.1f fps, ffmpeg -threads 1 %.1f fps, ratio %.2f\n",
                    fs::path(job.file).filename().c_str(), job.width, job.height, frames.size(), ours, theirs,
                    theirs > 0 ? ours / theirs : 0.0);
    }
    return status;
}
