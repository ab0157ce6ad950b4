/*
 * Runs message boxes to their end and checks the returned id, the button texts and the state of
 * the owner. MessageBox does not return while the box is up, so ShowAndAct stores an action and
 * starts a timer first. The timer's callback, Act, finds the box, lists its buttons in g_buttons
 * and presses a button or a key. The last test uses a script that answers in place of a box.
 */
#include "controls_Fixture.h"

#include "platform/gui/controls/Button.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/dialogs/MessageBox.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

// What the timer does to the box once it is up: press a button, or a key.
struct Action {
    int button;   // 0: use the key
    UINT key;
};
Action g_action;
std::vector<std::string> g_buttons;   // the texts of the box's buttons, in order

HWND FindBox() {
    HWND tops[64];
    const int n = EnumTopLevelWindows(tops, 64);
    for (int i = 0; i < n; ++i)
        if (GetClassNameString(tops[i]) == WC_DIALOG && IsWindowVisible(tops[i])) return tops[i];
    return nullptr;
}

void Act(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindBox();
    // If the box is not up yet, the timer keeps running and the next tick tries again.
    if (!box) return;
    KillTimer(nullptr, id);
    g_buttons.clear();
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetClassNameString(c) == WC_BUTTON) g_buttons.push_back(GetWindowTextString(c));
    if (g_action.button) {
        SendMessage(GetDlgItem(box, g_action.button), BM_CLICK, 0, 0);
        return;
    }
    // The key goes through the box's own loop (no pumping here); a box that
    // ignores it is then closed with its last button.
    InputKey(g_action.key, true, 0);
    InputKey(g_action.key, false, 0);
    HWND last = nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetClassNameString(c) == WC_BUTTON) last = c;
    // Posted so that the key is handled first. MB_OKCANCEL with Return shows the difference: the
    // key gives IDOK, while this fallback would press Cancel.
    PostMessage(last, BM_CLICK, 0, 0);
}

int ShowAndAct(HWND owner, UINT type, Action action) {
    // Set before the timer starts, because Act reads it from the callback.
    g_action = action;
    SetTimer(nullptr, 0, 1, Act);
    return MessageBox(owner, "Please make sure your SD Card is UNLocked !!", "Warning", type);
}

}  // namespace

TEST_F(ControlTest, MessageBoxButtonsAndAnswers) {
    struct Case {
        UINT type;
        Action action;
        int want;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, {IDOK, 0}, IDOK, {"OK"}},
        {MB_OK, {0, VK_ESCAPE}, IDOK, {"OK"}},
        {MB_OKCANCEL, {0, VK_ESCAPE}, IDCANCEL, {"OK", "Cancel"}},
        {MB_OKCANCEL | MB_ICONINFORMATION, {0, VK_RETURN}, IDOK, {"OK", "Cancel"}},
        {MB_YESNO | MB_DEFBUTTON2, {0, VK_RETURN}, IDNO, {"&Yes", "&No"}},
        {MB_YESNO, {0, VK_ESCAPE}, IDNO, {"&Yes", "&No"}},   // no cancel: Escape does nothing
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDCANCEL, 0}, IDCANCEL, {"&Yes", "&No", "Cancel"}},
        {MB_RETRYCANCEL, {IDRETRY, 0}, IDRETRY, {"&Retry", "Cancel"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowAndAct(m_parent, c.type, c.action), c.want) << c.type;
        EXPECT_EQ(g_buttons, c.buttons) << c.type;
        // A modal box disables its owner while it is up, so the owner must be usable again on
        // return.
        EXPECT_TRUE(IsWindowEnabled(m_parent));
        EXPECT_EQ(FindBox(), nullptr);
    }
}

TEST_F(ControlTest, MessageBoxScriptAnswersWithoutShowing) {
    std::vector<MessageBoxRequest> seen;
    SetMessageBoxScript([&](const MessageBoxRequest& r) {
        seen.push_back(r);
        // MB_OK is 0, so the bit test sends the second request to IDOK.
        return r.type & MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(MessageBox(m_parent, "text 310", "Warning", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
    // With a null caption the request must carry the default "Error", checked below.
    EXPECT_EQ(MessageBox(nullptr, "info", nullptr, MB_OK), IDOK);
    // The script refers to the local vector, so it must be removed before the test returns.
    SetMessageBoxScript(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].owner, m_parent);
    EXPECT_EQ(seen[0].text, "text 310");
    EXPECT_EQ(seen[0].caption, "Warning");
    EXPECT_EQ(seen[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(seen[1].caption, "Error");
}
