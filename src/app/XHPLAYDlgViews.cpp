// The main window's view sizes and display modes, and the layout buttons
// and menu items of the GPS panel and the G-sensor window.
#include "app/XHPLAYDlg.h"
#include "controls/ColorCStatic.h"
#include "media/engine/PlayerInterface.h"

namespace {

// Turns buttons and menu items into one of three mode numbers and applies it to the main window
// and the G-sensor window. The handlers go through SetViewSizeWhilePlaying, which wraps
// OnViewSizeChange in a pause and a resume. OnViewSizeChange stores the mode, lays the window out
// again and brings the current clip back into view. The display mode is a separate setting that
// leaves the layout alone.
constexpr int kLargeMode = 0;
constexpr int kMediumMode = 1;
constexpr int kSmallMode = 2;

}  // namespace

void CXHPLAYDlg::OnViewSizeLarge() { SetViewSizeWhilePlaying(kLargeMode); }

void CXHPLAYDlg::OnViewSizeMedium() { SetViewSizeWhilePlaying(kMediumMode); }

void CXHPLAYDlg::OnViewSizeSmall() { SetViewSizeWhilePlaying(kSmallMode); }

// Playback pauses while the windows move and resumes at the same speed.
void CXHPLAYDlg::SetViewSizeWhilePlaying(int mode) {
    // Choosing the current size again must not interrupt playback.
    if (mode == m_nViewSizeMode) return;
    if (m_pPlayer && PlayerIsPlaying(m_pPlayer)) {
        m_bResizePause = 1;
        OnPlayPause();
    }
    OnViewSizeChange(mode);
    // The flag decides the resume, so a clip the user had already paused stays paused.
    if (m_bResizePause) {
        OnPlayPause();
        m_bResizePause = 0;
    }
}

void CXHPLAYDlg::OnViewSizeChange(int mode) {
    // Without this check a repeated mode would overwrite the previous mode with the current one.
    if (mode == m_nViewSizeMode) return;
    m_nPrevViewSizeMode = m_nViewSizeMode;
    m_nViewSizeMode = mode;
    m_layout.Relayout(true);
    UpdateFileFocus();
    if (m_pGSensor) {
        m_pGSensor->SetViewSize(mode);
        m_pGSensor->Rescale();
        m_pGSensor->Invalidate();
    }
}

void CXHPLAYDlg::CycleDisplayMode() {
    // Steps 0, 1, 2 and back to 0.
    m_nDisplayMode = (m_nDisplayMode + 1) % 3;
    PlayerSetDisplayMode(m_controllers[0], m_nDisplayMode);
    Invalidate(TRUE);
}

void CXHPLAYDlg::UpdateFileFocus() {
    // Clips count from 1, so clip 1 is grid index 0; a number out of range leaves grid and list as
    // they are.
    if (m_nCurrentClip < 1 || m_nCurrentClip > m_records.ClipCount()) return;
    UpdateGridScroll(m_nCurrentClip - 1, true);
    SelectListRow(ListRowOfClip(m_nCurrentClip), true);
}

bool CXHPLAYDlg::OnViewButton(UINT id) {
    switch (id) {
    case layout_id::kLarge: OnViewSizeLarge(); return true;
    case layout_id::kMedium: OnViewSizeMedium(); return true;
    case layout_id::kSmall: OnViewSizeSmall(); return true;
    case layout_id::kMph: SetSpeedUnitMph(); return true;
    case layout_id::kKmh: SetSpeedUnitKmh(); return true;
    case layout_id::kGSensorButton: ToggleGSensorWindow(); return true;
    case layout_id::kGSensorDock: ToggleGSensorDocking(); return true;
    default: return false;
    }
}

void CXHPLAYDlg::OnViewMenu(UINT id) {
    if (id == ID_VIEW_CH2 || id == ID_FULL_CH2) OnViewSizeLarge();
    if (id == ID_VIEW_CH1 || id == ID_FULL_CH1) OnViewSizeMedium();
    if (id == ID_VIEW_CH12 || id == ID_FULL_CH12) OnViewSizeSmall();
}
