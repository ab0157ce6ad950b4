#pragma once
// The skin record: the design geometry and colours of the main window.
// The main window keeps a copy of the default record and hands the layout
// engine a pointer to it; the GPS panel changes a few fields while the main
// window is built.

#include "platform/gui/core/Afx.h"

struct SkinPoint {
    int x;
    int y;
};

struct SkinRect {
    int x;
    int y;
    int width;
    int height;
};

struct SkinGeometry {
    unsigned char settingsFlag;     // GPS panel, map and KML buttons, stored settings used
    unsigned char mapDefault;       // map window opens by default
    unsigned char gsensorButtonFlag;  // G-sensor button shown
    unsigned char m_bGsensorDef;    // G-sensor window opens by default
    unsigned char sliderFlag;       // seek slider shown, in its own row under the view
    SkinPoint windowPosition;
    SkinPoint windowSize;
    SkinPoint videoOrigin;          // view origin in view sizes 1 to 5
    SkinPoint videoSize;
    int sliderHeight;
    SkinRect gridRect;
    SkinPoint gsensorPosition;
    SkinPoint gsensorStrip;         // x: slider width beside an open G-sensor; y: docked strip height
    SkinRect gpsPanelRect;
    SkinRect arrowRect;
    COLORREF listBackground;
    COLORREF gridCellColours[2];
    COLORREF progressColours[4];    // bar, background, text on background, text on bar
    COLORREF listColours[4];        // item text, item background, second text, second background
    COLORREF viewFill;
    COLORREF gsensorBackground;
    SkinPoint minimisePosition;
    SkinPoint exitPosition;
    SkinPoint layoutButtonPositions[11];
};

// Index of the speed-unit buttons' place among the layout button positions.
constexpr int kSkinMphPosition = 7;
constexpr int kSkinKmhPosition = 8;

const SkinGeometry& DefaultSkinGeometry();
