#pragma once
// The pop-up that shows the whole text of a grid cell whose text does not
// fit, while the mouse rests over the cell.

#include <string>

#include "platform/gui/core/Afx.h"

inline constexpr const char* TITLETIP_CLASSNAME = "ZTitleTip";

class CTitleTip : public CWnd {
public:
    CTitleTip();
    ~CTitleTip() override;

    BOOL Create(CWnd* parent);
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Rectangles in the grid's client coordinates; colours CLR_DEFAULT for the tip's own.
    void Show(CRect rectTitle, const std::string& text, int xOffset = 0, const RECT* hover = nullptr,
              const LOGFONT* font = nullptr, COLORREF textColor = CLR_DEFAULT, COLORREF backColor = CLR_DEFAULT);
    void Hide();

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectTitle;
    CRect m_rectHover;
    DWORD m_dwLastLButtonDown = 0xFFFFFFFFu;
    DWORD m_dwDblClickMsecs;
    BOOL m_bCreated = FALSE;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // What the tip shows, painted again whenever the tip repaints.
    std::string m_strShown;
    CFont m_font;
    HFONT m_hFont = nullptr;
    COLORREF m_crShownText = CLR_DEFAULT;
    COLORREF m_crShownBack = CLR_DEFAULT;

    // The window under a screen point, the grid in place of the tip itself.
    CWnd* TargetAt(CPoint screen) const;
};
