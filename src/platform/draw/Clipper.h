#pragma once
// Binds a primary surface to the window it may draw into: blits and fills
// reach only that window's visible client area.

#include "platform/draw/PresentWindow.h"

namespace platform {

class Clipper {
public:
    void SetWindow(PresentWindow* window) { m_window = window; }
    PresentWindow* Window() const { return m_window; }

private:
    PresentWindow* m_window = nullptr;
};

}  // namespace platform
