/*
 * Starts Xvfb as a child, learns its display number through a pipe and stops it with the object.
 * Screenshot captures the root window with xwd and has convert turn it into raw RGB, which
 * ScreenPixel then indexes using the server's width.
 */
#include "support/XServer.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

XServer::XServer(int width, int height) : m_width(width), m_height(height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child drops the read end but inherits the write end, whose number is passed after
    // -displayfd.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                          nullptr};
    // Zero marks a failed spawn, so neither the read loop nor the destructor uses the pid.
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // With this copy closed, an Xvfb that exits early ends the read loop instead of leaving it
    // blocked.
    close(fds[1]);
    std::string number;
    char c;
    while (m_pid && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) m_display = ":" + number;
}

XServer::~XServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status;
        waitpid(m_pid, &status, 0);
    }
}

bool Screenshot(const XServer& server, const TempDir& dir, std::vector<uint8_t>* rgb, const std::string& keepPng) {
    const std::string xwd = (dir / "root.xwd").string(), raw = (dir / "root.rgb").string();
    if (Run({"xwd", "-root", "-silent", "-display", server.display(), "-out", xwd}).exitCode != 0) return false;
    if (Run({"convert", xwd, "-depth", "8", "rgb:" + raw}).exitCode != 0) return false;
    if (!keepPng.empty() && Run({"convert", xwd, "png:" + keepPng}).exitCode != 0) return false;
    *rgb = ReadFile(raw);
    // Three bytes per pixel: 1024 by 768 needs 2359296.
    return rgb->size() == static_cast<size_t>(server.width()) * static_cast<size_t>(server.height()) * 3u;
}

uint32_t ScreenPixel(const XServer& server, const std::vector<uint8_t>& rgb, int x, int y) {
    // At width 1024, pixel (2, 1) starts at byte (1024 + 2) * 3 = 3078; x and y must lie inside
    // the screen.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(server.width()) + static_cast<size_t>(x)) * 3;
    return static_cast<uint32_t>(rgb[at]) | static_cast<uint32_t>(rgb[at + 1]) << 8 |
           static_cast<uint32_t>(rgb[at + 2]) << 16;
}

}  // namespace testsupport
