#pragma once
// A static with a transparent background: text labels over the skin, and
// a bitmap whose red pixels let the background show through.

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class CTransStatic : public CStatic {
public:
    void SetTextColor(COLORREF color) { m_crText = color; }

    CBitmap m_bmpBack;  // the parent's pixels under the control, captured once
    COLORREF m_crText = 0;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void CaptureParentBackground();
    void PaintMaskedBitmap(CDC* dc, HBITMAP bitmap);
};
