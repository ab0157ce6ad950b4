#pragma once
// The grid's drop target: hands every drag-and-drop event for the grid
// window to the grid's own handlers. text is the dragged data's text, null
// when it offers none.

#include <string>

#include "controls/GridTypes.h"
#include "platform/gui/core/Afx.h"

class CGridCtrl;

class CGridDropTarget {
public:
    CGridDropTarget() = default;
    ~CGridDropTarget() { Revoke(); }
    CGridDropTarget(const CGridDropTarget&) = delete;
    CGridDropTarget& operator=(const CGridDropTarget&) = delete;

    BOOL Register(CGridCtrl* grid);
    void Revoke();
    DWORD OnDragEnter(HWND wnd, const std::string* text, DWORD keyState, CPoint point);
    DWORD OnDragOver(HWND wnd, const std::string* text, DWORD keyState, CPoint point);
    BOOL OnDrop(HWND wnd, const std::string* text, DWORD effect, CPoint point);
    void OnDragLeave(HWND wnd);
    DWORD OnDragScroll(HWND wnd, DWORD keyState, CPoint point);

    CGridCtrl* m_pGridCtrl = nullptr;
    BOOL m_bRegistered = FALSE;

private:
    bool IsGrid(HWND wnd) const;
};
