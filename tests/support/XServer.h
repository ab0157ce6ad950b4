#pragma once
// A private X server (Xvfb) for tests of the GTK front end, and the root
// window's pixels through xwd and ImageMagick.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/TestSupport.h"

namespace testsupport {

class XServer {
public:
    // The display number comes back through -displayfd.
    XServer(int width = 1024, int height = 768);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // Empty when Xvfb did not start.
    const std::string& display() const { return m_display; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    pid_t m_pid = 0;
    std::string m_display;
    int m_width, m_height;
};

// The root window as RGB bytes, row by row; false when a tool failed.
// `keepPng` (may be empty) also saves it as PNG there.
bool Screenshot(const XServer& server, const TempDir& dir, std::vector<uint8_t>* rgb,
                const std::string& keepPng = {});
// The pixel at (x, y) of a screenshot as 0x00BBGGRR.
uint32_t ScreenPixel(const XServer& server, const std::vector<uint8_t>& rgb, int x, int y);

}  // namespace testsupport
