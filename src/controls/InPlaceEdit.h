#pragma once
// The edit control a grid cell opens over itself. It reports the text with
// GVN_ENDLABELEDIT to its owner when it loses the focus and deletes itself
// when its window is destroyed.

#include <string>

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/AfxControls.h"

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int column, const std::string& initText,
                 UINT firstChar);

    void EndEdit();
    BOOL PreTranslateMessage(MSG* msg) override;

    int m_nRow;
    int m_nColumn;
    std::string m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    CRect m_Rect;

protected:
    void PostNcDestroy() override { delete this; }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()

private:
    void LeaveWith(UINT key);
    void WidenToText();
};
