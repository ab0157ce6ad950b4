// Pixels of the G-sensor window: the three curves, the cursor line, the
// header strip and the background tile.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "../controls/ctl_Bmp.h"
#include "gsensor_Fixture.h"
#include "platform/gui/core/AfxGdi.h"

using namespace gsensortest;

namespace {

// Samples 10 frames apart; the axis values of sample i from the function.
template <typename Values>
std::vector<GSensorSample> Samples(int count, Values values) {
    std::vector<GSensorSample> out;
    for (int i = 0; i < count; ++i) {
        const std::array<int16_t, 3> v = values(i);
        out.push_back(Sample(static_cast<uint16_t>(i * 10), v[0], v[1], v[2]));
    }
    return out;
}

}  // namespace

TEST_F(GSensorWindow, ConstantAxesAreThreeLinesOnePixelPerG) {
    Open();
    Feed(Samples(10, [](int) { return std::array<int16_t, 3>{320, -192, 640}; }));
    const int y0 = ZeroLine();
    for (int x : {21, width / 3, width / 2, width - 2}) {
        EXPECT_EQ(At(x, y0 - 5), kRed) << x;
        EXPECT_EQ(At(x, y0 + 3), kGreen) << x;
        EXPECT_EQ(At(x, y0 - 10), kBlue) << x;
        EXPECT_EQ(At(x, y0), kBackground) << x;
    }
    // Nothing is drawn left of x 20.
    for (int x : {0, 10, 19}) {
        EXPECT_EQ(At(x, y0 - 5), kBackground) << x;
        EXPECT_EQ(At(x, y0 - 10), kBackground) << x;
    }
}

TEST_F(GSensorWindow, LimitedValuesAreDrawnAtTheirLimit) {
    Open();
    Feed(Samples(4, [](int) { return std::array<int16_t, 3>{2048, -640, 0}; }));
    const int y0 = ZeroLine();
    EXPECT_EQ(At(width / 2, y0 - 16), kRed);
    EXPECT_EQ(At(width / 2, y0 - 32), kBackground);
    EXPECT_EQ(At(width / 2, y0 + 10), kGreen);
    EXPECT_EQ(At(width / 2, y0), kBlue);
}

TEST_F(GSensorWindow, ViewSizeModeMovesTheZeroLine) {
    Open();
    Feed(Samples(4, [](int) { return std::array<int16_t, 3>{0, 0, 0}; }));
    EXPECT_EQ(At(width / 2, ZeroLine(0)), kBlue);
    dlg->SetViewSize(1);
    dlg->Invalidate();
    platform::headless::Pump();
    EXPECT_EQ(At(width / 2, ZeroLine(1)), kBlue);
    EXPECT_EQ(At(width / 2, ZeroLine(0)), kBackground);
}

TEST_F(GSensorWindow, SpreadSamplesSitAtTheirShareOfTheWidth) {
    Open();
    // +5 g for samples 0-4, -5 g for 5-9: the step lies between x = 4 and 5 scales.
    Feed(Samples(10, [](int i) { return std::array<int16_t, 3>{static_cast<int16_t>(i < 5 ? 320 : -320), 0, 0}; }));
    const double scale = width / 10.0;
    ASSERT_GE(scale, 3.0);
    const int y0 = ZeroLine();
    EXPECT_EQ(At(static_cast<int>(2.5 * scale), y0 - 5), kRed);
    EXPECT_EQ(At(static_cast<int>(2.5 * scale), y0 + 5), kBackground);
    EXPECT_EQ(At(static_cast<int>(6.5 * scale), y0 + 5), kRed);
    EXPECT_EQ(At(static_cast<int>(6.5 * scale), y0 - 5), kBackground);
    // After the last sample its level continues one scale wide.
    EXPECT_EQ(At(static_cast<int>(9.5 * scale), y0 + 5), kRed);
}

TEST_F(GSensorWindow, CursorIsAYellowLineRightOfTheMargin) {
    Open();
    Feed(Samples(10, [](int) { return std::array<int16_t, 3>{0, 0, 0}; }));
    const struct {
        double x;
        int probe;
        bool drawn;
    } cases[] = {{20.0, 20, false}, {20.9, 20, false}, {21.0, 21, true}, {120.8, 120, true}};
    for (const auto& c : cases) {
        dlg->SetPlayPosition(c.x, 0);
        platform::headless::Pump();
        for (int y : {16, 30, 50}) EXPECT_EQ(At(c.probe, y) == kYellow, c.drawn) << c.x << " y " << y;
        EXPECT_NE(At(c.probe, 51), kYellow) << c.x;
        EXPECT_NE(At(c.probe + 1, 30), kYellow) << c.x;
    }
}

TEST_F(GSensorWindow, NoCursorWithoutSamples) {
    Open();
    dlg->SetPlayPosition(100, 0);
    platform::headless::Pump();
    EXPECT_EQ(At(100, 30), kBackground);
}

TEST_F(GSensorWindow, DenseSamplesAreThreePixelsApartAroundTheCursor) {
    Open();
    // -8 g up to sample 49, +8 g from sample 50 on; 200 samples are dense.
    Feed(Samples(200, [](int i) { return std::array<int16_t, 3>{static_cast<int16_t>(i < 50 ? -512 : 512), 0, 0}; }));
    ASSERT_LT(dlg->GetScale(), 3.0);
    const int y0 = ZeroLine();
    const auto above = [&](int x) { return At(x, y0 - 8) == kRed; };
    const auto below = [&](int x) { return At(x, y0 + 8) == kRed; };

    // Frame 500 ends segment 49: sample 49 sits at the cursor, 50 three pixels on.
    dlg->SetPlayPosition(150, 500);
    platform::headless::Pump();
    ASSERT_EQ(dlg->GetCurrentSegment(), 49);
    EXPECT_TRUE(above(160));
    EXPECT_TRUE(above(width - 10));
    EXPECT_TRUE(below(140));
    EXPECT_TRUE(below(30));   // backward down to the margin
    EXPECT_TRUE(below(100));  // spread over the width, x 100 would show sample 66 (+8 g)
    EXPECT_FALSE(above(100));

    // Inside the same segment the curves stay where they were; the cursor moves.
    dlg->SetPlayPosition(160, 495);
    platform::headless::Pump();
    EXPECT_EQ(dlg->GetCurrentSegment(), 49);
    EXPECT_EQ(At(160, 30), kYellow);
    EXPECT_TRUE(above(156));
    EXPECT_FALSE(below(156));

    // Reaching sample 50 makes it current: the curves start at the cursor again.
    dlg->SetPlayPosition(170, 500);
    platform::headless::Pump();
    EXPECT_EQ(dlg->GetCurrentSegment(), 50);
    EXPECT_TRUE(below(160));
    EXPECT_FALSE(above(160));
    EXPECT_TRUE(above(175));
}

// The header as the window should draw it, made independently in a memory DC.
class HeaderReference {
public:
    HeaderReference(CWnd* wnd, int width, const std::array<double, 3>& values) : m_width(width) {
        CClientDC windowDc(wnd);
        m_dc.CreateCompatibleDC(&windowDc);
        m_bitmap.CreateCompatibleBitmap(&windowDc, width, CGSensor::kHeaderHeight);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_font.CreatePointFont(80, "Arial");
        CFont* oldFont = m_dc.SelectObject(&m_font);
        m_dc.FillSolidRect(0, 0, width, CGSensor::kHeaderHeight, kBackground);
        m_dc.SetBkMode(TRANSPARENT);
        const char* labels[3] = {"X :", "Y :", "Z :"};
        const COLORREF colours[3] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            char value[32];
            std::snprintf(value, sizeof value, "%.3fG", std::fabs(values[static_cast<size_t>(i)]));
            m_dc.SetTextColor(colours[i]);
            m_dc.TextOut(20 + 100 * i, 0, labels[i]);
            m_dc.TextOut(36 + 100 * i, 0, values[static_cast<size_t>(i)] < 0 ? "-" : "+");
            m_dc.TextOut(42 + 100 * i, 0, value);
        }
        m_dc.SelectObject(oldFont);
    }
    ~HeaderReference() { m_dc.SelectObject(m_old); }

    // The number of header pixels of the window that differ from the reference.
    int Differences(const GSensorWindow::Probe& at) const {
        int differing = 0;
        for (int y = 0; y < CGSensor::kHeaderHeight; ++y)
            for (int x = 0; x < m_width; ++x) differing += at(x, y) != m_dc.GetPixel(x, y);
        return differing;
    }

private:
    int m_width;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    CFont m_font;
};

TEST_F(GSensorWindow, HeaderShowsAnEighthOfTheValuesAtTheCursor) {
    Open();
    Feed({Sample(10, 512, -256, 1024), Sample(20, 0, 0, 0), Sample(30, 0, 0, 0)});
    const HeaderReference zeros(dlg.get(), width, {0, 0, 0});
    const HeaderReference eighths(dlg.get(), width, {1.0, -0.5, 2.0});
    const Probe probe = [this](int x, int y) { return At(x, y); };
    EXPECT_EQ(zeros.Differences(probe), 0);
    ASSERT_GT(eighths.Differences(probe), 0);

    // Between samples the header keeps its values; on a sample's frame it shows them.
    dlg->SetPlayPosition(100, 15);
    platform::headless::Pump();
    EXPECT_EQ(zeros.Differences(probe), 0);
    dlg->SetPlayPosition(100, 10);
    platform::headless::Pump();
    EXPECT_EQ(eighths.Differences(probe), 0);
}

TEST_F(GSensorWindow, ButtonFaceBackgroundOnRequest) {
    Open();
    dlg->SetBkColor(static_cast<COLORREF>(-1));
    platform::headless::Pump();
    EXPECT_EQ(dlg->GetBackgroundColour(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(width / 2, ZeroLine()), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GSensorWindow, TileRepeatsWithoutItsFirstTwentyColumns) {
    constexpr COLORREF kBorder = RGB(0, 0, 200), kInside = RGB(200, 0, 200);
    SetTile(ctltest::MakeBmp(30, 20, [&](int x, int) { return x < 20 ? kBorder : kInside; }));
    Open();
    const int top = CGSensor::kHeaderHeight;
    for (int x : {0, 19}) EXPECT_EQ(At(x, top + 5), kBorder) << x;
    // The first copy is whole; the repeats from x 30 on carry only columns 20 to 29.
    for (int x = 20; x < width; x += 7) EXPECT_EQ(At(x, top + 5), kInside) << x;
    EXPECT_EQ(At(25, top + 19), kInside);
    EXPECT_EQ(At(25, top + 20), kBackground);
    EXPECT_EQ(At(25, top - 1), kBackground);
}

TEST_F(GSensorWindow, NarrowTileIsDrawnOnce) {
    constexpr COLORREF kTile = RGB(0, 90, 0);
    SetTile(ctltest::MakeBmp(12, 10, [&](int, int) { return kTile; }));
    Open();
    const int top = CGSensor::kHeaderHeight;
    EXPECT_EQ(At(11, top + 2), kTile);
    EXPECT_EQ(At(12, top + 2), kBackground);
    EXPECT_EQ(At(40, top + 2), kBackground);
}

TEST_F(GSensorWindow, DenseSpikesLandThreePixelsPerSampleFromTheCursor) {
    Open();
    // Sample 60 at +8 g and sample 30 at -8 g, the rest 0.
    Feed(Samples(200, [](int i) {
        return std::array<int16_t, 3>{static_cast<int16_t>(i == 60 ? 512 : i == 30 ? -512 : 0), 0, 0};
    }));
    dlg->SetPlayPosition(150, 500);  // segment 49: sample 49 at x 150
    platform::headless::Pump();
    const int y0 = ZeroLine();
    const int forward = 150 + 3 * (60 - 49), backward = 150 - 3 * (49 - 30);
    EXPECT_EQ(At(forward, y0 - 8), kRed);
    for (int x : {forward - 3, forward + 3}) EXPECT_NE(At(x, y0 - 8), kRed) << x;
    EXPECT_EQ(At(backward, y0 + 8), kRed);
    for (int x : {backward - 3, backward + 3}) EXPECT_NE(At(x, y0 + 8), kRed) << x;
}
