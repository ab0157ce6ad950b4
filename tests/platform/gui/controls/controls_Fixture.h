#pragma once
// A top-level parent window that records the notifications its controls
// send, for the control tests (headless front end).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/controls/Controls.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/headless/Headless.h"

namespace controltest {

using namespace platform;

struct Note {
    UINT msg;       // WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM or a private message
    int id;         // control id
    UINT code;      // notification code (WM_COMMAND high word, NMHDR code, scroll code)
    WPARAM wParam;
    LPARAM lParam;
    int item;       // list item for list notifications, else -1
    UINT newState;
    UINT oldState;
    UINT itemState; // DRAWITEMSTRUCT state
    UINT ctlType;
};

// What the parent answers to NM_CUSTOMDRAW prepaint (tests set it).
inline LRESULT g_customDrawAnswer = 0;
inline std::vector<Note> g_notes;


class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD ex = 0);
    // Notes of one kind (and code) since the last Clear.
    std::vector<Note> NotesOf(UINT msg, UINT code) const;
    size_t Count(UINT msg, UINT code) const { return NotesOf(msg, code).size(); }
    void Clear() { g_notes.clear(); }
    // Lets the double-click time pass, so that the next press is a single click.
    void SeparateClicks();

    platform::headless::Session m_session;
    HWND m_parent = nullptr;
};

}  // namespace controltest
