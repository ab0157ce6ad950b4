#pragma once
// A progress bar that paints itself: filled and empty parts in two colours
// and a centred text (the percentage or the owner's text) in a colour per
// part. It repaints only when the filled part changes by a pixel.

#include <string>

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class CTextProgressCtrl : public CProgressCtrl {
public:
    void SetRange(int lower, int upper) {
        m_nMin = lower;
        m_nMax = upper;
    }
    int SetPos(int pos);
    int GetPos() const { return m_nPos; }
    void SetBarColor(COLORREF color) { m_crBarClr = color; }
    void SetBkTextColor(COLORREF color) { m_crTextClr = color; }
    void SetBarTextColor(COLORREF color) { m_crBarTextClr = color; }

    int m_nPos = 0;
    int m_nStepSize = 1;
    int m_nMax = 100;
    int m_nMin = 0;
    std::string m_strText;
    BOOL m_bShowText = TRUE;
    int m_nBarWidth = -1;
    COLORREF m_crBarClr = 0xFF8080;
    COLORREF m_crBgClr = 0xFFFFFF;
    COLORREF m_crTextClr = 0x0000FF;
    COLORREF m_crBarTextClr = 0x0000FF;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    double Fraction() const;
    // Pixels of the filled part for a width, truncated toward zero.
    int FilledWidth(int width) const;
};
