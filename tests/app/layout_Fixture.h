#pragma once
// A stand-in main window for the layout engine: a top-level window with the
// controls and buttons as plain child windows of their ids, and an owner that
// records what the engine asks of the main window.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <string>

#include "app/Layout.h"
#include "app/SkinGeometry.h"
#include "platform/gui/headless/Headless.h"

namespace platform {
// Readable rectangles in failure messages.
void PrintTo(const CRect& r, std::ostream* os);
}  // namespace platform

namespace layouttest {

constexpr int kButtonSize = 24;

class StubOwner : public LayoutOwner {
public:
    int mode = 2;
    std::map<HWND, int> bitmaps;
    int sliderChannel = 0;
    int sliderActive = 0;
    std::vector<int> columnWidths;
    int refills = 0;
    int verticalGrid = 0;
    int playButtonUpdates = 0;

    std::string language = "en";

    int ViewSizeMode() const override { return mode; }
    std::string LanguageText(int stringId, const char* english) const override {
        return language == "en" ? english : language + ":" + std::to_string(stringId);
    }
    void SkinButton(HWND button, int bitmapId) override {
        bitmaps[button] = bitmapId;
        SetWindowPos(button, nullptr, 0, 0, kButtonSize, kButtonSize, SWP_NOMOVE | SWP_NOZORDER);
    }
    void SetSliderBitmaps(int channel, int active) override {
        sliderChannel = channel;
        sliderActive = active;
    }
    void SetListColumnWidths(const int* widths, int count) override { columnWidths.assign(widths, widths + count); }
    void PlaceGridVertically() override { ++verticalGrid; }
    void RefillGrid() override { ++refills; }
    void UpdatePlayButton() override { ++playButtonUpdates; }
};

// The window's rectangle in its parent's client coordinates (screen for a
// top-level window).
CRect Placed(HWND window);
bool Visible(HWND window);  // its own WS_VISIBLE
bool TopLevel(HWND window);
bool Framed(HWND window);   // has a sizing frame
HWND MakeStandIn(DWORD style, int x, int y, int width, int height, HWND parent, int id = 0);

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest();
    ~LayoutTest() override;

    // Builds the stand-in main window on a screen of the given size and
    // initialises the layout in the given view size mode.
    void Start(int screenWidth, int screenHeight, int mode);
    HWND Child(int id) const { return GetDlgItem(controls.body, id); }
    void SetMode(int mode, bool dockPass = true) {
        owner.mode = mode;
        layout.Relayout(dockPass);
    }
    // A pop-out window as the main window creates it: a child without frame.
    HWND MakeChildPopOut(int width, int height);
    // A pop-out window floating on its own with caption and sizing frame.
    HWND MakeFloatingPopOut(int x, int y, int width, int height);
    void OpenGSensor(HWND window);
    void OpenMap(HWND window);

    platform::headless::Session session;
    StubOwner owner;
    SkinGeometry skin;
    CObjLayout layout;
    LayoutControls controls;
    std::unique_ptr<CToolTipCtrl> tips;
};

}  // namespace layouttest
