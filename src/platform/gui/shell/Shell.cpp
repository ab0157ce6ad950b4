/*
 * Opens files and URLs by starting a handler program, and carries file drops to windows.
 * ShellExecute checks its arguments and hands over to Spawn, which does not wait for the program
 * to finish. DropFiles packs the paths and the point into a drop object and posts it with
 * WM_DROPFILES; the receiver reads it through the DragQuery functions, using wParam as the handle.
 */
#include "platform/gui/shell/Shell.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/base/Trace.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/Window.h"

extern char** environ;

XH_TRACE_ROUTINE(ShellTrace, "shell")

struct platform::HDROP__ {
    std::vector<std::string> files;
    POINT point;   // client coordinates of the target
    bool inClient = true;
};

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_program;

std::string OpenProgram() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_program.empty() ? "xdg-open" : g_program;
}

bool Spawn(const std::string& program, const std::string& argument) {
    // The list must end with a null pointer for posix_spawnp. The argument stays one piece, so
    // spaces or quotes in it are not interpreted.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        ShellTrace("cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return false;
    }
    // Reaped in the background so the window thread never waits for it.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait with EINTR; trying again keeps the child from staying a
        // zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

void SetShellOpenProgram(const std::string& program) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_program = program;
}

int ShellExecute(HWND, const char* verb, const char* file, const char*, const char*, int) {
    if (verb && *verb && std::strcmp(verb, "open") != 0) return SE_ERR_NOASSOC;
    if (!file || !*file || file[0] == '-' || std::strpbrk(file, "\r\n")) return SE_ERR_FNF;
    return Spawn(OpenProgram(), file) ? 42 : SE_ERR_NOASSOC;
}

BOOL DropFiles(POINT screen, const std::vector<std::string>& paths) {
    if (paths.empty()) return FALSE;
    HWND target = WindowFromPoint(screen);
    while (target && !(GetWindowLong(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) target = GetAncestorParent(target);
    if (!target) return FALSE;
    auto drop = std::make_shared<HDROP__>();
    drop->files = paths;
    drop->point = screen;
    ScreenToClient(target, &drop->point);
    RECT client;
    GetClientRect(target, &client);
    // A drop on the target's frame has a point outside the client area; DragQueryPoint then
    // answers FALSE but still fills in the point.
    drop->inClient = PtInRect(&client, drop->point) != 0;
    const WPARAM handle = reinterpret_cast<WPARAM>(drop.get());
    // The message carries a shared owner, so the raw pointer in wParam outlives this function's
    // own reference.
    return PostMessageOwned(target, WM_DROPFILES, handle, std::shared_ptr<void>(drop));
}

UINT DragQueryFile(HDROP drop, UINT index, char* buf, UINT size) {
    if (!drop) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size()) return 0;
    const std::string& file = drop->files[index];
    if (!buf) return static_cast<UINT>(file.size());
    if (size == 0) return 0;
    // One byte is kept for the terminator: "/tmp/a" with size 5 copies "/tmp" and returns 4.
    const size_t n = std::min<size_t>(file.size(), size - 1);
    file.copy(buf, n);
    buf[n] = 0;
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* clientPoint) {
    if (!drop || !clientPoint) return FALSE;
    *clientPoint = drop->point;
    return drop->inClient;
}

void DragFinish(HDROP) {}

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    const LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
    SetWindowLong(hwnd, GWL_EXSTYLE, accept ? (ex | static_cast<LONG>(WS_EX_ACCEPTFILES)) : (ex & ~static_cast<LONG>(WS_EX_ACCEPTFILES)));
}

}  // namespace platform
