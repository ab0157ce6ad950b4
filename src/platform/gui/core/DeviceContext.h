#pragma once
// Internal: device contexts and the drawing surface a DC resolves to.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gui/core/GdiObjects.h"

namespace platform {

struct DcState {
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    std::shared_ptr<PenObj> pen;
    std::shared_ptr<BrushObj> brush;
    std::shared_ptr<FontObj> font;
    std::shared_ptr<BitmapObj> bitmap;  // memory DCs
    HGDIOBJ hPen = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hFont = nullptr;
    HGDIOBJ hBitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    POINT pos{0, 0};
    UINT textAlign = 0;
    int stretchMode = BLACKONWHITE;
    std::optional<Region> clip;  // device coordinates
};

struct DcRec {
    enum class Kind { Window, Memory, Screen };
    Kind kind = Kind::Screen;
    HWND hwnd = nullptr;
    bool wholeWindow = false;
    std::optional<Region> paintArea;  // BeginPaint: the update region, device coordinates
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<Image> scratch;  // the screen DC's own small image
};

std::shared_ptr<DcRec> FindDc(HDC hdc);

// Where drawing through a DC lands: the image, the device-to-image offset
// and the clip in image coordinates. Holds the image lock while it lives.
class DcSurface {
public:
    explicit DcSurface(HDC hdc);
    ~DcSurface();
    DcSurface(const DcSurface&) = delete;
    DcSurface& operator=(const DcSurface&) = delete;

    bool Ok() const { return m_image != nullptr; }
    DcRec& Dc() { return *m_dc; }
    Image& Img() { return *m_image; }
    const Region& Clip() const { return m_clip; }
    // Logical point to image coordinates.
    POINT ToImage(int x, int y) const;
    RECT ToImage(const RECT& r) const;
    POINT DeviceToImage() const { return m_offset; }
    // Marks the rectangle (image coordinates) as changed.
    void Touch(const RECT& r);

private:
    std::shared_ptr<DcRec> m_dc;
    std::shared_ptr<Image> m_image;
    std::unique_lock<std::mutex> m_lock;
    POINT m_offset{0, 0};
    Region m_clip;
    HWND m_top = nullptr;
    RECT m_dirty{0, 0, 0, 0};
};

// The device-coordinate area a DC covers (its clip box before any clip region).
RECT DcDeviceBounds(DcRec& dc);

}  // namespace platform
