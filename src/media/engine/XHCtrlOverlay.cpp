/*
 * Takes requested snapshots and draws the speed label while a frame is on its way to the screen.
 * RequestSnapshot stores the path, raises a flag for each channel and repaints; DrawOverlay then
 * clears its channel's flag and passes the frame to OnSnapShoting. The label comes after that,
 * drawn directly or, when the picture is rotated, through DrawTurnedText. Both channels share one
 * path, guarded by m_snapshotLock, while the flags are atomics.
 */
#include <cstring>

#include "media/engine/SpeedLabel.h"
#include "media/engine/XHCtrl.h"
#include "media/video/Snapshot.h"
#include "platform/draw/SurfaceDC.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Text.h"

namespace {

constexpr int kLabelTop = 16;
constexpr int kLabelTopSmall = 4;  // on surfaces below 640 x 480
constexpr int kLabelFromRight = 60;
constexpr platform::COLORREF kLabelColour = platform::RGB(0, 255, 0);
constexpr platform::COLORREF kOutlineColour = platform::RGB(0, 0, 0);

// The outline around the position in black, then the text in the colour.
void DrawOutlined(platform::HDC dc, int x, int y, const char* text, int length, platform::COLORREF colour, int d) {
    // The eight neighbours of the position, scaled by d: with d = 1 they form a ring one pixel
    // wide. The coloured text must come last, or the black copies would cover it.
    static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    platform::SetTextColor(dc, kOutlineColour);
    for (const auto& a : kAround) platform::TextOut(dc, x + a[0] * d, y + a[1] * d, text, length);
    platform::SetTextColor(dc, colour);
    platform::TextOut(dc, x, y, text, length);
}

}  // namespace

int XHCtrl::RequestSnapshot(int namingMode, int, int, const char* path) {
    // Refused only while both channels still wait. If just one does, the new request replaces the
    // path and raises both flags again, so the waiting channel also writes to the new path.
    if (m_snapshotRequest[0].load() && m_snapshotRequest[1].load()) return 0;
    if (!path || !path[0]) return 0;
    {
        platform::CriticalSectionLock lock(m_snapshotLock);
        m_snapshotNaming = namingMode;
        m_snapshotPath = path;
    }
    // Raised only after the path is stored, because a drawing thread that sees its flag reads the
    // path at once.
    for (auto& request : m_snapshotRequest) request.store(true);
    // A repaint draws the kept frame again, which takes the snapshot even
    // while playback is paused.
    Redraw();
    return 1;
}

void XHCtrl::OnSnapShoting(const _frame_t& frame) {
    std::string path;
    {
        // The path is copied so that the lock is not held while the picture is written, which
        // would block RequestSnapshot.
        platform::CriticalSectionLock lock(m_snapshotLock);
        path = m_snapshotPath;
    }
    // A failure is traced by the snapshot writers; the user is not told.
    TakeSnapshot(frame, DisplayMode(), path);
}

// The point font serves only to get a description at the right pixel height; the font returned is
// a second one with the weight changed. The caller must delete it, and gets null on failure. A
// height of 168 means 16.8 points.
platform::HFONT XHCtrl::CreateOsdFont(bool bold, int heightTenths) {
    platform::HFONT point = platform::CreatePointFont(heightTenths, "Arial", nullptr);
    if (!point) return nullptr;
    platform::LOGFONT lf;
    const bool described = platform::GetObject(point, sizeof lf, &lf) == static_cast<int>(sizeof lf);
    platform::DeleteObject(point);
    if (!described) return nullptr;
    lf.lfWeight = bold ? platform::FW_BOLD : platform::FW_NORMAL;
    return platform::CreateFontIndirect(&lf);
}

void XHCtrl::DrawOverlay(int channel, CDDS7Ctx& surface, const _frame_t& frame, int labelIndex, int, int) {
    // The exchange reads and clears the flag in one step, so one request gives one snapshot per
    // channel. It stands before the label checks because at normal speed the function returns
    // there.
    if (Valid(channel) && m_snapshotRequest[channel].exchange(false)) OnSnapShoting(frame);
    if (!SpeedLabelShown(labelIndex) || m_hold.load() != 0 || !surface.Surface()) return;
    platform::SurfaceDC surfaceDC(*surface.Surface());
    platform::HDC dc = surfaceDC.Get();
    if (!dc) return;
    platform::SetBkMode(dc, platform::TRANSPARENT);
    platform::HFONT font = CreateOsdFont(true, m_labelFontHeight);
    if (!font) return;
    platform::HGDIOBJ previous = platform::SelectObject(dc, font);
    const bool small = SurfaceWidth() < 640 || SurfaceHeight() < 480;
    const int y = small ? kLabelTopSmall : kLabelTop;
    const int width = static_cast<int>(PictureWidth());
    // In mode 1 the label stands 60 pixels left of the picture's middle, otherwise 60 pixels left
    // of its right edge: for a width of 640 that is x = 260 or x = 580.
    const int x = DisplayMode() == 1 ? width / 2 - kLabelFromRight : width - kLabelFromRight;
    // Not null here, as strlen requires: SpeedLabelShown has let only 2 to 9 through.
    const char* label = SpeedLabelText(labelIndex);
    DrawOutlinedText(dc, x, y, label, static_cast<int>(std::strlen(label)), kLabelColour, 1);
    // The old font goes back first, since a font should not be deleted while it is selected into a
    // device context.
    platform::SelectObject(dc, previous);
    platform::DeleteObject(font);
}

void XHCtrl::DrawOutlinedText(platform::HDC dc, int x, int y, const char* text, int length,
                              platform::COLORREF colour, int outlineWidth) {
    if (RotateFlag())
        DrawTurnedText(dc, x, y, text, length, colour, outlineWidth);
    else
        DrawOutlined(dc, x, y, text, length, colour, outlineWidth);
}

// The drawing layer has no world transform: the text is drawn upright on a
// scratch copy of the spot it lands on when turned by 180 degrees about the
// picture's centre, and the scratch is copied back turned.
void XHCtrl::DrawTurnedText(platform::HDC dc, int x, int y, const char* text, int length,
                            platform::COLORREF colour, int outlineWidth) {
    platform::SIZE extent{};
    if (!platform::GetTextExtentPoint32(dc, text, length, &extent)) return;
    const int d = outlineWidth;
    // The box is wider than the text by the outline on each side, so the ring is not cut off.
    const int left = x - d, top = y - d;
    const int boxWidth = extent.cx + 2 * d, boxHeight = extent.cy + 2 * d;
    const int turnX = static_cast<int>(PictureWidth()) - 1, turnY = static_cast<int>(PictureHeight()) - 1;
    platform::HDC scratch = platform::CreateCompatibleDC(dc);
    if (!scratch) return;
    platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, boxWidth, boxHeight);
    if (!bitmap) {
        platform::DeleteDC(scratch);
        return;
    }
    platform::HGDIOBJ previousBitmap = platform::SelectObject(scratch, bitmap);
    // The scratch context starts with a default font; it needs the one the text was measured with.
    platform::HGDIOBJ previousFont = platform::SelectObject(scratch, platform::GetCurrentObject(dc, platform::OBJ_FONT));
    platform::SetBkMode(scratch, platform::TRANSPARENT);
    // Visits each scratch pixel together with its turned place in the picture. With a picture
    // width of 640 and left = 579, column 0 maps to 639 - 579 = 60 and column 1 to 59.
    auto each = [&](auto&& copy) {
        for (int j = 0; j < boxHeight; ++j)
            for (int i = 0; i < boxWidth; ++i) copy(i, j, turnX - (left + i), turnY - (top + j));
    };
    // The background is fetched turned and later put back turned, so it ends up unchanged and only
    // the text appears upside down. Pixels outside the surface read as CLR_INVALID and are skipped
    // both ways.
    each([&](int i, int j, int tx, int ty) {
        const platform::COLORREF under = platform::GetPixel(dc, tx, ty);
        if (under != platform::CLR_INVALID) platform::SetPixel(scratch, i, j, under);
    });
    DrawOutlined(scratch, d, d, text, length, colour, d);
    each([&](int i, int j, int tx, int ty) {
        if (platform::GetPixel(dc, tx, ty) != platform::CLR_INVALID)
            platform::SetPixel(dc, tx, ty, platform::GetPixel(scratch, i, j));
    });
    platform::SelectObject(scratch, previousFont);
    platform::SelectObject(scratch, previousBitmap);
    platform::DeleteObject(bitmap);
    platform::DeleteDC(scratch);
}
