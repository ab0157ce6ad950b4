#pragma once
// A framework parent window on the headless front end that paints itself
// in one colour and records what its controls tell it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/core/Afx.h"
#include "platform/gui/controls/Controls.h"
#include "platform/gui/headless/Headless.h"

namespace ctltest {

struct Notice {
    UINT message;  // WM_COMMAND or WM_NOTIFY
    int id;
    int code;
    int row;       // grid notifications: the cell
    int col;
    LPARAM lParam = 0;     // the editor's report: the key that ended it
    std::string text = {}; // the editor's report: its text
};

class CTestParent : public CWnd {
public:
    BOOL Create(int width, int height);
    void SetBackground(COLORREF color) { m_crBack = color; }

    std::vector<Notice> m_notices;
    LRESULT m_notifyAnswer = 0;
    COLORREF m_crBack = RGB(0, 128, 0);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HBITMAP MakeBitmap(int width, int height, const std::vector<COLORREF>& pixels);
    // Lets the double-click time pass, so the next press is a single click.
    static void SeparateClicks();

    platform::headless::Session m_session;
    CTestParent m_parent;
};

}  // namespace ctltest
