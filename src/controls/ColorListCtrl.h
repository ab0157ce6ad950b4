#pragma once
// The report list of the recording groups and of the backup dialog, with
// its owner-drawn header.

#include "controls/ColorHeaderCtrl.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class CColorListCtrl : public CListCtrl {
public:
    void InitHeader();
    void SetHeaderGradient(COLORREF top, COLORREF bottom);
    void SetHeaderTextColor(COLORREF color) { m_Header.m_crText = color; }
    void SetHeaderBkColor(COLORREF color) { m_Header.m_crFill = color; }
    // Stored only: the list's drawing keeps its own colours.
    void SetItemTextColor(COLORREF color) { m_crItemText = color; }
    void SetItemBkColor(COLORREF color) { m_crItemBk = color; }
    void SetItemTextColor2(COLORREF color) { m_crItemText2 = color; }
    void SetItemBkColor2(COLORREF color) { m_crItemBk2 = color; }

    CColorHeaderCtrl m_Header;

protected:
    void PreSubclassWindow() override;
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crItemText = CLR_DEFAULT;
    COLORREF m_crItemBk = CLR_DEFAULT;
    COLORREF m_crItemText2 = CLR_DEFAULT;
    COLORREF m_crItemBk2 = CLR_DEFAULT;
};
