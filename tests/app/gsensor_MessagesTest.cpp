// The G-sensor window's handling of what the main window passes on from the
// engine (block information, samples, positions) and its close notice.
#include <cmath>
#include <utility>

#include "gsensor_Fixture.h"

using namespace gsensortest;

TEST(GSensorValues, RawAxisValuesAreSixtyFourthsOfAGLimitedToSixteen) {
    const std::pair<int16_t, double> cases[] = {
        {0, 0.0}, {64, 1.0}, {32, 0.5}, {-640, -10.0}, {1024, 16.0}, {2048, 16.0}, {-2048, -16.0}, {-32768, -16.0}};
    for (const auto& [raw, g] : cases) EXPECT_DOUBLE_EQ(GSensorAxisToG(raw), g) << raw;
}

TEST(GSensorValues, HeaderTextHasSignThenAbsoluteValueWithUnit) {
    const struct {
        double value;
        const char* sign;
        const char* text;
    } cases[] = {{0.0, "+", "0.000G"}, {1.25, "+", "1.250G"}, {-0.5, "-", "0.500G"}, {-2.0004, "-", "2.000G"}};
    for (const auto& c : cases) {
        const GSensorAxisText text = FormatGSensorAxis(c.value);
        EXPECT_EQ(text.sign, c.sign) << c.value;
        EXPECT_EQ(text.value, c.text) << c.value;
    }
}

TEST_F(GSensorWindow, BlockInfoGivesTheSampleCountAndSamplesAreScaled) {
    Open();
    dlg->SetSampleInfo(GSensorBlockInfo{800, {1, 2, 3}});
    EXPECT_EQ(dlg->GetSampleCount(), 100);
    std::vector<GSensorSample> samples(100, Sample(0, 0, 0, 0));
    samples[7] = Sample(70, 2048, -640, 100);
    dlg->SetSamples(samples.data());
    EXPECT_EQ(dlg->GetSample(7).index, 70);
    EXPECT_DOUBLE_EQ(dlg->GetSample(7).x, 16.0);
    EXPECT_DOUBLE_EQ(dlg->GetSample(7).y, -10.0);
    EXPECT_DOUBLE_EQ(dlg->GetSample(7).z, 100.0 / 64);
    // Received samples are drawn only after the next rescale.
    EXPECT_EQ(dlg->GetDrawnCount(), 0);
    dlg->Rescale();
    EXPECT_EQ(dlg->GetDrawnCount(), 100);
    EXPECT_DOUBLE_EQ(dlg->GetScale(), width / 100.0);
}

TEST_F(GSensorWindow, ScaleStaysUnsetUntilTheFirstRescaleWithSamples) {
    Open();
    EXPECT_DOUBLE_EQ(dlg->GetScale(), 65535.0);
    dlg->SetSampleInfo(GSensorBlockInfo{0, {0, 0, 0}});
    EXPECT_DOUBLE_EQ(dlg->GetScale(), 65535.0);
}

TEST_F(GSensorWindow, CountBeyondTheArraysIsLimited) {
    Open();
    dlg->SetSampleInfo(GSensorBlockInfo{9000 * 8 + 5, {0, 0, 0}});
    EXPECT_EQ(dlg->GetSampleCount(), CGSensor::kMaxSamples);
    // Only as many samples as are kept are read (the sanitizer build checks it).
    std::vector<GSensorSample> samples(CGSensor::kMaxSamples, Sample(3, 64, 64, 64));
    dlg->SetSamples(samples.data());
    dlg->Rescale();
    EXPECT_EQ(dlg->GetDrawnCount(), CGSensor::kMaxSamples);
    EXPECT_DOUBLE_EQ(dlg->GetSample(CGSensor::kMaxSamples - 1).x, 1.0);
}

TEST_F(GSensorWindow, NullSamplesAreIgnored) {
    Open();
    dlg->SetSampleInfo(GSensorBlockInfo{16, {0, 0, 0}});
    dlg->SetSamples(nullptr);
    EXPECT_EQ(dlg->GetSample(0).index, 0);
}

TEST_F(GSensorWindow, EmptyBlockInfoClearsTheGraph) {
    Open();
    Feed(std::vector<GSensorSample>(10, Sample(0, 320, 0, 0)));
    const int y = ZeroLine() - 5;
    ASSERT_EQ(At(width / 2, y), kRed);
    dlg->SetSampleInfo(GSensorBlockInfo{0, {0, 0, 0}});
    platform::headless::Pump();
    EXPECT_EQ(dlg->GetSampleCount(), 0);
    EXPECT_EQ(dlg->GetDrawnCount(), 0);
    EXPECT_EQ(At(width / 2, y), kBackground);
}

TEST_F(GSensorWindow, PlayPositionFollowsTheSegmentOfTheFrame) {
    Open();
    Feed({Sample(10, 0, 0, 0), Sample(20, 0, 0, 0), Sample(30, 0, 0, 0), Sample(40, 0, 0, 0)});
    // Frame, then the current segment after it (segments 0 to 2).
    const std::pair<int, int> steps[] = {
        {5, 0},    // before the first sample
        {25, 1},   // outside the current segment: searched
        {30, 2},   // the segment's end: advances
        {40, 2},   // the end of the last segment: stays
        {50, 2},   // beyond the last sample: stays
        {10, 0},   // searched from the start
        {15, 0},   // inside: stays
        {20, 1},   // the end: advances
        {20, 1},   // now the start of the next segment
    };
    for (const auto& [frame, segment] : steps) {
        dlg->SetPlayPosition(100.7, frame);
        EXPECT_EQ(dlg->GetCurrentSegment(), segment) << "frame " << frame;
    }
    EXPECT_EQ(dlg->GetCursorX(), 100);
}

TEST_F(GSensorWindow, FewerThanTwoSamplesOnlyMoveTheCursor) {
    Open();
    Feed({Sample(10, 0, 0, 0)});
    dlg->SetPlayPosition(77.2, 10);
    EXPECT_EQ(dlg->GetCursorX(), 77);
    EXPECT_EQ(dlg->GetCurrentSegment(), 0);
}

TEST_F(GSensorWindow, ClosingPostsTheCloseNoticeToTheOwnerAndStaysOpen) {
    Open();
    ::PostMessage(dlg->GetSafeHwnd(), WM_CLOSE, 0, 0);
    platform::headless::Pump();
    EXPECT_EQ(owner.closedCount, 1);
    EXPECT_EQ(owner.closedWParam, 0u);
    EXPECT_EQ(owner.closedLParam, 0);
    // The main window destroys it in its answer.
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
}

TEST_F(GSensorWindow, DoubleClickDoesNothing) {
    Open();
    CRect before;
    dlg->GetWindowRect(&before);
    platform::headless::DoubleClick(dlg->GetSafeHwnd(), 60, 60);
    CRect after;
    dlg->GetWindowRect(&after);
    EXPECT_EQ(owner.closedCount, 0);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(after, before);
}

TEST_F(GSensorWindow, ChildControlsGetTheBackgroundColour) {
    Open();
    dlg->SetBkColor(RGB(60, 10, 10));
    HWND label = ::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 60, 60, 40, 20, dlg->GetSafeHwnd(),
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    platform::headless::Pump();
    EXPECT_EQ(platform::headless::Pixel(label, 20, 10), RGB(60, 10, 10));
}
