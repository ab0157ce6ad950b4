#pragma once
// The six video view sizes, by view size mode 0 to 5.

constexpr int kViewSizeModeCount = 6;
constexpr int kStartViewSizeMode = 2;

struct ViewSize {
    int width;
    int height;
};

extern const ViewSize ViewSizeTable[kViewSizeModeCount];

// The size of a mode; a mode out of range gets the start mode's size.
ViewSize ViewSizeForMode(int mode);
