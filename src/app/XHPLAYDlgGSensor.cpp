// The main window's G-sensor window: opening, closing and docking it, and
// what the playback engine posts for it.
#include <cstring>

#include "app/XHPLAYDlg.h"
#include "media/engine/PlayerInterface.h"

namespace {

constexpr uint32_t kTextLowResolution = 333;
// Falling short on either side is enough to count as small: a 1280 by 720 screen does, since 720
// is under 768.
constexpr int kSmallScreenWidth = 1024;
constexpr int kSmallScreenHeight = 768;

}  // namespace

// Opens on SW_SHOW and closes on any other value. A non-null m_pGSensor is the mark that the
// window exists, so opening twice or closing when none is open does nothing.
void CXHPLAYDlg::ShowGSensorWindow(int show) {
    if (show == SW_SHOW) {
        if (m_pGSensor) return;
        // The window is held locally until Create succeeds. On failure it is dropped here and
        // m_pGSensor stays null, which is what callers test.
        auto window = std::make_unique<CGSensor>(this);
        if (!window->Create(CGSensor::IDD, this)) return;
        m_pGSensor = std::move(window);
        HWND hwnd = m_pGSensor->m_hWnd;
        m_pGSensor->SetBkColor(m_skin.gsensorBackground);
        m_pGSensor->SetViewSize(m_nViewSizeMode);
        // Docked: a captionless child of this window.
        m_layout.SetGSensorWindow(hwnd);
        m_layout.GSensorItem().SetFloating(hwnd, false, m_hWnd);
        m_layout.GSensorItem().SetEnabled(true);
        m_layout.Relayout(true);
        m_pGSensor->ShowWindow(SW_SHOW);
        // Samples may have arrived while the window was closed. The kept copy is replayed in the
        // order the engine's messages use, info before samples.
        if (!m_gsensorSamples.empty()) {
            m_pGSensor->SetSampleInfo(m_gsensorInfo);
            m_pGSensor->SetSamples(reinterpret_cast<const GSensorSample*>(m_gsensorSamples.data()));
            m_pGSensor->Rescale();
        }
        return;
    }
    if (!m_pGSensor) return;
    m_pGSensor->ShowWindow(SW_HIDE);
    m_pGSensor->DestroyWindow();
    m_pGSensor.reset();
    // The layout must let go of the handle before Relayout, or it would try to place a destroyed
    // window.
    m_layout.SetGSensorWindow(nullptr);
    m_layout.GSensorItem().SetEnabled(false);
    m_layout.Relayout(true);
}

void CXHPLAYDlg::ToggleGSensorWindow() {
    if (!m_pGSensor) {
        if (GetSystemMetrics(SM_CXSCREEN) < kSmallScreenWidth || GetSystemMetrics(SM_CYSCREEN) < kSmallScreenHeight)
            Information(kTextLowResolution);
        ShowGSensorWindow(SW_SHOW);
        m_layout.PlaceStatusItems();
        // ShowGSensorWindow reports no failure, so the pointer is tested again.
        if (m_pGSensor) m_pGSensor->SetViewSize(m_nViewSizeMode);
    } else {
        ShowGSensorWindow(SW_HIDE);
        m_layout.PlaceStatusItems();
    }
    UpdateFileFocus();
}

LRESULT CXHPLAYDlg::OnGSensorClosed(WPARAM, LPARAM) {
    // Without this test, a close message arriving after the window has gone would open it again.
    if (m_pGSensor) ToggleGSensorWindow();
    return 0;
}

void CXHPLAYDlg::ToggleGSensorDocking() {
    if (m_nViewSizeMode == 0 || !m_pGSensor || !m_pGSensor->m_hWnd) return;
    HWND hwnd = m_pGSensor->m_hWnd;
    // The thick frame itself tells floating from docked; no separate flag is kept.
    const bool floating = (GetWindowLong(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    m_layout.GSensorItem().SetFloating(hwnd, !floating, m_hWnd);
    m_layout.Relayout(false);
}

void CXHPLAYDlg::MoveGSensorCursor(int frame) {
    if (!m_pGSensor) return;
    const int pixel = m_seekSlider.PosToPixel(frame);
    // The cursor follows the seek slider, scaled to the graph. Slider pixel 100 gives 110 normally
    // and 42 + 16.1 = 58.1 on a small screen.
    const double x = m_layout.IsSmallScreen() ? pixel * 0.42 + 16.1 : pixel + 10;
    m_pGSensor->SetPlayPosition(x, frame);
}

// Both payloads go with their messages; what is kept is a copy.
LRESULT CXHPLAYDlg::OnGSensorSamples(WPARAM, LPARAM lParam) {
    const auto* samples = reinterpret_cast<const uint8_t*>(lParam);
    if (!samples) return 0;
    // The message carries no length: the byte count is the one from the latest OnGSensorInfo, so
    // info has to arrive before its samples.
    m_gsensorSamples.assign(samples, samples + m_gsensorInfo.byteCount);
    if (m_pGSensor) m_pGSensor->SetSamples(reinterpret_cast<const GSensorSample*>(m_gsensorSamples.data()));
    return 0;
}

LRESULT CXHPLAYDlg::OnGSensorInfo(WPARAM, LPARAM lParam) {
    // With a null payload the old info stays, yet the samples are still cleared below.
    if (const auto* info = reinterpret_cast<const GSensorBlockInfo*>(lParam)) std::memcpy(&m_gsensorInfo, info, sizeof m_gsensorInfo);
    // The kept samples were the previous file's; its own follow.
    m_gsensorSamples.clear();
    if (m_pGSensor) m_pGSensor->SetSampleInfo(m_gsensorInfo);
    return 0;
}
