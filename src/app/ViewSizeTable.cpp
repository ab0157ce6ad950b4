/*
 * Maps a view size mode to pixels; modes -1 and 6 both give 640 by 360.
 */
#include "app/ViewSizeTable.h"

const ViewSize ViewSizeTable[kViewSizeModeCount] = {
    {1280, 720}, {848, 480}, {640, 360}, {1280, 480}, {848, 320}, {640, 240},
};

ViewSize ViewSizeForMode(int mode) {
    if (mode < 0 || mode >= kViewSizeModeCount) mode = kStartViewSizeMode;
    return ViewSizeTable[mode];
}
