#pragma once
// A G-sensor window owned by a small window that counts the window's close
// notices, in a headless session, with helpers to feed samples and probe pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/GSensorDlg.h"
#include "media/engine/EngineMessages.h"
#include "platform/gui/core/Bitmap.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/headless/Headless.h"

namespace gsensortest {

constexpr COLORREF kBackground = RGB(20, 20, 40);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(128, 128, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

class Owner : public CWnd {
public:
    int closedCount = 0;
    WPARAM closedWParam = 1;
    LPARAM closedLParam = 1;

protected:
    LRESULT OnGSensorClosed(WPARAM wParam, LPARAM lParam) {
        ++closedCount;
        closedWParam = wParam;
        closedLParam = lParam;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Scaled raw axis values (64 per g) with the frame index of the sample.
inline GSensorSample Sample(uint16_t index, int16_t x, int16_t y, int16_t z) { return {index, x, y, z}; }

class GSensorWindow : public ::testing::Test {
public:
    using Probe = std::function<COLORREF(int, int)>;

protected:
    void SetUp() override {
        platform::RegisterCompiledTemplates();
        SetTile({});
    }

    // The background tile the window loads (empty: none).
    static void SetTile(std::vector<uint8_t> bmp) {
        static std::vector<uint8_t> held;
        static const uint8_t none = 0;
        held = std::move(bmp);
        platform::RegisterResource(platform::RT_BITMAP, CGSensor::IDB_GSENSOR_TILE, held.empty() ? &none : held.data(),
                                   held.size());
    }

    void Open() {
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        dlg = std::make_unique<CGSensor>(&owner);
        ASSERT_TRUE(dlg->Create(CGSensor::IDD, &owner));
        dlg->ShowWindow(SW_SHOW);
        dlg->SetBkColor(kBackground);
        platform::headless::Pump();
        CRect client;
        dlg->GetClientRect(&client);
        width = client.Width();
        height = client.Height();
        // The curves (zero line +-16) must stay clear of the cursor's rows.
        ASSERT_GT(ZeroLine() - 16, 50);
        ASSERT_LT(width, CGSensor::kGraphWidth);
    }

    void Feed(const std::vector<GSensorSample>& samples) {
        dlg->SetSampleInfo(GSensorBlockInfo{static_cast<uint32_t>(samples.size() * sizeof(GSensorSample)), {0, 0, 0}});
        dlg->SetSamples(samples.data());
        dlg->Rescale();
        platform::headless::Pump();
    }

    // The system reports version 6.1, so view-size mode 0 lifts the line by 10.
    int ZeroLine(int mode = 0) const { return mode == 0 ? height / 2 - 10 : height / 2 + 7; }

    COLORREF At(int x, int y) const { return platform::headless::Pixel(dlg->GetSafeHwnd(), x, y); }

    platform::headless::Session session;
    Owner owner;
    std::unique_ptr<CGSensor> dlg;
    int width = 0;
    int height = 0;
};

}  // namespace gsensortest
