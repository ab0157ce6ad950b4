/*
 * Checks three services: opening an address with an external program, dropping files on a window,
 * and choosing files or folders. The first runs a small script that writes down its arguments, the
 * second a window procedure that unpacks the drop into globals, and the third a handler that
 * returns a preset answer. The opener and the handler are set through global calls, so their tests
 * reset them at the end.
 */
#include "controls_Fixture.h"

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

#include "platform/gui/dialogs/Choosers.h"
#include "platform/gui/shell/Shell.h"
#include "support/TestSupport.h"

using namespace controltest;
namespace hl = platform::headless;
using testsupport::TempDir;

namespace {

std::string WaitForFile(const std::filesystem::path& p) {
    // The opener runs on its own, so the file is polled for up to 500 × 10 ms, about five seconds.
    // The extra pause follows because the shell creates the output file before it has written to
    // it.
    for (int i = 0; i < 500 && !std::filesystem::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<uint8_t> bytes = testsupport::ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> g_dropped;
POINT g_dropPoint;
BOOL g_dropInClient;

LRESULT DropProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        // This index asks for the number of files instead of a name.
        const UINT n = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
            // The length from the first call leaves out the terminator, so one is added for it. A
            // 20-character path gives a size of 21, and the final zero falls on the string's own
            // terminator.
            DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
            g_dropped.push_back(name);
        }
        g_dropInClient = DragQueryPoint(drop, &g_dropPoint);
        // Releases the drop data, so names and point must be read before it.
        DragFinish(drop);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(ControlTest, ShellOpensUrlsWithAnArgumentListOnly) {
    TempDir dir;
    const std::filesystem::path out = dir / "argv.txt";
    const std::filesystem::path program = dir / "opener";
    // Each argument goes on its own line in brackets, so an address split into pieces would show
    // as several lines.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + out.string() + "'\n";
    testsupport::WriteFile(program, std::vector<uint8_t>(script.begin(), script.end()));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    SetShellOpenProgram(program.string());
    // The space, semicolon and $(id) would have meaning to a shell. The address must arrive whole
    // as the single argument, without "--param".
    const char* url = "https://maps.example/?q=1 2;touch x&y=$(id)";
    // ShellExecute reports success with a value above 32; error codes are 32 or less.
    EXPECT_GT(ShellExecute(nullptr, "open", url, "--param", nullptr, 1), 32);
    EXPECT_EQ(WaitForFile(out), std::string("[") + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));

    struct Case { const char* verb; const char* file; int want; };
    // Refused are a verb other than open, an empty or null file, a name that a program could read
    // as an option, and a name with a line break.
    const Case refused[] = {
        {"edit", "https://a.example/", SE_ERR_NOASSOC},
        {"open", "", SE_ERR_FNF},
        {nullptr, nullptr, SE_ERR_FNF},
        {"open", "--help", SE_ERR_FNF},
        {"open", "a\nb", SE_ERR_FNF},
    };
    for (const Case& c : refused) EXPECT_EQ(ShellExecute(nullptr, c.verb, c.file, nullptr, nullptr, 1), c.want);
    SetShellOpenProgram((dir / "missing-program").string());
    EXPECT_LE(ShellExecute(nullptr, "open", "https://a.example/", nullptr, nullptr, 1), 32);
    SetShellOpenProgram("");
}

TEST_F(ControlTest, DroppedFilesReachTheAcceptingWindow) {
    WNDCLASS wc;
    wc.lpfnWndProc = DropProc;
    wc.lpszClassName = "XhDropTarget";
    RegisterClass(&wc);
    HWND target = Make("XhDropTarget", "", 0, 20, 20, 200, 150, 9);
    HWND inner = Make(WC_STATIC, "", SS_NOTIFY, 10, 10, 50, 50, 10);
    SetParent(inner, target);
    // Places the static again after its change of parent, since child positions count from the
    // parent's client area. It now covers 10 to 60 both ways in the target.
    SetWindowPos(inner, nullptr, 10, 10, 50, 50, SWP_NOZORDER);
    g_dropped.clear();
    POINT p = {30, 25};   // over the inner static, which does not accept files
    // The drop point is given in screen coordinates.
    ClientToScreen(target, &p);
    EXPECT_FALSE(DropFiles(p, {"/tmp/a.avi"})) << "nobody accepts yet";
    DragAcceptFiles(target, TRUE);
    ASSERT_TRUE(DropFiles(p, {"/media/card/0001.avi", "/home/u/\xe4\xb8\xad.avi"}));
    hl::Pump();
    ASSERT_EQ(g_dropped.size(), 2u);
    EXPECT_EQ(g_dropped[1], "/home/u/\xe4\xb8\xad.avi");
    // The point comes back relative to the accepting target. Relative to the static under the
    // pointer it would be 20, 15.
    EXPECT_EQ(g_dropPoint.x, 30);
    EXPECT_EQ(g_dropPoint.y, 25);
    EXPECT_TRUE(g_dropInClient);
    EXPECT_FALSE(DropFiles(p, {}));
}

TEST_F(ControlTest, ChoosersAnswerThroughTheirHandler) {
    TempDir dir;
    testsupport::WriteFile(dir / "fw.bin", {1, 2, 3});
    std::vector<std::string> paths;
    ChooserRequest open;
    open.title = "FW Upload";
    open.filters = {{"Firmware (*.bin)", "*.bin"}};
    EXPECT_FALSE(RunChooser(open, &paths)) << "no handler: cancelled";

    std::vector<ChooserRequest> seen;
    std::string answer;
    // The handler reads answer by reference, so each case below only has to change that variable.
    SetChooserHandler([&](const ChooserRequest& r, std::vector<std::string>* out) {
        seen.push_back(r);
        if (answer.empty()) return false;
        out->push_back(answer);
        return true;
    });
    struct Case { ChooserRequest::Kind kind; std::string answer; bool ok; };
    // A handler's answer is checked before it counts: a file to open must exist, a file to save
    // may be new, and a folder must not be a plain file.
    const Case cases[] = {
        {ChooserRequest::OpenFile, (dir / "fw.bin").string(), true},
        {ChooserRequest::OpenFile, (dir / "missing.bin").string(), false},
        {ChooserRequest::OpenFile, "", false},
        {ChooserRequest::SaveFile, (dir / "new.kml").string(), true},
        {ChooserRequest::Folder, dir.path().string(), true},
        {ChooserRequest::Folder, (dir / "fw.bin").string(), false},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        ChooserRequest r = open;
        r.kind = c.kind;
        EXPECT_EQ(RunChooser(r, &paths), c.ok) << c.answer;
        // The vector is reused, so a refused case must also empty it; otherwise the path from the
        // first case would still be there in the second.
        EXPECT_EQ(paths.size(), c.ok ? 1u : 0u);
    }
    std::string folder;
    answer = dir.path().string();
    ASSERT_TRUE(ChooseFolder(m_parent, "Select The Backup Folder", "/", &folder));
    EXPECT_EQ(folder, dir.path().string());
    EXPECT_EQ(seen.back().kind, ChooserRequest::Folder);
    EXPECT_EQ(seen.back().owner, m_parent);
    // The handler refers to locals of this test and must not outlive them.
    SetChooserHandler(nullptr);
}
