// What the window puts out while it plays a PC recording on the GTK front
// end: the picture on screen against ffmpeg's decode of the frame the
// window reports, the sound the disk driver wrote against ffmpeg's decode
// of the recording's sound, and a drag of the seek slider through XTEST.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gtk_Fixture.h"
#include "main_Fixture.h"
#include "media/engine/PlayerInterface.h"
#include "platform/storage/DriveTable.h"

namespace fs = std::filesystem;
using gtktest::Centre;
using gtktest::GtkMainWindowTest;

namespace {

constexpr int kPcRate = 16160;  // the simulator's PC recordings: mono, 16 bit
constexpr int kPcFps = 30;      // and their frame rate
// Mean absolute difference per channel between the view and ffmpeg's
// frame; neighbouring frames of the simulator differ by about 4.5.
constexpr double kFrameBound = 4.0;

struct Rect {
    int left, top, width, height;
};

// The picture inside the view: its client area less the black bars the
// presentation clears around a picture of another aspect.
Rect DrawnPicture(const testsupport::XServer& x, const std::vector<uint8_t>& shot, HWND view) {
    RECT r;
    platform::GetClientRect(view, &r);
    POINT o = {0, 0};
    platform::ClientToScreen(view, &o);
    auto blackRow = [&](int y) {
        for (int xx = 0; xx < r.right; ++xx)
            if (testsupport::ScreenPixel(x, shot, o.x + xx, o.y + y) != 0) return false;
        return true;
    };
    auto blackColumn = [&](int xx) {
        for (int y = 0; y < r.bottom; ++y)
            if (testsupport::ScreenPixel(x, shot, o.x + xx, o.y + y) != 0) return false;
        return true;
    };
    int top = 0, bottom = r.bottom, left = 0, right = r.right;
    while (top < bottom && blackRow(top)) ++top;
    while (bottom > top && blackRow(bottom - 1)) --bottom;
    while (left < right && blackColumn(left)) ++left;
    while (right > left && blackColumn(right - 1)) --right;
    return {o.x + left, o.y + top, right - left, bottom - top};
}

// Frame `n` of the file as ffmpeg decodes and scales it, BGRA rows.
std::vector<uint8_t> FfmpegFrame(const testsupport::TempDir& dir, const fs::path& file, int n, int w, int h) {
    const fs::path out = dir / ("frame" + std::to_string(n) + ".bgra");
    const std::string filter = "select=eq(n\\," + std::to_string(n) + "),scale=" + std::to_string(w) + ":" +
                               std::to_string(h) + ":flags=bicubic";
    const testsupport::CommandResult r =
        testsupport::Run({"ffmpeg", "-v", "error", "-y", "-i", file.string(), "-vf", filter, "-frames:v", "1", "-f",
                          "rawvideo", "-pix_fmt", "bgra", out.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return testsupport::ReadFile(out);
}

// Mean absolute difference per colour channel between the screen's
// rectangle and a BGRA picture of its size.
double PictureDifference(const testsupport::XServer& x, const std::vector<uint8_t>& shot, const Rect& at,
                         const std::vector<uint8_t>& bgra) {
    if (bgra.size() != static_cast<size_t>(at.width) * at.height * 4 || bgra.empty()) return 255;
    double sum = 0;
    for (int y = 0; y < at.height; ++y)
        for (int xx = 0; xx < at.width; ++xx) {
            const uint32_t p = testsupport::ScreenPixel(x, shot, at.left + xx, at.top + y);
            const uint8_t* q = &bgra[(static_cast<size_t>(y) * at.width + xx) * 4];
            sum += std::abs(int(p & 255) - q[2]) + std::abs(int((p >> 8) & 255) - q[1]) +
                   std::abs(int((p >> 16) & 255) - q[0]);
        }
    return sum / (3.0 * at.width * at.height);
}

// The smallest difference between the view's picture and frames n-1..n+1.
double FrameDifference(const testsupport::XServer& x, const testsupport::TempDir& dir, const fs::path& file,
                       const std::vector<uint8_t>& shot, HWND view, int n, int last) {
    const Rect picture = DrawnPicture(x, shot, view);
    if (picture.width < 100 || picture.height < 100) return 255;
    double best = 255;
    for (int k = std::max(0, n - 1); k <= std::min(last, n + 1); ++k)
        best = std::min(best,
                        PictureDifference(x, shot, picture, FfmpegFrame(dir, file, k, picture.width, picture.height)));
    return best;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

std::vector<int16_t> FfmpegSound(const testsupport::TempDir& dir, const fs::path& file) {
    const fs::path out = dir / "decoded.s16";
    const testsupport::CommandResult r =
        testsupport::Run({"ffmpeg", "-v", "error", "-y", "-i", file.string(), "-vn", "-f", "s16le", "-ac", "1", "-ar",
                          std::to_string(kPcRate), out.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Samples(testsupport::ReadFile(out));
}

// How many samples from the first sound of `played` on equal `decoded`
// from the place where a window of `window` samples matches exactly;
// 0 when no place matches.
size_t MatchingRun(const std::vector<int16_t>& played, const std::vector<int16_t>& decoded, size_t window) {
    const auto first = std::find_if(played.begin(), played.end(), [](int16_t s) { return s != 0; });
    const size_t start = static_cast<size_t>(first - played.begin());
    if (played.size() - start < window || decoded.size() < window) return 0;
    for (size_t at = 0; at + window <= decoded.size(); ++at) {
        if (!std::equal(played.begin() + start, played.begin() + start + window, decoded.begin() + at)) continue;
        size_t n = window;
        while (start + n < played.size() && at + n < decoded.size() && played[start + n] == decoded[at + n]) ++n;
        return n;
    }
    return 0;
}

}  // namespace

TEST_F(GtkMainWindowTest, ShowsAndSoundsTheFrameItReportsAndSeeksByDrag) {
    if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg judges the outputs";
    const fs::path avi = maintest::SharedFixtures().aviFile;
    platform::UseDrives({});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    window->OpenDroppedPaths({avi.string()});
    Pump(500);
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()); })) << "PLAY was clicked";
    Pump(1000);
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return window->Paused() && !PlayerIsPlaying(window->Player()); }));
    Pump(400);

    // The paused picture is the frame at the window's position (or its neighbour).
    const int frame = window->SeekSlider().GetPos();
    const int last = window->SeekSlider().GetRangeMax();
    ASSERT_GT(frame, 0);
    const std::vector<uint8_t> shot = Shot((testsupport::BinaryRoot() / "tests/app/main-window-paused.png").string());
    EXPECT_LT(FrameDifference(server, dir, avi, shot, window->View().m_hWnd, frame, last), kFrameBound)
        << "frame " << frame;
    // and the comparison tells frames apart.
    EXPECT_GT(FrameDifference(server, dir, avi, shot, window->View().m_hWnd, (frame + last / 2) % last, last),
              2 * kFrameBound);

    // What the disk driver wrote is the recording's sound, sample for sample.
    const std::vector<int16_t> played = Samples(testsupport::ReadFile(dir / "sound.raw"));
    const size_t run = MatchingRun(played, FfmpegSound(dir, avi), kPcRate / 2);
    EXPECT_GE(run, static_cast<size_t>(kPcRate * 8 / 10)) << played.size() << " samples written";

    // A drag of the slider back to its first quarter: paused while held
    // with the position under the thumb, playing again when let go. Seeks
    // land on the start of the second under the thumb, so that sound and
    // picture start together.
    ClickAt(Centre(Item(layout_id::kPlay)));
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()); }));
    const int before = window->SeekSlider().GetPos();
    RECT track;
    platform::GetClientRect(window->SeekSlider().m_hWnd, &track);
    POINT o = {0, 0};
    platform::ClientToScreen(window->SeekSlider().m_hWnd, &o);
    const std::string y = std::to_string(o.y + track.bottom / 2);
    auto at = [&](int percent) { return std::to_string(o.x + track.right * percent / 100); };
    testsupport::Run({"xdotool", "mousemove", at(60), y, "mousedown", "1"});
    Pump(200);
    testsupport::Run({"xdotool", "mousemove", at(40), y});
    Pump(200);
    testsupport::Run({"xdotool", "mousemove", at(20), y});
    Pump(500);
    EXPECT_FALSE(PlayerIsPlaying(window->Player())) << "held";
    const int held = window->SeekSlider().GetPos();
    EXPECT_LT(held, before) << "the drag went back";
    EXPECT_GE(held, last / 10);
    EXPECT_LE(held, last * 3 / 10);
    const int second = held - held % kPcFps;
    const std::vector<uint8_t> heldShot = Shot((testsupport::BinaryRoot() / "tests/app/main-window-held.png").string());
    EXPECT_LT(FrameDifference(server, dir, avi, heldShot, window->View().m_hWnd, second, last), kFrameBound)
        << "held at " << held;
    testsupport::Run({"xdotool", "mouseup", "1"});
    ASSERT_TRUE(WaitFor([&] { return PlayerIsPlaying(window->Player()); })) << "plays on after the drag";
    // The slider keeps the thumb's place until the engine reports where
    // the seek landed; from there it counts on.
    int earliest = window->SeekSlider().GetPos();
    WaitFor(
        [&] {
            earliest = std::min(earliest, window->SeekSlider().GetPos());
            return false;
        },
        300);
    EXPECT_GE(earliest, second) << "held at " << held;
    EXPECT_LE(earliest, second + kPcFps / 10) << "held at " << held;
    const int resumed = window->SeekSlider().GetPos();
    EXPECT_TRUE(WaitFor([&] { return window->SeekSlider().GetPos() > resumed + 3; }, 3000)) << "played on";
}

// A picture of a size of no known kind (the simulator's 320x240) fills the
// view with its own aspect, centred, whether it comes from a card or from
// a PC file; it is ffmpeg's decode of the frame shown, scaled to that size.
TEST_F(GtkMainWindowTest, PictureOfAnOtherSizeIsScaledToFillTheView) {
    if (!testsupport::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg judges the picture";
    const fs::path card = maintest::CopyCard(dir, maintest::SharedFixtures().threeGroups, "card.img");
    platform::UseDrives({testsupport::ImageDrive('E', 0, card)});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    const fs::path folder = maintest::SharedFixtures().threeGroups.parent_path();
    const HWND view = window->View().m_hWnd;
    RECT client;
    platform::GetClientRect(view, &client);
    POINT origin = {0, 0};
    platform::ClientToScreen(view, &origin);
    ASSERT_GT(client.right * 3, client.bottom * 4) << "the view is wider than 4:3";

    const struct {
        const char* name;
        fs::path recording;
    } sources[] = {{"card", folder / "slot0"}, {"PC file", maintest::SharedFixtures().aviFile}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        if (source.recording.extension() == ".avi") window->OpenDroppedPaths({source.recording.string()});
        Pump(800);
        const std::vector<uint8_t> shot =
            Shot((testsupport::BinaryRoot() / ("tests/app/main-window-320x240-" + std::string(source.name) + ".png"))
                     .string());
        const Rect picture = DrawnPicture(server, shot, view);
        EXPECT_EQ(picture.top, origin.y);
        EXPECT_EQ(picture.height, client.bottom);
        EXPECT_NEAR(picture.width, client.bottom * 4 / 3, 2);
        EXPECT_NEAR(picture.left - origin.x, (client.right - picture.width) / 2, 2) << "centred";
        EXPECT_LT(FrameDifference(server, dir, source.recording, shot, view, window->SeekSlider().GetPos(),
                                  window->SeekSlider().GetRangeMax()),
                  kFrameBound);
    }
}
