#pragma once
// An off-screen device context: drawing goes into a bitmap the size of
// the target's clip box, copied to the target when the object ends. A
// printing target is drawn into directly.

#include "platform/gui/core/Afx.h"

class CMemDC : public CDC {
public:
    explicit CMemDC(CDC* dc);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;
};
