#pragma once
// The owner-drawn button of the skinned windows: one bitmap strip of equal
// frames (normal, under the mouse, pressed or checked, disabled, and an
// optional mask), sized to one frame; push button, check box or radio button.

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

// Clears a button's checked state (posted to the other buttons of a radio group).
constexpr UINT WM_SKINBUTTON_UNCHECK = 0x500;

class CVxSkinButton : public CButton {
public:
    CVxSkinButton();
    ~CVxSkinButton() override;

    void SetSkin(UINT bitmapId, short mode = 0, short border = 0, short margin = 0, BOOL mask = FALSE);
    void GetFrameSize(int* width, int* height) const;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    bool m_bChecked = false;
    int m_nCheckKind = 0;  // 0 push button, 2 check box, 4 radio button
    BOOL m_bMask = FALSE;
    bool m_bHover = false;
    bool m_bTracking = false;
    CBitmap m_bmpSkin;
    CSize m_sizeFrame{0, 0};
    short m_nMargin = 0;
    COLORREF m_crText;
    HRGN m_hRegion = nullptr;
    int m_nBorder = 0;
    short m_nDrawMode = 1;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWnd);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnUncheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CopyFrame(CDC* dc, int index, int x, int y);
    void ToggleOrSet();
    bool CursorOverSelf() const;
};
