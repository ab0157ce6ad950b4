/*
 * Works out in integers how large a picture is scaled and which part of the surface goes to which
 * part of the view. FitScaling fits the client rectangle and gives the scaled size; both feed
 * PlanPresent, which picks the destination and source. The switches use the type numbers of
 * AspectTypeOf, so its table and they must change together. The only memory between calls is the
 * caller's PresentState.
 */
#include "media/video/PresentGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// A negative e widens the rectangle instead, which is why FitBox tests the sign first.
void NarrowBy(PresentRect& r, int e) {
    r.left += e;
    r.right -= e;
}

void LowerBy(PresentRect& r, int c) {
    r.top += c;
    r.bottom -= c;
}

// Centres a box of 2 x half the width (or height) in the rectangle.
void CentreWidth(PresentRect& r, int half) {
    // An odd width keeps its spare pixel: 0 to 1001 with half 320 becomes 180 to 821, which is 641
    // wide.
    int w = r.Width();
    r.left = r.left + w / 2 - half;
    r.right = r.right - w / 2 + half;
}

void CentreHeight(PresentRect& r, int half) {
    int h = r.Height();
    r.top = r.top + h / 2 - half;
    r.bottom = r.bottom - h / 2 + half;
}

// Letterbox (or pillarbox) the rectangle to num:den, whichever fits.
void FitBox(PresentRect& r, int num, int den) {
    // Dividing first drops remainders: 1000 x 500 at 16:9 gives 55 * 16 = 880, so 60 comes off
    // each side.
    int w = r.Width(), h = r.Height();
    int e = (w - (h / den) * num) / 2;
    if (e > 0) {
        NarrowBy(r, e);
        return;
    }
    // No width was to spare: 800 x 600 at 16:9 gives 50 * 9 = 450, so 75 comes off top and bottom.
    int c = (h - (w / num) * den) / 2;
    if (c > 0) LowerBy(r, c);
}

// The largest box of the picture's aspect in the rectangle, centred.
void FitAspect(PresentRect& r, int pictureWidth, int pictureHeight) {
    const int64_t w = r.Width(), h = r.Height();
    // Multiplying first, in 64 bits, loses less than FitBox does. FitScaling has ruled out a zero
    // pictureHeight.
    const int64_t widthAtHeight = h * pictureWidth / pictureHeight;
    if (widthAtHeight < w) {
        NarrowBy(r, static_cast<int>((w - widthAtHeight) / 2));
        return;
    }
    LowerBy(r, static_cast<int>((h - w * pictureHeight / pictureWidth) / 2));
}

// Pictures of a fixed size: 1:1 in larger windows, with the given centred
// width (half) and height (limit, halfHeight); smaller windows fit the box.
void FitFixed(PresentRect& d, int maxWidth, int maxHeight, int halfWidth, int halfHeight, int e) {
    int w = d.Width(), h = d.Height();
    // A wide but low window cannot hold the picture 1:1, so it takes e: type 7 in 1920 x 300 gives
    // e = 696 and a box of 528 x 300.
    if (w > maxWidth) {
        if (h < maxHeight)
            NarrowBy(d, e);
        else
            CentreWidth(d, halfWidth);
    }
    if (h > maxHeight) CentreHeight(d, halfHeight);
}

void FitDestination(PresentRect& d, uint8_t type) {
    int w = d.Width(), h = d.Height();
    switch (type) {
        case 1: {
            int e = (w - (h / 3) * 4) / 2;
            if (w <= 640 && h <= 480)
                NarrowBy(d, e);
            else
                FitFixed(d, 640, 480, 315, 240, e);
            break;
        }
        case 2:
            FitBox(d, 16, 9);
            break;
        case 4: {
            int e = (w - (h / 2) * 3) / 2;
            if (w <= 720 && h <= 480) {
                FitBox(d, 3, 2);
                d.left += 5;
                d.right += 5;
            } else {
                FitFixed(d, 720, 480, 360, 240, e);
            }
            break;
        }
        case 5: {
            int e = (w - (h / 4) * 5) / 2;
            if (w <= 720 && h <= 576)
                FitBox(d, 5, 4);
            else
                FitFixed(d, 720, 576, 315, 240, e);
            break;
        }
        case 6:
        case 7: {
            int maxHeight = type == 6 ? 390 : 360;
            int e = (w - (h / 9) * 16) / 2;
            if (w <= 640 && h <= maxHeight)
                NarrowBy(d, e);
            else
                FitFixed(d, 640, maxHeight, 320, maxHeight / 2, e);
            break;
        }
        default:
            break;  // 3 and 0: as the window
    }
}

// Full screen keeping the aspect.
void FitFullScreen(PresentRect& d, uint8_t type, int mode, int sw, int sh) {
    // g is the picture's height at full screen width and m its side margin at full height; a
    // positive m wins. Type 1 on 1920 x 1080 gives m = 240. On 1024 x 1280 m is -340, so c = 256
    // comes off top and bottom.
    int g = (sw / 4) * 3;
    int m = 0;
    switch (type) {
        case 1:
            m = (sw - (sh / 3) * 4) / 2;
            break;
        case 2:
            m = (sw - (sh / 9) * 16) / 2;
            g = (sw / 16) * 9;
            break;
        case 3:
            if (mode == 1 || mode == 2) {
                // One view of a 1280 x 480 frame is 4:3. PlanPresent has already changed d for the
                // single view, so the fit starts again from the whole screen.
                d = PresentRect{0, 0, sw, sh};
                m = (sw - (sh / 3) * 4) / 2;
                if (m > 0) {
                    d.left = m;
                    d.right = sw - m;
                }
                int l = (sh - g) / 2;
                if (l > 0) {
                    d.top = l;
                    d.bottom = sh - l;
                }
                return;
            }
            // Both views together are 8:3: 1920 x 1080 gives a negative m, g = 720 and bars of
            // 180.
            m = (sw - (sh / 3) * 8) / 2;
            g = (sw / 8) * 3;
            break;
        default:
            return;
    }
    if (m > 0) {
        NarrowBy(d, m);
        return;
    }
    int c = (sh - g) / 2;
    if (c > 0) LowerBy(d, c);
}

// The scaled picture, or one half of it for the one-view modes.
PresentRect ScaledSource(int width, int height, int mode) {
    if (mode == 1) return {0, 0, width / 2, height};
    if (mode == 2) return {width / 2, 0, width, height};
    return {0, 0, width, height};
}

}  // namespace

uint8_t AspectTypeOf(int width, int height) {
    struct Size {
        int w, h;
    };
    static constexpr Size kSizes[] = {{640, 480}, {1280, 720}, {1280, 480}, {720, 480},
                                      {720, 576}, {640, 390},  {640, 360}};
    // The place in the table plus one is the type, so a new size belongs at the end, with the
    // bound of 7 raised.
    for (uint8_t i = 0; i < 7; ++i)
        if (kSizes[i].w == width && kSizes[i].h == height) return static_cast<uint8_t>(i + 1);
    return 0;
}

ScaleFit FitScaling(const ScaleInput& in) {
    ScaleFit fit;
    fit.rect = in.rect;
    PresentRect& r = fit.rect;
    int w = r.Width(), h = r.Height();
    switch (AspectTypeOf(in.pictureWidth, in.pictureHeight)) {
        case 1:
            NarrowBy(r, (w - (h / 3) * 4) / 2);  // may widen R
            break;
        case 2:
        case 4:
        case 5: {
            int num = 16, den = 9;
            if (in.pictureWidth == 720) {
                num = in.pictureHeight == 480 ? 3 : 5;
                den = in.pictureHeight == 480 ? 2 : 4;
            }
            int e = (w - (h / den) * num) / 2;
            // For 1280 x 720 in 1000 x 800, e is -204, so f = 62 * 9 = 558 and g = 121 leave 1000
            // x 558.
            int f = (w / num) * den;
            if (e > 0) {
                NarrowBy(r, e);
            } else {
                int g = (h - f) / 2;
                if (g > 0) LowerBy(r, g);
            }
            break;
        }
        case 0:
            // A size of no known kind: scaled to fit R with its own aspect,
            // centred, rather than drawn at its own size in a corner.
            if (in.pictureWidth > 0 && in.pictureHeight > 0 && w > 0 && h > 0) {
                FitAspect(r, in.pictureWidth, in.pictureHeight);
                fit.width = r.Width();
                fit.height = r.Height();
            }
            break;
        default:
            break;
    }
    // Listed sizes are capped at the picture's own, while type 0 may grow: 320 x 240 in a 640 x
    // 480 rectangle scales to 640 x 480.
    if (AspectTypeOf(in.pictureWidth, in.pictureHeight) != 0) {
        fit.width = std::min(in.pictureWidth, r.Width());
        fit.height = std::min(in.pictureHeight, r.Height());
    }
    if (in.fullScreen && (in.screenWidth < in.pictureWidth || in.screenHeight < in.pictureHeight)) {
        fit.width = in.screenWidth;
        fit.height = in.screenHeight;
    }
    // Comes last so that it also bounds the screen size set above; an inverted rectangle ends as
    // 0.
    fit.width = std::max(0, std::min(fit.width, in.surfaceWidth));
    fit.height = std::max(0, std::min(fit.height, in.surfaceHeight));
    return fit;
}

PresentPlan PlanPresent(const PresentInput& in, PresentState& last) {
    PresentPlan plan;
    PresentRect& d = plan.dest;
    d = in.window;
    // The state is updated in the same step, so one change asks for one clear.
    if (in.aspectType != last.aspectType || in.displayMode != last.displayMode) {
        last.aspectType = in.aspectType;
        last.displayMode = in.displayMode;
        plan.clearView = true;
    }
    if (!in.fullScreen) {
        if (in.aspectType == 0 && in.source.Width() > 0 && in.source.Height() > 0)
            d = in.source;  // fitted and centred by FitScaling
        else
            FitDestination(d, in.aspectType);
    }
    if (in.displayMode == 1 || in.displayMode == 2) {
        // A centred 4:3 box plus three pixels at each side: 1280 x 480 gives e = 320 and columns
        // 317 to 963.
        int e = (d.Width() - (d.Height() / 3) * 4) / 2;
        d.left = d.left + e - 3;
        d.right = d.right - e + 3;
    }

    bool big = d.Height() > 720 || d.Width() > 1280;
    PresentRect& s = plan.source;
    if (in.fullScreen || big) {
        // The picture as scaled, stretched to the destination.
        s = ScaledSource(in.scaledWidth, in.scaledHeight, in.displayMode);
    } else if (in.displayMode == 1) {
        s = {0, 0, in.source.Width() / 2 - 1, in.source.Height()};
    } else if (in.displayMode == 2) {
        s = {in.source.Width() / 2, 0, in.source.Width(), in.source.Height()};
    } else {
        s = {0, 0, d.Width(), d.Height()};
    }

    if (in.fullScreen) {
        if (in.stretch != last.stretch) {
            last.stretch = in.stretch;
            plan.clearView = true;
        }
        if (in.stretch == 0)
            FitFullScreen(d, in.aspectType, in.displayMode, in.screenWidth, in.screenHeight);
        else
            d = in.window;
    }
    return plan;
}

int ReducedDecodeLevel(int pictureWidth, int pictureHeight, int scaledWidth, int scaledHeight) {
    if (scaledWidth <= 0 || scaledHeight <= 0) return 0;
    int level = 0;
    // Both directions must fit: 1280 x 480 scaled to 320 x 200 reaches level 1 with 640 x 400, but
    // not 2, as 800 exceeds 480.
    while (level < 2 && int64_t(scaledWidth) << (level + 1) <= pictureWidth &&
           int64_t(scaledHeight) << (level + 1) <= pictureHeight)
        ++level;
    return level;
}
