// The main window's handlers of the playback engine's messages.
#include "app/XHPLAYDlg.h"
#include "media/engine/PlayerInterface.h"

LRESULT CXHPLAYDlg::OnPlayEnd(WPARAM, LPARAM) {
    if (!HasSource()) return 0;
    m_bPaused = 1;
    UpdatePlayButton();
    // Back to index 4, the value m_nSpeed starts with.
    SetSpeed(4);
    return 0;
}

// lParam is a zero-based clip index, while m_nCurrentClip counts from 1 because grid row 0 is the
// fixed row.
LRESULT CXHPLAYDlg::OnPlayNext(WPARAM, LPARAM lParam) {
    const int index = static_cast<int>(lParam);
    if (m_nCurrentClip < 1 || index < 0) return 0;
    // One-shot: the flag swallows a single message while the first clip is current, then clears
    // itself.
    if (m_bSkipFirstNext == 1 && m_nCurrentClip == 1) {
        m_bSkipFirstNext = 0;
        return 0;
    }
    const int previousRow = ListRowOfClip(m_nCurrentClip);
    // Compared before m_nCurrentClip changes, as the old list row is needed to tell whether
    // playback enters another group.
    const bool newGroup = m_records.ListedFileCount() > 1 && ListRowOfClip(index + 1) != previousRow;
    SelectListRow(previousRow, false);
    SelectListRow(ListRowOfClip(index + 1), true);
    if (newGroup) MapPageMark();
    UpdateGridScroll(index, false);
    m_nCurrentClip = index + 1;
    // A grid with only its fixed row has no clip rows to wrap over.
    const int clipRows = m_grid.GetRowCount() - 1;
    // With 6 grid rows there are 5 clips: index 5 gives 6, past the last row, and wraps to 6 % 5 =
    // 1.
    if (clipRows > 0 && m_nCurrentClip >= m_grid.GetRowCount()) m_nCurrentClip = (index + 1) % clipRows;
    m_grid.SetFocusCell(m_nCurrentClip, 1);
    m_grid.Invalidate(TRUE);
    // Skipped when the new current clip is 1, including after a wrap.
    if (newGroup && m_nCurrentClip > 1) MapPageRedrawTrack();
    return 0;
}

LRESULT CXHPLAYDlg::OnPlayToggle(WPARAM, LPARAM lParam) {
    // A value of 1 acts only while the player is playing; any other value acts only when paused
    // now but not before the drag, so a clip the user had paused stays paused.
    if (lParam == 1) {
        if (PlayerIsPlaying(m_pPlayer)) OnPlayPause();
    } else if (m_bPaused && !m_bPausedBeforeDrag) {
        OnPlayPause();
    }
    EnableGridAndList(true);
    Invalidate(TRUE);
    return 0;
}

LRESULT CXHPLAYDlg::OnUiReady(WPARAM, LPARAM) {
    SetUIState(kUiCardReady);
    EnableGridAndList(true);
    return 0;
}

LRESULT CXHPLAYDlg::OnUiBusy(WPARAM, LPARAM) {
    SetUIState(kUiNoSource);
    EnableGridAndList(false);
    return 0;
}

LRESULT CXHPLAYDlg::OnPlayPosition(WPARAM, LPARAM lParam) {
    // During a drag the thumb belongs to the user; the G-sensor cursor still follows the playing
    // frame.
    if (!m_bDragging) m_seekSlider.SetPos(static_cast<int>(lParam));
    MoveGSensorCursor(static_cast<int>(lParam));
    return 0;
}

LRESULT CXHPLAYDlg::OnPlayLength(WPARAM, LPARAM lParam) {
    const int frames = static_cast<int>(lParam);
    // Positions count from 0: 300 frames give a maximum of 299, and a length of 0 gives 0 instead
    // of -1.
    m_seekSlider.SetRangeMax(frames - 1 > 0 ? frames - 1 : 0);
    return 0;
}

LRESULT CXHPLAYDlg::OnPlayReset(WPARAM, LPARAM) {
    m_seekSlider.SetRange(m_seekSlider.GetRangeMin(), m_seekSlider.GetRangeMax());
    if (m_pGSensor) {
        m_pGSensor->Rescale();
        m_pGSensor->Invalidate();
    }
    return 0;
}

LRESULT CXHPLAYDlg::OnSourceLostMessage(WPARAM, LPARAM) {
    OnSourceLost();
    return 0;
}

void CXHPLAYDlg::OnSourceLost() {
    StopAndCloseSource();
    ForgetSource();
    m_seekSlider.SetPos(0);
    m_seekSlider.Enable(FALSE);
    // Handles messages already queued, leaving out the play-next ones, which would select a clip
    // of the source just closed.
    DispatchPendingExceptPlayNext();
    ::platform::UpdateWindow(m_hWnd);
}
