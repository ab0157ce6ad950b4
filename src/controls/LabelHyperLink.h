#pragma once
// A static label that opens its URL with the desktop's handler when clicked.

#include <string>

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class CLabelHyperLink : public CStatic {
public:
    CLabelHyperLink();

    COLORREF m_crText = 0;
    COLORREF m_crBack;
    CBrush m_brBack;
    std::string m_strURL;

protected:
    void PreSubclassWindow() override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};
