#pragma once
// A window of the windowing layer as a presentation target: its client
// area in the top-level window's image, written under that image's lock.

#include <memory>

#include "platform/draw/PresentWindow.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

class WindowImageAccess;

class GuiPresentWindow : public PresentWindow {
public:
    explicit GuiPresentWindow(HWND hwnd);
    ~GuiPresentWindow() override;

    ClientInfo Client() override;
    void ScreenSize(int* width, int* height) override;
    bool LockClient(SurfaceLock* out, DrawRect* writable) override;
    void UnlockClient(const DrawRect& changed) override;

private:
    HWND m_hwnd;
    std::unique_ptr<WindowImageAccess> m_access;
};

}  // namespace platform
