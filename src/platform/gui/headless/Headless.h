#pragma once
// The headless front end: the whole windowing layer with no display. Each
// top-level window lives as its in-memory image; tests create windows, feed
// input through these helpers, pump messages and read state and pixels.
// Positions are client coordinates of the window named.

#include <cstdint>
#include <string>

#include "platform/gui/core/FrontEnd.h"
#include "platform/gui/core/WinTypes.h"

namespace platform::headless {

class HeadlessFrontEnd : public FrontEnd {
public:
    void ImageChanged(HWND hwnd, const RECT& r) override;
    void CursorChanged(HCURSOR cursor) override;
    int ImageChangeCount() const { return m_imageChanges; }
    HCURSOR LastCursor() const { return m_cursor; }

private:
    int m_imageChanges = 0;
    HCURSOR m_cursor = nullptr;
};

// Installs the headless front end for the scope (tests: one per test).
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    HeadlessFrontEnd& frontEnd() { return m_frontEnd; }

private:
    HeadlessFrontEnd m_frontEnd;
};

// Input, then the messages it caused are handled (PumpMessages).
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, UINT button = 0x01 /* VK_LBUTTON */);
void MouseUp(HWND hwnd, int x, int y, UINT button = 0x01);
void Click(HWND hwnd, int x, int y, UINT button = 0x01);
void DoubleClick(HWND hwnd, int x, int y, UINT button = 0x01);
void Wheel(HWND hwnd, int x, int y, int delta);
// A key press and release; character is what the key types (0: none).
void Key(UINT vk, uint32_t character = 0);
void KeyDown(UINT vk, uint32_t character = 0);
void KeyUp(UINT vk);
// Types UTF-8 text as character keys.
void Type(const std::string& utf8);
// Handles everything ready now; returns the number of messages dispatched.
int Pump();

// Pixels of a window's client area (COLORREF), and the whole top-level image as PNG.
COLORREF Pixel(HWND hwnd, int x, int y);
bool SaveWindowPng(HWND hwnd, const std::string& path);

}  // namespace platform::headless
