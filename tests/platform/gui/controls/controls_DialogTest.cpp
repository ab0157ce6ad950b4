/*
 * Creates dialogs from compiled template 9000 and checks them against the template's own data.
 * DemoProc serves all of them: the creation parameter tells it whether to press OK by itself, and
 * OK or Cancel ends the dialog with its id as the result. One test measures every control of a
 * modeless dialog, one runs the modal loop to its end, and one covers the helpers that read and
 * write items. Templates have to be registered before a dialog is created.
 */
#include "controls_Fixture.h"

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/dialogs/DialogTemplate.h"
#include "platform/gui/controls/Edit.h"

using namespace controltest;
namespace hl = platform::headless;

namespace {

// Counts over all dialogs of the program, so a test that checks it sets it to zero first.
int g_inits = 0;
HWND g_focusOffered = nullptr;

INT_PTR DemoProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        ++g_inits;
        // For WM_INITDIALOG wParam is the control about to get the focus; returning TRUE lets the
        // dialog give it.
        g_focusOffered = reinterpret_cast<HWND>(wParam);
        // Posted so that the click waits in the queue until the dialog is set up and its messages
        // are being handled.
        if (lParam == 1) PostMessage(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TEST_F(ControlTest, DialogLaysOutItsTemplate) {
    RegisterCompiledTemplates();
    g_inits = 0;
    HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(9000), m_parent, DemoProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(g_inits, 1);
    EXPECT_EQ(GetWindowTextString(dialog), "Controls");

    const uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(FindResourceBytes(RT_DIALOG, 9000, &data, &size));
    DialogTemplateInfo t;
    // The same resource bytes are parsed again here, so the expected places come from the template
    // and not from copied numbers.
    ASSERT_TRUE(ParseDialogTemplate(data, size, &t));
    HFONT font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // Horizontal dialog units are quarters of the font's base width, vertical ones eighths of its
    // base height. With a base of 6 x 13, a template of 240 x 160 would give 360 x 260 pixels.
    const SIZE base = DialogBaseUnitsOfFont(font);
    EXPECT_GT(base.cx, 3);
    EXPECT_GT(base.cy, 8);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 240 * base.cx / 4);
    EXPECT_EQ(client.bottom, 160 * base.cy / 8);

    for (const DialogItemTemplate& item : t.items) {
        // Items with the id 0xFFFFFFFF share it, so GetDlgItem could not tell them apart.
        if (item.id == 0xFFFFFFFF || item.id == 1005) continue;   // the combo keeps its field height
        HWND control = GetDlgItem(dialog, static_cast<int>(item.id));
        ASSERT_NE(control, nullptr) << item.id;
        RECT r;
        // Gives screen coordinates, while the template counts from the dialog's client corner. The
        // corner is converted before comparing; width and height need no conversion.
        GetWindowRect(control, &r);
        POINT tl = {r.left, r.top};
        ScreenToClient(dialog, &tl);
        EXPECT_EQ(tl.x, item.x * base.cx / 4) << item.id;
        EXPECT_EQ(tl.y, item.y * base.cy / 8) << item.id;
        EXPECT_EQ(r.right - r.left, item.cx * base.cx / 4) << item.id;
        EXPECT_EQ(r.bottom - r.top, item.cy * base.cy / 8) << item.id;
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)), font) << item.id;
        // Compares the style bit, which does not depend on whether the dialog itself is shown.
        EXPECT_EQ((GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) != 0, (item.style & WS_VISIBLE) != 0) << item.id;
    }
    EXPECT_EQ(GetClassNameString(GetDlgItem(dialog, 1006)), "SysListView32");
    EXPECT_EQ(SendDlgItemMessage(dialog, 1004, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(g_focusOffered, GetDlgItem(dialog, 1)) << "the first tab stop";
    // The default button is the dialog's default id.
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0))), IDOK);
    DestroyWindow(dialog);
}

TEST_F(ControlTest, ModalDialogEndsWithItsButton) {
    RegisterCompiledTemplates();
    // The last argument, 1, makes DemoProc press OK. Without it the call would not return, as
    // nothing else here ends the dialog.
    const INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(9000), m_parent, DemoProc, 1);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(IsWindowEnabled(m_parent)) << "the owner is enabled again";
    // No dialog can be made from 9999, and -1 keeps that apart from a result such as IDOK.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(9999), m_parent, DemoProc, 0), -1);
}

TEST_F(ControlTest, DialogItemHelpers) {
    RegisterCompiledTemplates();
    HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(9000), m_parent, DemoProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The number travels as unsigned, so both calls must pass TRUE for signed; otherwise -42 would
    // be written as a large positive number.
    SetDlgItemInt(dialog, 1004, static_cast<UINT>(-42), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, 1004, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    SetDlgItemText(dialog, 1004, "12x");
    // ok is still TRUE from the call before, so FALSE shows that this call has written it: text
    // after the digits makes the number invalid.
    GetDlgItemInt(dialog, 1004, &ok, TRUE);
    EXPECT_FALSE(ok);
    // Checks 1003 and unchecks the other buttons from 1002 to 1003.
    CheckRadioButton(dialog, 1002, 1003, 1003);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1002), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1003), 1u);
    CheckDlgButton(dialog, 1001, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1001), 1u);
    // Four units across and eight down are exactly one base width and one base height, so no
    // rounding enters the comparison.
    RECT r = {0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &r));
    HFONT font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    EXPECT_EQ(r.right, DialogBaseUnitsOfFont(font).cx);
    EXPECT_EQ(r.bottom, DialogBaseUnitsOfFont(font).cy);
    DestroyWindow(dialog);
}
