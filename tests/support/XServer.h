#pragma once
// A private X server (Xvfb) for the tests of the GTK front end, and
// screenshots of its screen.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace testsupport {

// Starts Xvfb with one 1024 x 768 screen; the display number comes back
// through -displayfd. display() is empty when it did not start.
class XServer {
public:
    static constexpr int kWidth = 1024, kHeight = 768;
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// The whole screen as raw RGB (3 bytes a pixel), through xwd and
// ImageMagick; a copy is kept as PNG in the folder when png is given.
bool Screenshot(const std::string& display, const TempDir& dir, std::vector<uint8_t>* rgb,
                const std::string& png = {});

}  // namespace testsupport
