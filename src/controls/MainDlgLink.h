#pragma once
// What the controls need of the main window: its view sizes, its playback
// state for the video view's menu, and the redraw of the video. The
// application implements this and registers its main window.

#include "platform/gui/core/Afx.h"

class CMainDlgLink {
public:
    virtual ~CMainDlgLink() = default;
    // The main window itself: parent of the video views, owner of their menus.
    virtual CWnd* GetWnd() = 0;
    // View-size mode 0 large, 1 medium, 2 small; the previous one before full screen.
    virtual int GetViewSizeMode() const = 0;
    virtual int GetPrevViewSizeMode() const = 0;
    virtual void OnViewSizeLarge() = 0;
    virtual void OnViewSizeMedium() = 0;
    virtual void OnViewSizeSmall() = 0;
    virtual void CycleDisplayMode() = 0;
    // The main window's own full-screen flag, kept in step with the views.
    virtual void SetFullScreenFlag(bool fullScreen) = 0;
    // Repaints the current frame of both views, or black (the player's redraw).
    virtual void RedrawVideo() = 0;
    virtual bool IsPaused() const = 0;
    // 0..8, normal speed 4.
    virtual int GetSpeedIndex() const = 0;
    // Interface state 0, 2, 3, 7 or 10.
    virtual int GetUiState() const = 0;
    virtual bool KeepsAspectRatio() const = 0;
};

// The application's main window (null before it exists and after it is gone).
CMainDlgLink* GetMainDlg();
void SetMainDlg(CMainDlgLink* mainDlg);
