// Reads every video frame and sound chunk of a simulator slot, in a card
// image on tmpfs, through the card reader and XHCardAVICodec, and compares
// the time with `ffmpeg -i SLOT.avi -c copy -f null -` on the same bytes
// (the slot up to the end of its index).
//
//   bench_avi_read [--seconds S] [--size WxH] [--rounds N]
//
// Prints the chunk count and bytes, both times and their ratio (ffmpeg's
// time over the reader's: above 1 means the reader is faster).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card/QDiskSystem.h"
#include "media/avi/XHCardAVICodec.h"
#include "support/SimFixtures.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::Run;

namespace {

// ffmpeg's own time for its work (-benchmark "rtime="), without start-up.
double BenchRtime(const std::string& text) {
    // The last "rtime=" in the output is the one read, and 6 is the length of that text, so
    // "rtime=0.012s" gives 0.012: atof stops at the s. Output without it gives 0, which main
    // prints as no figure.
    size_t at = text.rfind("rtime=");
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + 6);
}

// Prefers /dev/shm, so that the timing measures the readers and not a disk, and falls back to the
// temporary folder. Returns an empty path when the folder can't be made; otherwise the caller has
// to remove it.
fs::path ScratchFolder() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "xh-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable copy that ends in a
    // NUL.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

struct ReadResult {
    double seconds = 0;
    uint64_t frames = 0, sounds = 0, bytes = 0;
};

// One timed pass that includes opening and closing: all video first, then all sound. If Open
// fails, the result keeps its zeros, seconds included.
ReadResult ReadAll(const std::string& name) {
    ReadResult r;
    XHCardAVICodec codec;
    auto start = Clock::now();
    if (codec.Open(name, true) != 0) return r;
    VideoFrame* frame = nullptr;
    // The same pointer goes into each call and is released once, after both loops and before
    // Close.
    while (codec.ReadNextVideo(&frame)) {
        ++r.frames;
        r.bytes += frame->size;
    }
    AudioBuffer* sound = nullptr;
    while (codec.ReadAudio(&sound)) {
        ++r.sounds;
        r.bytes += sound->size;
    }
    codec.ReleaseVideo(frame);
    codec.ReleaseAudio(sound);
    // The qualified name runs AVIDec's own Close, whatever the derived class declares under that
    // name.
    codec.AVIDec::Close();
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return r;
}

// The slot's bytes up to the end of its index, as a file of their own.
bool CopyMovieBytes(const fs::path& slot, const fs::path& out) {
    // Follows two RIFF chunk sizes to find the end. The size at 504 counts from 508, so the next
    // chunk's header is at 508 + list and its own size 4 bytes later. With list = 1000 and a next
    // size of 160, the size is read at 1512 and the copy is 508 + 1000 + 8 + 160 = 1676 bytes
    // long. A short read returns false.
    std::ifstream in(slot, std::ios::binary);
    uint8_t head[512];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // Each byte is widened before the shift; a top byte of 128 or more shifted by 24 would not fit
    // an int.
    uint64_t list = uint64_t(head[504]) | uint64_t(head[505]) << 8 | uint64_t(head[506]) << 16 |
                    uint64_t(head[507]) << 24;
    in.seekg(std::streamoff(508 + list + 4));
    uint8_t n[4];
    if (!in.read(reinterpret_cast<char*>(n), 4)) return false;
    uint64_t end = 508 + list + 8 + (uint64_t(n[0]) | uint64_t(n[1]) << 8 | uint64_t(n[2]) << 16 | uint64_t(n[3]) << 24);
    std::vector<char> bytes(end);
    in.seekg(0);
    if (!in.read(bytes.data(), std::streamsize(end))) return false;
    std::ofstream(out, std::ios::binary).write(bytes.data(), std::streamsize(end));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string seconds = "20", size = "1280x720";
    int rounds = 5;
    // Options are read in pairs, so a last option without a value is ignored, and so is a pair
    // with an unknown name.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--seconds") seconds = argv[i + 1];
        if (opt == "--size") size = argv[i + 1];
        // Text that is no number gives 0, which is raised to 1, so that at least one round runs.
        if (opt == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    fs::path dir = ScratchFolder();
    if (dir.empty()) return 1;
    fs::path sim = fs::path(XH_SOURCE_ROOT) / "tools" / "recorder-sim" / "recorder-sim";
    fs::path slot = dir / "slot.avi", image = dir / "card.img", movie = dir / "SLOT.avi";
    int made = Run({sim.string(), "recording", slot.string(), "--size", size, "--seconds", seconds}).exitCode;
    // Runs only if the recording was made; otherwise the first exit code is kept. The card is 4
    // GiB (4ull << 30 bytes), and the recording goes into slot 0.
    made = made ? made : Run({sim.string(), "card", image.string(), "--size", std::to_string(4ull << 30),
                                   "--files", "1", "--slot-file", "0=" + slot.string()}).exitCode;
    if (made != 0 || !CopyMovieBytes(slot, movie)) {
        std::fprintf(stderr, "bench_avi_read: could not make the recording\n");
        fs::remove_all(dir);
        return 1;
    }

    // Has to exist before Init opens letter E, and stays in scope through all the rounds.
    testsupport::SimCardDrive drive(image);
    if (disk_inst.Init('E') != 0 || disk_inst.GetFileEntries().empty()) {
        std::fprintf(stderr, "bench_avi_read: the card image does not open\n");
        fs::remove_all(dir);
        return 1;
    }
    // The length is given, so the 8 characters need no NUL after them.
    std::string name(disk_inst.GetFileEntries()[0].name, 8);

    ReadResult best;
    double ffmpegBest = 0, ffmpegWork = 0;
    for (int round = 0; round < rounds; ++round) {
        ReadResult r = ReadAll(name);
        // Round 0 is taken as it is: best starts at 0 seconds, which no real time could beat.
        if (round == 0 || r.seconds < best.seconds) best = r;
        auto start = Clock::now();
        const testsupport::CommandResult ffmpeg = Run({"ffmpeg", "-nostdin", "-benchmark", "-hide_banner", "-nostats",
                                                       "-i", movie.string(), "-c", "copy", "-f", "null", "-"});
        // This time includes starting the ffmpeg process; the rtime figure is kept apart for that
        // reason.
        double t = std::chrono::duration<double>(Clock::now() - start).count();
        if (ffmpeg.exitCode != 0) {
            std::fprintf(stderr, "bench_avi_read: ffmpeg failed (%d)\n", ffmpeg.exitCode);
            // The rounds before the failure still count. If the first one fails, ffmpegBest stays
            // 0 and the ffmpeg lines are left out below.
            break;
        }
        if (round == 0 || t < ffmpegBest) ffmpegBest = t;
        double work = BenchRtime(ffmpeg.output);
        if (round == 0 || (work > 0 && work < ffmpegWork)) ffmpegWork = work;
    }
    disk_inst.Close();
    fs::remove_all(dir);

    double mb = double(best.bytes) / 1e6;
    std::printf("slot %s, %s s: %llu frames, %llu sound chunks, %.1f MB of chunk data (best of %d)\n", size.c_str(),
                seconds.c_str(), (unsigned long long)best.frames, (unsigned long long)best.sounds, mb, rounds);
    std::printf("reader (card image on tmpfs): %.4f s, %.0f MB/s\n", best.seconds, mb / best.seconds);
    if (ffmpegBest > 0) {
        std::printf("ffmpeg -c copy -f null:        %.4f s, %.0f MB/s (process)\n", ffmpegBest, mb / ffmpegBest);
        if (ffmpegWork > 0)
            std::printf("ffmpeg -c copy -f null:        %.4f s, %.0f MB/s (its -benchmark rtime)\n", ffmpegWork,
                        mb / ffmpegWork);
        std::printf("ratio (ffmpeg time / reader time): %.2f (process), %.2f (rtime)\n", ffmpegBest / best.seconds,
                    ffmpegWork > 0 ? ffmpegWork / best.seconds : 0.0);
    }
    return 0;
}
