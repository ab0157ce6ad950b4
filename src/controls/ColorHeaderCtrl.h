#pragma once
// The owner-drawn header of CColorListCtrl: taller than the system's, its
// items painted with a vertical gradient or a solid colour.

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class CColorHeaderCtrl : public CHeaderCtrl {
public:
    CColorHeaderCtrl();

    void SetGradient(COLORREF top, COLORREF bottom);

    int m_nHeight = 25;
    BYTE m_bGradient = 0;
    COLORREF m_crText = 0x000000;
    COLORREF m_crFill = 0x275165;
    COLORREF m_crGradientTop;
    COLORREF m_crGradientBottom;
    COLORREF m_crEdgeLight;
    COLORREF m_crEdgeDark;

protected:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
