#pragma once
// The dialog base of the skinned windows: a nine-part skin background,
// rounded corners, dragging by the background, and a double-click on it
// that toggles the main window between its large and small view.

#include "platform/gui/core/Afx.h"
#include "platform/gui/dialogs/AfxDialog.h"

class CVxSkinDialog : public CDialog {
public:
    explicit CVxSkinDialog(UINT templateId = 0, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    BOOL SetBitmap(UINT resourceId);
    void SetRoundCorners(int width, int height) {
        m_nCornerWidth = width;
        m_nCornerHeight = height;
    }
    BOOL OnInitDialog() override;

    BOOL m_bMovable = TRUE;
    CBitmap m_bmpBackground;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    int m_nCornerWidth = 0;
    int m_nCornerHeight = 0;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void PaintSkin(CDC* dc);
};
