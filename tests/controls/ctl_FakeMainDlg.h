/*
 * Stands in for the main window behind the link interface: a test sets the public fields that the
 * getters return, runs a control, then reads back what it asked for. The size and cycle commands
 * share one call counter and the name of the last command, while redraws are counted apart.
 */
#pragma once
// A main window stand-in that records what the controls ask of it.

#include "controls/MainDlgLink.h"

namespace ctltest {

class FakeMainDlg : public CMainDlgLink {
public:
    explicit FakeMainDlg(CWnd* wnd = nullptr) : m_wnd(wnd) {}
    CWnd* GetWnd() override { return m_wnd; }
    int GetViewSizeMode() const override { return m_mode; }
    int GetPrevViewSizeMode() const override { return m_prevMode; }
    // The previous mode is left alone; a test that needs it sets m_prevMode itself.
    void OnViewSizeLarge() override { m_mode = 0, ++m_calls, m_last = "large"; }
    void OnViewSizeMedium() override { m_mode = 1, ++m_calls, m_last = "medium"; }
    void OnViewSizeSmall() override { m_mode = 2, ++m_calls, m_last = "small"; }
    void CycleDisplayMode() override { ++m_calls, m_last = "cycle"; }
    void SetFullScreenFlag(bool on) override { m_fullScreen = on; }
    void RedrawVideo() override { ++m_redraws; }
    bool IsPaused() const override { return m_paused; }
    int GetSpeedIndex() const override { return m_speed; }
    int GetUiState() const override { return m_state; }
    bool KeepsAspectRatio() const override { return m_keepRatio; }

    // Not owned, and null unless the test passes a window.
    CWnd* m_wnd;
    int m_mode = 1;
    int m_prevMode = 1;
    int m_calls = 0;
    const char* m_last = "";
    bool m_fullScreen = false;
    int m_redraws = 0;
    bool m_paused = false;
    int m_speed = 4;
    int m_state = 0;
    bool m_keepRatio = false;
};

}  // namespace ctltest
