#pragma once
// The video view: a static the player draws frames into. It fills its
// background, asks the player to redraw on every paint, goes to full screen
// and back on a double-click and offers the playback commands on a right-click.

#include "controls/MainDlgLink.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

// Commands of the view's menu; the main window handles them.
enum : UINT {
    ID_VIEW_PAUSE = 32860, ID_VIEW_STOP = 32861, ID_VIEW_OPEN = 32862, ID_VIEW_SNAPSHOT = 32863,
    ID_VIEW_FASTPLAY = 32864, ID_VIEW_SLOWPLAY = 32865, ID_VIEW_TOOLBOX = 32866, ID_VIEW_MAP = 32815,
    ID_VIEW_GSENSOR = 32867, ID_VIEW_CH1 = 32870, ID_VIEW_CH2 = 32871, ID_VIEW_CH12 = 32872,
    ID_FULL_PAUSE = 32819, ID_FULL_FASTPLAY = 32838, ID_FULL_SLOWPLAY = 32839, ID_FULL_RATIO = 32822,
    ID_FULL_CH1 = 32834, ID_FULL_CH2 = 32835, ID_FULL_CH12 = 32836,
};

class CColorCStatic : public CStatic {
public:
    CColorCStatic();

    void SetBkColor(COLORREF color) { m_crBack = color; }
    void SetOwnerDlg(CMainDlgLink* owner) { m_pOwnerDlg = owner; }
    void OnLButtonDblClk(UINT flags, CPoint point);
    static bool IsAnyFullScreen() { return s_bFullScreen; }

    COLORREF m_crBack = 0;
    COLORREF m_crText = 0;
    CMainDlgLink* m_pOwnerDlg = nullptr;
    CRect m_rectSaved;
    CMenu m_menu;

protected:
    void OnPaint();
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void BuildMenu();
    void TranslateMenu();
    void ApplyUiState();

    static bool s_bFullScreen;
};
