// The playback buttons, the speed steps, repeat and rotate, the sliders and
// the clicks in the grid of clips and the list of groups.
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "media/engine/EngineMessages.h"
#include "media/engine/PlayerInterface.h"

namespace {

// Turns clicks and slider moves into player calls and keeps the window's own record of playback
// beside the engine's. m_bPaused decides what the play button shows, m_nSpeed holds the speed
// step, and m_nCurrentClip, counted from 1, ties grid row, list row and clip together. A click in
// the grid or the list first goes through CheckGridFileIndx, which records how far and which way
// the choice moved. CueClip then acts on that direction, so the two must run in this order.
constexpr int kNormalSpeed = 4;
constexpr int kPlayBitmap = 153;
constexpr int kPauseBitmap = 152;
constexpr uint32_t kTextPlay = 108;
constexpr uint32_t kTextPause = 107;
constexpr int kGridRowHeight = 24;
constexpr int kGridFixedRowHeight = 23;

}  // namespace

// The button shows what a click would do: play while paused, pause otherwise. Nothing changes
// while the slider is dragged, which is why OnSliderMoved clears m_bDragging before it calls here.
void CXHPLAYDlg::UpdatePlayButton() {
    if (m_bDragging || !m_btnPlay.m_hWnd) return;
    m_btnPlay.SetSkin(m_bPaused ? kPlayBitmap : kPauseBitmap);
    if (m_toolTip.m_hWnd)
        m_toolTip.UpdateTipText(LoadLangString(m_bPaused ? kTextPlay : kTextPause).c_str(), &m_btnPlay);
    m_btnPlay.Invalidate(TRUE);
}

void CXHPLAYDlg::SetSpeed(int index) {
    m_nSpeed = index;
    PlayerSetSpeed(m_pPlayer, index);
    // Snapshots are offered at normal speed only, so each change of speed has to go through this
    // method to keep the button right.
    EnableItem(layout_id::kSnapshot, index == kNormalSpeed);
}

void CXHPLAYDlg::OnPlayPause() {
    if (!FileOpen()) return;
    // The toggle goes by what the engine reports, not by m_bPaused, so setting m_bPaused before a
    // call does not choose the outcome.
    if (PlayerIsPlaying(m_pPlayer)) {
        PlayerPause(m_pPlayer);
        MapPagePause();
        m_bPaused = 1;
        // A pause drops a changed speed back to normal, which also enables the snapshot button
        // again. A pause made while m_bResizePause is set keeps the speed.
        if (m_nSpeed != kNormalSpeed && !m_bResizePause) {
            SetSpeed(kNormalSpeed);
            PlayerRedraw(m_controllers[0]);
        }
    } else {
        PlayerPlay(m_pPlayer);
        m_bPaused = 0;
        MapPageReady();
    }
    UpdatePlayButton();
}

void CXHPLAYDlg::SwitchRepeatOff() {
    if (!m_bRepeat) return;
    m_bRepeat = 0;
    SetRepeatButton(false);
    // The pair -1, -1 lifts the limit to a single clip that OnRepeat sets.
    PlayerSetRange(m_pPlayer, -1, -1);
}

void CXHPLAYDlg::SetRepeatButton(bool on) {
    m_layout.SetRepeatButton(on ? 1 : 0);
    if (m_toolTip.m_hWnd)
        m_toolTip.UpdateTipText(LoadLangString(on ? 151 : 150).c_str(), CWnd::FromHandle(Item(layout_id::kRepeat)));
}

void CXHPLAYDlg::OnStop() {
    SwitchRepeatOff();
    if (!HasSource()) return;
    // While a job runs, the button stops the job and leaves playback and speed as they are.
    if (m_bJobRunning) {
        StopGroupJob();
        return;
    }
    SetSpeed(kNormalSpeed);
    if (PlayerIsOpen(m_pPlayer)) {
        PlayerStop(m_pPlayer);
        m_bPaused = 1;
        UpdatePlayButton();
    }
    MapPageReady();
    MapPageStop();
}

void CXHPLAYDlg::OnFastPlay() {
    if (m_bPaused || !FileOpen()) return;
    // One step a click, held at 8: from normal speed 4 the top is reached after four clicks.
    // OnSlowPlay mirrors this down to 0.
    SetSpeed(m_nSpeed < 8 ? m_nSpeed + 1 : 8);
}

void CXHPLAYDlg::OnSlowPlay() {
    if (m_bPaused || !FileOpen()) return;
    SetSpeed(m_nSpeed > 0 ? m_nSpeed - 1 : 0);
}

void CXHPLAYDlg::OnRepeat() {
    // The player counts clips from 0 and m_nCurrentClip from 1, so with clip 5 current the range
    // becomes 4 to 4.
    const int clip = m_nCurrentClip - 1;
    m_bRepeat = m_bRepeat ? 0 : 1;
    SetRepeatButton(m_bRepeat != 0);
    // The range is changed between two toggles. Running playback is paused, gets its range and
    // runs on; paused playback is started and then paused again. Dropping one of the two calls
    // would leave playback in the opposite state.
    OnPlayPause();
    if (m_bRepeat)
        PlayerSetRange(m_pPlayer, clip, clip);
    else
        PlayerSetRange(m_pPlayer, -1, -1);
    OnPlayPause();
}

void CXHPLAYDlg::ToggleRotate() {
    m_bRotate = m_bRotate ? 0 : 1;
    PlayerSetRotate(m_controllers[0], m_bRotate);
    Invalidate(TRUE);
}

void CXHPLAYDlg::OnRatio() {
    m_bStretch = m_bStretch ? 0 : 1;
    PlayerSetStretch(m_controllers[0], m_bStretch);
    PlayerRedraw(m_controllers[0]);
}

void CXHPLAYDlg::OnLayoutButton(UINT id) {
    if (id == layout_id::kRotate) ToggleRotate();
    if (id == layout_id::kRepeat) OnRepeat();
    if (id == layout_id::kDelete) OnDeleteButton();
    if (id == layout_id::kUnlock) OnUnlockButton();
    if (id == layout_id::kRepair) OnRepairButton();
    if (id == layout_id::kKml) OnKmlButton();
    OnViewButton(id);
    if (id == layout_id::kMapButton) ToggleMapWindow();
    if (id == layout_id::kMapDock) ToggleMapDocking();
}

int CXHPLAYDlg::ListRowOfClip(int clip) const {
    // Clip 0 means that none is current. It gives -1, which SelectListRow ignores, so callers can
    // pass m_nCurrentClip without checking it first.
    if (clip < 1 || clip > m_records.ClipCount()) return -1;
    return m_records.Clip(clip - 1).groupIndex;
}

void CXHPLAYDlg::SelectListRow(int row, bool select) {
    if (row < 0) return;
    const UINT bits = LVIS_SELECTED | LVIS_FOCUSED;
    m_list.SetItemState(row, select ? bits : 0, bits);
    if (select) m_list.EnsureVisible(row, FALSE);
}

void CXHPLAYDlg::CheckGridFileIndx(int clip) {
    // The old row is worked out from m_nCurrentClip, so it must be deselected before that value
    // changes. Going from clip 7 to clip 4 then stores distance 3 and direction 2; a later clip
    // gives direction 3, the same clip 1.
    SelectListRow(ListRowOfClip(m_nCurrentClip), false);
    if (clip == m_nCurrentClip) {
        m_nJumpDistance = 0;
        m_nJumpDirection = 1;
    } else if (clip > m_nCurrentClip) {
        m_nJumpDistance = clip - m_nCurrentClip;
        m_nJumpDirection = 3;
    } else {
        m_nJumpDistance = m_nCurrentClip - clip;
        m_nJumpDirection = 2;
    }
    m_nCurrentClip = clip;
    SelectListRow(ListRowOfClip(clip), true);
}

void CXHPLAYDlg::EnableGridAndList(bool enable) {
    m_grid.EnableWindow(enable ? TRUE : FALSE);
    m_list.EnableWindow(enable ? TRUE : FALSE);
}

// Cues the current clip after a click; false when the click chose the clip
// that was already current.
bool CXHPLAYDlg::CueClip(int clip) {
    if (m_nJumpDirection == 1) return false;
    EnableGridAndList(false);
    SetSpeed(kNormalSpeed);
    // A source of kind 'F' is not played by index; it is stopped and started again instead.
    if (m_chSourceKind == 'F') {
        OnStop();
        OnPlayPause();
        EnableGridAndList(true);
        return true;
    }
    PlayerStop(m_pPlayer);
    PlayerPlayIndex(m_pPlayer, clip - 1);
    m_bPaused = 1;
    UpdatePlayButton();
    EnableGridAndList(true);
    // Play-next messages queued before this point are thrown away, so they cannot act on the clip
    // just chosen.
    DispatchPendingExceptPlayNext();
    return true;
}

void CXHPLAYDlg::DispatchPendingExceptPlayNext() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has already taken WM_QUIT off the queue. Without posting it again the
            // main loop would not see it and the program would keep running.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_PLAY_NEXT && msg.hwnd == m_hWnd) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void CXHPLAYDlg::OnGridSelChanging(NMHDR* nm, LRESULT* result) {
    const auto* info = reinterpret_cast<const GridNotifyInfo*>(nm);
    // Row 0 holds no clip. The flag lets the click and double-click handlers ignore a selection
    // that went there.
    m_bGridRow0 = info->iRow == 0 ? 1 : 0;
    *result = 0;
}

void CXHPLAYDlg::OnGridClick(NMHDR* nm, LRESULT* result) {
    *result = 0;
    SwitchRepeatOff();
    const int row = reinterpret_cast<const GridNotifyInfo*>(nm)->iRow;
    if (m_records.ClipCount() == 0 || m_bGridRow0 || row < 1 || row > m_records.ClipCount()) return;
    CheckGridFileIndx(row);
    // OnGridDblClick leaves this flag for the click that follows it. That click updates the
    // current clip but does not cue it again, which would undo what the double-click did.
    if (m_bGridDblClick) {
        m_bGridDblClick = 0;
        return;
    }
    CueClip(row);
    m_nListFocusRow = ListRowOfClip(row);
    MapPageReady();
    m_grid.Invalidate(TRUE);
    ::platform::SetFocus(m_grid.m_hWnd);
    MapPageRedrawTrack();
}

void CXHPLAYDlg::OnGridDblClick(NMHDR* nm, LRESULT* result) {
    *result = 0;
    const int row = reinterpret_cast<const GridNotifyInfo*>(nm)->iRow;
    if (m_records.ClipCount() == 0 || m_bGridRow0 || row < 1 || row > m_records.ClipCount()) return;
    m_bGridDblClick = 1;
    m_bPaused = 1;
    OnPlayPause();
    SelectListRow(ListRowOfClip(m_nCurrentClip), true);
    MapPageReady();
}

void CXHPLAYDlg::OnListClick(NMHDR*, LRESULT* result) {
    *result = 0;
    SwitchRepeatOff();
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_records.GroupCount()) return;
    // Looks for the first clip of the chosen group. The index counts from 0 here, so it is passed
    // on as clip + 1 where clips count from 1.
    int clip = 0;
    while (clip < m_records.ClipCount() && m_records.Clip(clip).groupIndex != row) ++clip;
    if (clip >= m_records.ClipCount()) return;
    UpdateGridScroll(clip, true);
    CheckGridFileIndx(clip + 1);
    CueClip(clip + 1);
    m_list.EnableWindow(TRUE);
    SelectListRow(row, true);
    m_nListFocusRow = row;
    MapPageReady();
    MapPageRedrawTrack();
}

void CXHPLAYDlg::OnListDblClick(NMHDR* nm, LRESULT* result) {
    OnListClick(nm, result);
    if (m_records.ClipCount() == 0) return;
    m_bPaused = 1;
    OnPlayPause();
    MapPageReady();
}

void CXHPLAYDlg::UpdateGridScroll(int clip, bool select) {
    if (select) m_grid.SetFocusCell(clip + 1, 1);
    if (clip == 0) {
        m_grid.SetScrollPos32(SB_VERT, 0);
        m_grid.Refresh();
        return;
    }
    RECT r;
    m_grid.GetClientRect(&r);
    // Whole rows that fit below the fixed row: a client height of 263 gives (263 - 23) / 24 = 10.
    // Scroll positions are in pixels, hence the division by the row height below.
    const int visible = (r.bottom - kGridFixedRowHeight) / kGridRowHeight;
    const int top = m_grid.GetScrollPos32(SB_VERT) / kGridRowHeight;
    if (top > clip || top <= clip - visible) m_grid.SetScrollPos32(SB_VERT, (clip - visible > 0 ? clip - visible : 0) * kGridRowHeight);
    m_grid.Refresh();
}

LRESULT CXHPLAYDlg::OnSliderMoving(WPARAM id, LPARAM) {
    if (m_records.ClipCount() == 0 && m_chSourceKind != 'F') return 0;
    if (static_cast<int>(id) != layout_id::kSlider || !HasSource()) return 0;
    // Only the first move of a drag gets in here. It saves the paused state and pauses the engine
    // but leaves m_bPaused alone.
    if (!m_bDragging) {
        m_bPausedBeforeDrag = m_bPaused;
        if (PlayerIsPlaying(m_pPlayer)) PlayerPause(m_pPlayer);
    }
    if (PlayerIsOpen(m_pPlayer)) PlayerSeek(m_pPlayer, m_seekSlider.GetPos());
    m_bDragging = 1;
    return 0;
}

LRESULT CXHPLAYDlg::OnSliderMoved(WPARAM id, LPARAM) {
    if (m_records.ClipCount() == 0 && m_chSourceKind != 'F') return 0;
    // OnSliderMoving ignores the volume slider, so of the two handlers only this one sets the
    // volume.
    if (static_cast<int>(id) == main_id::kVolumeSlider) {
        PlayerSetVolume(m_controllers[0], m_volumeSlider.GetPos());
        return 0;
    }
    if (static_cast<int>(id) != layout_id::kSlider || !HasSource()) return 0;
    m_bDragging = 0;
    if (PlayerIsOpen(m_pPlayer)) {
        PlayerSeek(m_pPlayer, m_seekSlider.GetPos());
        // Playback goes on only if it was running before the drag; otherwise the new position is
        // shown and stays paused.
        if (!m_bPausedBeforeDrag) {
            PlayerPlay(m_pPlayer);
            m_bPaused = 0;
        }
    }
    UpdatePlayButton();
    return 0;
}
