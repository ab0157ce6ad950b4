// DialogFontScaler: fonts, dialog size and control places from the dialog's
// template (compiled by tools/rc-compile at test time, both forms), the walk
// that stops at the first item without a child, and giving the font back.
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/DialogFontScaler.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/headless/Headless.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Three controls whose places do not fall on whole pixels.
const char kItems[] =
    "    control 1001 static \"A\" 7 5 33 9\n"
    "    control 1002 button \"B\" 13 21 51 15\n"
    "    control 1003 edit \"\" 3 41 101 13\n";

// FALSE leaves each message to the dialog's default handling, so nothing but the scaler changes
// fonts or places.
INT_PTR QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Rounds halves up, 10.5 to 11. The cast cuts towards zero, so this holds for values that are not
// negative, as all places here are.
int Rounded(double v) { return static_cast<int>(v + 0.5); }

// A test registers a template, creates the dialog from it and attaches the scaler with the same
// id. The scaler reads the template again, so the result can be checked against the template's own
// numbers.
class ScalerTest : public ::testing::Test {
protected:
    // Compiles one dialog and registers it under its id.
    void Register(int id, const std::string& header) {
        // The header must end with a line break, because the first control line is appended
        // directly to it.
        const std::string text = "dialog " + std::to_string(id) + " " + header + kItems + "end\n";
        const fs::path dlg = dir / "t.dlg";
        const fs::path bin = dir / "t.bin";
        testsupport::WriteFile(dlg, std::vector<uint8_t>(text.begin(), text.end()));
        const fs::path gui = testsupport::SourceRoot() / "src/platform/gui";
        // The style headers go in as constants so that the template text can use names such as
        // WS_POPUP instead of numbers.
        const auto result = testsupport::Run({"python3", (testsupport::SourceRoot() / "tools/rc-compile/rc-compile").string(),
                                              "--constants", (gui / "core/Styles.h").string(), "--constants",
                                              (gui / "controls/ControlStyles.h").string(), "--binary", bin.string(), dlg.string()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // The bytes are stored before they are registered, since the registered address must be
        // that of the kept copy. The next call overwrites both files in the directory.
        Templates().push_back(testsupport::ReadFile(bin));
        RegisterResource(RT_DIALOG, id, Templates().back().data(), Templates().back().size());
    }
    HWND Create(int id) {
        HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(id), nullptr, QuietProc, 0);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Adding to the end of a deque leaves the earlier elements where they are, and the static
    // lifetime lets the bytes outlast the fixture, just as the registration may.
    static std::deque<std::vector<uint8_t>>& Templates() {
        static std::deque<std::vector<uint8_t>> kept;   // the resource table keeps pointers
        return kept;
    }
    // Returns a copy of the font's description, which stays usable after the font itself is
    // deleted. A control without a font of its own would answer with null, and that fails here.
    static LOGFONT FontOf(HWND hwnd) {
        LOGFONT lf;
        HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
        EXPECT_NE(font, nullptr);
        GetObject(font, sizeof lf, &lf);
        return lf;
    }
    // Screen coordinates are turned into those of the parent's client area, in which the template
    // gives its places. The rectangle is passed as two points, its top left and bottom right
    // corners.
    static RECT PlaceOf(HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Where the template puts a control at the dialog font's base units
    // (as the layer's own dialog-unit rules count them).
    static RECT Expected(HWND dialog, int x, int y, int cx, int cy) {
        // The units come from the font the dialog has now, so this must be called after Attach to
        // give the scaled places.
        const SIZE u = DialogBaseUnitsOfFont(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)));
        const int left = Rounded(x * u.cx / 4.0);
        const int top = Rounded(y * u.cy / 8.0);
        // The size is rounded on its own and added to the rounded corner. With a base unit 6 wide,
        // x 7 and width 33 give 11 + 50 = 61, whereas rounding the right edge directly would give
        // 60.
        return RECT{left, top, left + Rounded(cx * u.cx / 4.0), top + Rounded(cy * u.cy / 8.0)};
    }
    // Comparing edge by edge lets a failure name the one that is off.
    static void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
        EXPECT_EQ(actual.left, expected.left) << what;
        EXPECT_EQ(actual.top, expected.top) << what;
        EXPECT_EQ(actual.right, expected.right) << what;
        EXPECT_EQ(actual.bottom, expected.bottom) << what;
    }

    platform::headless::Session session;
    TempDir dir;
};

const char kPlainHeader[] = "extended\n    rect 0 0 121 67\n    style WS_POPUP | WS_CAPTION\n";

}  // namespace

TEST_F(ScalerTest, TemplateWithoutFontScalesWithEightPointSansSerif) {
    Register(9101, kPlainHeader);
    HWND dialog = Create(9101);
    DialogFontScaler scaler;
    RECT before;
    GetWindowRect(dialog, &before);
    ASSERT_TRUE(scaler.Attach(nullptr, dialog, 9101, 96));
    const LOGFONT lf = FontOf(dialog);
    // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The negative sign asks for
    // character height rather than cell height. The controls get one pixel more, 12.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_STREQ(lf.lfFaceName, "Microsoft Sans Serif");
    const int ids[] = {1001, 1002, 1003};
    for (int id : ids) {
        const LOGFONT control = FontOf(GetDlgItem(dialog, id));
        EXPECT_EQ(control.lfHeight, -12) << id;
        EXPECT_STREQ(control.lfFaceName, "Microsoft Sans Serif") << id;
    }
    ExpectRect(PlaceOf(GetDlgItem(dialog, 1001)), Expected(dialog, 7, 5, 33, 9), "1001");
    ExpectRect(PlaceOf(GetDlgItem(dialog, 1002)), Expected(dialog, 13, 21, 51, 15), "1002");
    ExpectRect(PlaceOf(GetDlgItem(dialog, 1003)), Expected(dialog, 3, 41, 101, 13), "1003");
    RECT client;
    GetClientRect(dialog, &client);
    // The template's size is that of the client area, so the caption and frame come on top of it.
    const RECT size = Expected(dialog, 0, 0, 121, 67);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    RECT after;
    GetWindowRect(dialog, &after);
    // Scaling changes the size only, and the top left corner stays where the dialog was created.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    DestroyWindow(dialog);
}

TEST_F(ScalerTest, FontOfTheTemplateAtEachResolution) {
    // Each row gives a template, a resolution and the heights that follow: 10 points at 96 dpi
    // give 13.33, so 13, and 8 points at 144 dpi give 16. A standard template stores no weight, so
    // 0 is expected there and not 400.
    struct Case {
        int id;
        const char* header;
        double dpi;
        LONG dialogHeight, controlHeight, weight;
        BYTE italic;
        const char* face;
        // Needed for the size 65526, which read as a signed 16-bit number is -10. The dialog is
        // made from the plain 10 point template, and the scaler gets the other id and must end at
        // the same height of 13.
        int createdFrom = 0;   // the template the dialog is made from, when another one
    };
    // The window layer itself makes no dialog of a negative point size.
    Register(9116, "extended\n rect 0 0 121 67\n style WS_POPUP\n font 10 \"Arial\"\n");
    const Case cases[] = {
        {9111, "extended\n rect 0 0 121 67\n style WS_POPUP\n font 10 \"Arial\" weight 700 italic 1\n", 96, -13, -14, 700, 1, "Arial"},
        {9112, "standard\n rect 0 0 121 67\n style WS_POPUP\n font 9 \"MS Shell Dlg\"\n", 96, -12, -13, 0, 0, "MS Shell Dlg"},
        {9113, "extended\n rect 0 0 121 67\n style WS_POPUP\n font 65526 \"Arial\" weight 400\n", 96, -13, -14, 400, 0, "Arial", 9116},
        {9114, kPlainHeader, 144, -16, -17, 400, 0, "Microsoft Sans Serif"},
        {9115, kPlainHeader, 120, -13, -14, 400, 0, "Microsoft Sans Serif"},
    };
    for (const Case& c : cases) {
        Register(c.id, c.header);
        // 0 stands for the case's own template.
        HWND dialog = Create(c.createdFrom ? c.createdFrom : c.id);
        DialogFontScaler scaler;
        ASSERT_TRUE(scaler.Attach(nullptr, dialog, c.id, c.dpi)) << c.id;
        const LOGFONT lf = FontOf(dialog);
        EXPECT_EQ(lf.lfHeight, c.dialogHeight) << c.id;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.id;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.id;
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.id;
        const LOGFONT control = FontOf(GetDlgItem(dialog, 1003));
        EXPECT_EQ(control.lfHeight, c.controlHeight) << c.id;
        EXPECT_EQ(control.lfWeight, c.weight) << c.id;
        ExpectRect(PlaceOf(GetDlgItem(dialog, 1002)), Expected(dialog, 13, 21, 51, 15), "1002");
        DestroyWindow(dialog);
    }
}

TEST_F(ScalerTest, ItemWithoutALaterChildEndsTheWalk) {
    Register(9121, kPlainHeader);
    HWND dialog = Create(9121);
    // The handles are taken first, because GetDlgItem no longer finds the second control under
    // 1002 once its id is changed.
    HWND second = GetDlgItem(dialog, 1002);
    HWND third = GetDlgItem(dialog, 1003);
    // The template's second item now has no child to match. The third still has one, yet the walk
    // ends before reaching it, so only the first control is scaled.
    SetWindowLong(second, GWL_ID, 999);
    const RECT secondBefore = PlaceOf(second);
    const RECT thirdBefore = PlaceOf(third);
    HFONT secondFont = reinterpret_cast<HFONT>(SendMessage(second, WM_GETFONT, 0, 0));
    HFONT thirdFont = reinterpret_cast<HFONT>(SendMessage(third, WM_GETFONT, 0, 0));
    DialogFontScaler scaler;
    ASSERT_TRUE(scaler.Attach(nullptr, dialog, 9121, 96));
    EXPECT_EQ(FontOf(GetDlgItem(dialog, 1001)).lfHeight, -12) << "matched before the gap";
    ExpectRect(PlaceOf(second), secondBefore, "unmatched item");
    ExpectRect(PlaceOf(third), thirdBefore, "item after the unmatched one");
    // Comparing handles and not descriptions shows that no new font was set, not even an equal
    // one.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(second, WM_GETFONT, 0, 0)), secondFont);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(third, WM_GETFONT, 0, 0)), thirdFont);
    DestroyWindow(dialog);
}

TEST_F(ScalerTest, DetachGivesTheDialogItsFontBackAndControlsKeepTheirs) {
    Register(9131, "extended\n rect 0 0 121 67\n style WS_POPUP\n font 12 \"Arial\" weight 400\n");
    HWND dialog = Create(9131);
    HFONT original = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    {
        DialogFontScaler scaler;
        ASSERT_TRUE(scaler.Attach(nullptr, dialog, 9131, 96));
        // Without the detach in between, the scaler would remember its own first font as the one
        // to give back, and the check after the block would fail.
        ASSERT_TRUE(scaler.Attach(nullptr, dialog, 9131, 96)) << "attaching again detaches first";
        EXPECT_NE(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), original);
    }
    // The scaler's destructor has run by now, so leaving the block is what restores the font.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), original);
    const LOGFONT control = FontOf(GetDlgItem(dialog, 1001));
    // 12 * 96 / 72 = 16, plus 1. The font is still readable after the scaler is gone, so it must
    // not be deleted along with it.
    EXPECT_EQ(control.lfHeight, -17) << "12 pt at 96 dpi and one pixel more";
    platform::headless::Pump();   // the controls paint with their kept font
    DestroyWindow(dialog);
}

TEST_F(ScalerTest, MissingOrDamagedTemplateChangesNothing) {
    Register(9141, kPlainHeader);
    HWND dialog = Create(9141);
    HFONT original = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    const RECT place = PlaceOf(GetDlgItem(dialog, 1001));
    // The first 30 bytes of the good template are registered under a second id. The lookup
    // succeeds and only reading the content can fail, unlike the id 9199, which is not registered
    // at all.
    Templates().push_back(std::vector<uint8_t>(Templates().back().begin(), Templates().back().begin() + 30));
    RegisterResource(RT_DIALOG, 9142, Templates().back().data(), Templates().back().size());
    DialogFontScaler scaler;
    EXPECT_FALSE(scaler.Attach(nullptr, dialog, 9199, 96)) << "no such template";
    EXPECT_FALSE(scaler.Attach(nullptr, dialog, 9142, 96)) << "cut template";
    EXPECT_FALSE(scaler.Attach(nullptr, nullptr, 9141, 96)) << "no window";
    // A refused Attach must leave no half-done work: neither the dialog's font nor the place of a
    // control has moved.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), original);
    ExpectRect(PlaceOf(GetDlgItem(dialog, 1001)), place, "1001");
    DestroyWindow(dialog);
}
