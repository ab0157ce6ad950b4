#pragma once
// Where a decoded picture is scaled to and where it is presented: pure
// integer geometry (division truncates toward zero, as the presentation
// always did). Rectangles are in the view's client coordinates; a
// full-screen view's client area is the whole screen.

#include <cstdint>

struct PresentRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PresentRect&) const = default;
};

// 1 = 640x480, 2 = 1280x720, 3 = 1280x480, 4 = 720x480, 5 = 720x576,
// 6 = 640x390, 7 = 640x360, 0 = any other size.
uint8_t AspectTypeOf(int width, int height);

struct ScaleFit {
    PresentRect rect;  // the presentation rectangle fitted to the picture
    int width = 0;     // the size the picture is scaled to
    int height = 0;
};

struct ScaleInput {
    PresentRect rect;  // the view's client rectangle, or (0, 0, picture size) in full screen
    int pictureWidth = 0, pictureHeight = 0;
    bool fullScreen = false;
    int screenWidth = 0, screenHeight = 0;
    int surfaceWidth = 0, surfaceHeight = 0;  // the scaled picture must fit the surface
};

ScaleFit FitScaling(const ScaleInput& in);

// The reduced-resolution decode level for a picture scaled to the size:
// 2 (a quarter) when the size is at most a quarter of the picture in both
// directions, 1 (half) when at most half, else 0 (full size).
int ReducedDecodeLevel(int pictureWidth, int pictureHeight, int scaledWidth, int scaledHeight);

// What the last presentation used; a change clears the screen behind it.
struct PresentState {
    uint8_t aspectType = 0;
    int displayMode = 0;
    uint8_t stretch = 1;
};

struct PresentInput {
    PresentRect window;  // the view's client rectangle
    bool fullScreen = false;
    int screenWidth = 0, screenHeight = 0;
    uint8_t stretch = 1;  // full screen: 0 keeps the aspect, else fills the screen
    PresentRect source;   // the fitted presentation rectangle of FitScaling
    int scaledWidth = 0, scaledHeight = 0;
    uint8_t aspectType = 0;
    int displayMode = 0;  // 0 whole frame, 1 left view, 2 right view
};

struct PresentPlan {
    PresentRect dest;    // in the view
    PresentRect source;  // in the video surface
    bool clearView = false;
};

// The destination and source of one presentation; updates the last state.
PresentPlan PlanPresent(const PresentInput& in, PresentState& last);
