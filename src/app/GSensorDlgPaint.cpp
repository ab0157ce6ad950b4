// Painting of the G-sensor window: everything is drawn into the graph
// bitmap, which is then copied to the window in one piece.
#include <algorithm>

#include "app/GSensorDlg.h"

namespace {

constexpr int kLeftMargin = 20;  // curves and cursor stay right of it
constexpr int kCursorBottom = 50;
constexpr int kDenseStep = 3;     // pixels between samples in dense mode
constexpr double kDenseBelow = 3.0;

struct AxisStyle {
    const char* label;
    int x;
    COLORREF colour;
};
constexpr AxisStyle kAxes[3] = {
    {"X :", 20, RGB(255, 0, 0)},
    {"Y :", 120, RGB(0, 255, 0)},
    {"Z :", 220, RGB(128, 128, 255)},
};
constexpr int kSignOffset = 16;
constexpr int kValueOffset = 22;

}  // namespace

int CGSensor::ZeroLine(int height) const {
    // For a height of 200 the zero line is at 107 here, and below at 90 or 95.
    if (m_nViewSizeMode != 0) return height / 2 + 7;
    return height / 2 - ((m_bWindows60 || m_bWindows61) ? 10 : 5);
}

void CGSensor::FillBackground(int top, int bottom) {
    const CRect area(0, top, kGraphWidth, bottom);
    m_dcGraph.FillRect(&area, &m_brBackground);
}

void CGSensor::DrawHeader(double x, double y, double z) {
    // The DC exists only after OnInitDialog, while SetPlayPosition may call this earlier.
    if (!m_dcGraph.GetSafeHdc()) return;
    FillBackground(0, kHeaderHeight);
    const double values[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        const AxisStyle& style = kAxes[axis];
        const GSensorAxisText text = FormatGSensorAxis(values[axis]);
        m_dcGraph.SetTextColor(style.colour);
        m_dcGraph.TextOut(style.x, 0, style.label);
        // A fixed place for the sign keeps the digits from shifting when the value changes between
        // plus and minus.
        m_dcGraph.TextOut(style.x + kSignOffset, 0, text.sign);
        m_dcGraph.TextOut(style.x + kValueOffset, 0, text.value);
    }
}

void CGSensor::DrawTile() {
    const int w = m_nTileWidth;
    if (w <= 0) return;
    CDC tile;
    if (!tile.CreateCompatibleDC(&m_dcGraph)) return;
    // A bitmap can be selected into only one DC at a time, so m_bmpTile has to be released again
    // at the end for the next paint.
    CBitmap* old = tile.SelectObject(&m_bmpTile);
    m_dcGraph.BitBlt(0, kHeaderHeight, w, m_nTileHeight, &tile, 0, 0, SRCCOPY);
    // The repeats leave out the tile's first columns, its left border; a
    // tile no wider than that border is not repeated.
    if (w > kLeftMargin) {
        const int step = w - kLeftMargin;
        // A tile 100 wide gives a step of 80 and 14 repeats, ending at column 1220; the remainder,
        // narrower than one step, keeps the background fill.
        const int repeats = (kGraphWidth - w) / step;
        for (int i = 0; i < repeats; ++i)
            m_dcGraph.BitBlt(w + i * step, kHeaderHeight, step, m_nTileHeight, &tile, kLeftMargin, 0, SRCCOPY);
    }
    tile.SelectObject(old);
}

void CGSensor::DrawCursor() {
    if (m_nCursorX <= kLeftMargin) return;
    CPen pen(PS_SOLID, 1, m_crCursor);
    CPen* old = m_dcGraph.SelectObject(&pen);
    m_dcGraph.MoveTo(m_nCursorX, kCursorBottom);
    m_dcGraph.LineTo(m_nCursorX, kHeaderHeight);
    // The local pen must be out of the DC before it is destroyed on return.
    m_dcGraph.SelectObject(old);
}

void CGSensor::DrawSegment(const GSensorValue& from, int fromX, const GSensorValue& to, int toX, int zeroLine) {
    if (toX <= kLeftMargin) return;
    // A segment crossing the margin starts at the margin but keeps its starting height: from 5 to
    // 30 is drawn from 20 to 30.
    fromX = std::max(fromX, kLeftMargin);
    const std::pair<CPen*, double GSensorValue::*> axes[3] = {
        {&m_penX, &GSensorValue::x}, {&m_penY, &GSensorValue::y}, {&m_penZ, &GSensorValue::z}};
    for (const auto& [pen, member] : axes) {
        CPen* old = m_dcGraph.SelectObject(pen);
        // Screen y grows downwards, hence the subtraction. One g is one pixel: with the zero line
        // at 95, 1.5 g lands on 93 and -2 g on 97.
        m_dcGraph.MoveTo(fromX, static_cast<int>(zeroLine - from.*member));
        m_dcGraph.LineTo(toX, static_cast<int>(zeroLine - to.*member));
        m_dcGraph.SelectObject(old);
    }
}

void CGSensor::DrawDenseCurves(int width, int zeroLine) {
    const int c = m_nCurrentSegment;
    // The anchor moves to the cursor only when the segment changes, so the curves stand still
    // while the cursor travels within a segment.
    if (c != m_nPaintedSegment) {
        m_nPaintedSegment = c;
        m_nPaintedStart = m_nCursorX;
    }
    const int start = m_nPaintedStart;
    const auto sample = [this](int i) -> const GSensorValue& { return m_drawn[static_cast<size_t>(i)]; };
    // The current sample sits at start and later ones follow every 3 pixels. With start 300 and
    // width 640 the last segment runs from 633 to 636.
    for (int i = c, x = start; i + 1 < m_nDrawnCount && x + 6 < width; ++i, x += kDenseStep)
        DrawSegment(sample(i), x, sample(i + 1), x + kDenseStep, zeroLine);
    // Earlier samples go leftwards from the same anchor, so both halves meet at the current
    // sample. DrawSegment cuts off what falls into the margin.
    for (int i = c, right = start; i > 0 && right - 7 >= 0; --i, right -= kDenseStep)
        DrawSegment(sample(i - 1), right - kDenseStep, sample(i), right, zeroLine);
}

void CGSensor::DrawSpreadCurves(int zeroLine) {
    // Each position comes from the index and not from the previous position, so rounding does not
    // add up: at scale 3.5, sample 3 is at 10 and sample 4 at 14.
    const auto xOf = [this](int i) { return static_cast<int>(i * m_dScale); };
    for (int i = 1; i < m_nDrawnCount; ++i)
        DrawSegment(m_drawn[static_cast<size_t>(i - 1)], xOf(i - 1), m_drawn[static_cast<size_t>(i)], xOf(i), zeroLine);
    const GSensorValue& last = m_drawn[static_cast<size_t>(m_nDrawnCount - 1)];
    // The samples leave one step free at the right; the last value is held flat across it.
    // DrawCurves has already ruled out an empty array.
    DrawSegment(last, xOf(m_nDrawnCount - 1), last, xOf(m_nDrawnCount), zeroLine);
}

void CGSensor::DrawCurves(int width, int zeroLine) {
    if (m_nDrawnCount == 0) return;
    // At 640 pixels, 320 samples give 2.0 and dense drawing around the cursor, which may show only
    // part of them; 160 samples give 4.0 and all are spread over the width.
    if (m_dScale < kDenseBelow)
        DrawDenseCurves(width, zeroLine);
    else
        DrawSpreadCurves(zeroLine);
}

void CGSensor::OnPaint() {
    CPaintDC dc(this);
    if (!m_dcGraph.GetSafeHdc()) return;
    CRect client;
    GetClientRect(&client);
    BITMAP bm{};
    m_bmpGraph.GetBitmap(&bm);
    // Zeros are written only after a colour change or at the first paint; otherwise the header
    // text from SetPlayPosition would be lost.
    if (m_bHeaderDirty) {
        FillBackground(0, bm.bmHeight);
        DrawHeader(0, 0, 0);
        m_bHeaderDirty = false;
    }
    const int zeroLine = ZeroLine(client.Height());
    // Starts below the header to preserve it. The order matters from here on: the tile covers the
    // fill, and the curves go over the cursor.
    FillBackground(kHeaderHeight, bm.bmHeight);
    DrawTile();
    if (m_nDrawnCount > 0) DrawCursor();
    DrawCurves(client.Width(), zeroLine);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &m_dcGraph, 0, 0, SRCCOPY);
}
