/*
 * Drives edit controls with simulated keystrokes and window messages, and checks the text, the
 * selection and the parent's notifications. Typed input goes to the window that has the focus, so
 * each test calls SetFocus before it types. Results are read back through Text, SelStart and
 * SelEnd, and through the fixture's notes where EN_CHANGE or EN_MAXTEXT matters.
 */
#include "controls_Fixture.h"

#include "platform/gui/shell/Clipboard.h"
#include "platform/gui/controls/Edit.h"
#include "platform/gui/core/Input.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

std::string Text(HWND h) { return GetWindowTextString(h); }

// EM_GETSEL writes both ends through the pointers, which avoids the 16-bit halves of its return
// value.
DWORD SelStart(HWND h) {
    DWORD a = 0, b = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return a;
}
DWORD SelEnd(HWND h) {
    DWORD a = 0, b = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return b;
}

}  // namespace

TEST_F(ControlTest, EditTypingAndKeys) {
    struct Step {
        const char* type;   // typed text, or null for a key
        UINT key;
        bool shift;
        const char* text;
        DWORD selStart, selEnd;
    };
    // The steps share one control and build on each other, so their order matters. After "hello",
    // Left puts the caret at 4 and Shift+Left selects 3 to 4, the second "l"; typing X replaces it
    // and gives "helXo".
    const Step steps[] = {
        {"hello", 0, false, "hello", 5, 5},
        {nullptr, VK_LEFT, false, "hello", 4, 4},
        {nullptr, VK_LEFT, true, "hello", 3, 4},
        {"X", 0, false, "helXo", 4, 4},
        {nullptr, VK_HOME, false, "helXo", 0, 0},
        {nullptr, VK_DELETE, false, "elXo", 0, 0},
        {nullptr, VK_END, true, "elXo", 0, 4},
        {"\b", 0, false, "", 0, 0},
        {"\xc3\xa4\xe4\xb8\xad", 0, false, "\xc3\xa4\xe4\xb8\xad", 2, 2},   // two characters, five bytes
        {"\b", 0, false, "\xc3\xa4", 1, 1},
    };
    HWND e = Make(WC_EDIT, "", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    SetFocus(e);
    for (const Step& s : steps) {
        if (s.type) {
            hl::Type(s.type);
        } else {
            if (s.shift) hl::KeyDown(VK_SHIFT);
            hl::Key(s.key);
            if (s.shift) hl::KeyUp(VK_SHIFT);
        }
        EXPECT_EQ(Text(e), s.text);
        EXPECT_EQ(SelStart(e), s.selStart) << s.text;
        EXPECT_EQ(SelEnd(e), s.selEnd) << s.text;
    }
    // Six of the ten steps change the text, and one typed step may notify more than once, so this
    // is a lower bound.
    EXPECT_GE(Count(WM_COMMAND, EN_CHANGE), 6u);
}

TEST_F(ControlTest, EditStylesFilterInput) {
    struct Case { DWORD style; const char* typed; const char* want; };
    const Case cases[] = {
        {ES_NUMBER, "12ab3", "123"},
        {ES_UPPERCASE, "abC", "ABC"},
        {ES_LOWERCASE, "AbC", "abc"},
        {ES_READONLY, "abc", "start"},
    };
    for (const Case& c : cases) {
        HWND e = Make(WC_EDIT, c.style == ES_READONLY ? "start" : "", c.style, 10, 10, 150, 20, 5);
        SetFocus(e);
        // With "start" fully selected, a keystroke that got through the read-only style would
        // replace it all and show up in the comparison.
        SendMessage(e, EM_SETSEL, 0, -1);
        if (c.style != ES_READONLY) SendMessage(e, WM_CLEAR, 0, 0);
        hl::Type(c.typed);
        EXPECT_EQ(Text(e), c.want) << c.style;
        DestroyWindow(e);
    }
}

TEST_F(ControlTest, EditLimitAndReplace) {
    HWND e = Make(WC_EDIT, "", 0, 10, 10, 150, 20, 5);
    SendMessage(e, EM_SETLIMITTEXT, 4, 0);
    SetFocus(e);
    hl::Type("123456");
    EXPECT_EQ(Text(e), "1234");
    EXPECT_GE(Count(WM_COMMAND, EN_MAXTEXT), 1u);
    SendMessage(e, EM_SETSEL, 1, 3);
    // Replaces characters 1 to 3, the "23" of "1234", with two others, so the text stays within
    // the limit of 4.
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab"));
    EXPECT_EQ(Text(e), "1ab4");
    SetWindowText(e, "a much longer text");
    EXPECT_EQ(Text(e), "a mu");
}

TEST_F(ControlTest, PasswordEditNeverGivesItsTextAway) {
    SetClipboardText("before");
    HWND e = Make(WC_EDIT, "", ES_PASSWORD, 10, 10, 150, 20, 5);
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetFocus(e);
    hl::Type("1234");
    // Reading the window text still gives the real characters; it is the clipboard that must not
    // receive them.
    EXPECT_EQ(Text(e), "1234");
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(e, WM_COPY, 0, 0);
    SendMessage(e, WM_CUT, 0, 0);
    hl::KeyDown(VK_CONTROL);
    hl::Key('C', 3);
    hl::Key('X', 0x18);
    hl::KeyUp(VK_CONTROL);
    std::string clip;
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, "before");
    // WM_CUT and Ctrl+X must not delete either, or the user would lose text that was never copied.
    EXPECT_EQ(Text(e), "1234");

    // An ordinary edit copies and pastes.
    HWND plain = Make(WC_EDIT, "copy me", 0, 10, 40, 150, 20, 6);
    SendMessage(plain, EM_SETSEL, 0, 4);
    SendMessage(plain, WM_COPY, 0, 0);
    ASSERT_TRUE(GetClipboardText(&clip));
    EXPECT_EQ(clip, "copy");
    // Position 7 is the end of "copy me", so the paste appends.
    SendMessage(plain, EM_SETSEL, 7, 7);
    SendMessage(plain, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(plain), "copy mecopy");
}
