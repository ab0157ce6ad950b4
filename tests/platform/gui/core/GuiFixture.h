#pragma once
// Shared pieces of the windowing tests: a headless session per test and a
// window class whose procedure a test supplies as a lambda.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/core/Afx.h"
#include "platform/gui/headless/Headless.h"

namespace guitest {

using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

// A window class "GuiTest" whose windows call the handler stored for them
// (per window) before the default procedure.
HWND MakeWindow(DWORD style, int x, int y, int w, int h, HWND parent, Handler handler, int id = 0,
                DWORD exStyle = 0, const char* className = "GuiTest");
void SetHandler(HWND hwnd, Handler handler);
// Registers a class with the given style and background on first use.
const char* TestClass(const char* name, UINT style, HBRUSH background);

// A handler that fills the client area with a colour on WM_PAINT and logs the paint.
Handler Painter(COLORREF color, std::vector<HWND>* log = nullptr);

class GuiTest : public ::testing::Test {
protected:
    void TearDown() override;
    platform::headless::Session session;
};

}  // namespace guitest
