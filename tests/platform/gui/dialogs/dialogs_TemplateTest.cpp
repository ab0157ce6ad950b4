/*
 * Checks dialog and menu resources from their text form to the binary templates that the program
 * loads. Compile writes a text to a temporary directory, runs the Python resource compiler on it
 * and hands back its exit code, output and bytes. Those bytes are compared with a template built
 * by hand or loaded as a menu, while faulty texts are matched against the expected message. Two
 * further tests use the templates built into the program, which must be registered before they can
 * be looked up. One reads a dialog back field by field, the other cuts and damages it to see the
 * parser refuse it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/dialogs/DialogTemplate.h"
#include "platform/gui/controls/Menu.h"
#include "platform/gui/core/Styles.h"
#include "support/TestSupport.h"

using namespace platform;
using testsupport::TempDir;

namespace {

struct Compiled {
    int exitCode;
    std::string output;
    std::vector<uint8_t> bytes;
};

// The compiler is given the same two headers that this test is built with, so a style name in the
// text and the constant in the expected bytes have one source. A tool failure is not an error
// here, since some tests expect it and look at exitCode and output.
Compiled Compile(const std::string& text) {
    TempDir dir;
    const std::string src = (dir / "t.dlg").string(), bin = (dir / "t.bin").string();
    testsupport::WriteFile(src, std::vector<uint8_t>(text.begin(), text.end()));
    const std::filesystem::path root = testsupport::SourceRoot();
    const testsupport::CommandResult r = testsupport::Run(
        {"python3", (root / "tools/rc-compile/rc-compile").string(), "--constants",
         (root / "src/platform/gui/core/Styles.h").string(), "--constants",
         (root / "src/platform/gui/controls/ControlStyles.h").string(), "--binary", bin, src});
    Compiled c{r.exitCode, r.output, {}};
    // The output file is read only after success, so bytes stays empty on failure. It must be read
    // before the return, because the temporary directory ends with this function.
    if (r.exitCode == 0) c.bytes = testsupport::ReadFile(bin);
    return c;
}

// Each character simply gets a zero high byte, which is right for ASCII only. "OK" becomes 4F 00
// 4B 00 followed by the two zero bytes of the terminator.
std::vector<uint8_t> Utf16z(const std::string& ascii) {
    std::vector<uint8_t> out;
    for (char ch : ascii) out.insert(out.end(), {uint8_t(ch), 0});
    out.insert(out.end(), {0, 0});
    return out;
}

// The low byte goes first whatever the machine's own order: 0x1234 is stored as 34 12. Put32
// builds on this by writing the low half before the high half.
void Put16(std::vector<uint8_t>& v, unsigned x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void Put32(std::vector<uint8_t>& v, unsigned x) { Put16(v, x & 0xFFFF); Put16(v, x >> 16); }

}  // namespace

TEST(DialogTemplate, StandardFormBytesAreExact) {
    const Compiled c = Compile(
        "dialog 210 standard\n"
        "  caption \"Select Disk\"\n"
        "  rect 1 2 251 114\n"
        "  style WS_POPUP | WS_CAPTION|WS_SYSMENU\n"
        "  font 8 \"Microsoft Sans Serif\"\n"
        "  control -1 static \"Pass|word:\" 7 8 40 9   # '|' inside a text stays\n"
        "  control 1025 edit \"\" 50 7 100 12 ES_PASSWORD | ES_AUTOHSCROLL disabled ex WS_EX_CLIENTEDGE\n"
        "end\n");
    ASSERT_EQ(c.exitCode, 0) << c.output;
    std::vector<uint8_t> want;
    // The text does not name DS_SETFONT. The compiler adds it because of the font line, and it
    // tells a reader that a point size and face name follow the title.
    Put32(want, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    Put32(want, 0);
    Put16(want, 2);
    for (unsigned v : {1u, 2u, 251u, 114u}) Put16(want, v);
    Put16(want, 0);   // no menu
    Put16(want, 0);   // default class
    for (uint8_t b : Utf16z("Select Disk")) want.push_back(b);
    Put16(want, 8);
    for (uint8_t b : Utf16z("Microsoft Sans Serif")) want.push_back(b);
    // Every item starts on a multiple of 4, so the gap is filled before it and not after the
    // previous one. The header ends at byte 90, which puts the first item at 92. That item ends at
    // 138, so the second starts at 140 and nothing follows the last.
    auto item = [&](unsigned style, unsigned ex, std::vector<unsigned> rect, unsigned id, unsigned atom,
                    const std::string& text) {
        while (want.size() % 4) want.push_back(0);
        Put32(want, style);
        Put32(want, ex);
        for (unsigned v : rect) Put16(want, v);
        Put16(want, id);
        // The marker 0xFFFF says that the class is given by number and not by name. The number
        // follows it, 0x82 for a static and 0x81 for an edit control.
        Put16(want, 0xFFFF);
        Put16(want, atom);
        for (uint8_t b : Utf16z(text)) want.push_back(b);
        // This is the size of the creation data, and zero means that none follows.
        Put16(want, 0);
    };
    // The id -1 fills a 16-bit field here and so reads 0xFFFF. WS_CHILD and WS_VISIBLE are not in
    // the text, they are implied for a control, and the word disabled adds WS_DISABLED to the
    // second item.
    item(WS_CHILD | WS_VISIBLE, 0, {7, 8, 40, 9}, 0xFFFF, 0x82, "Pass|word:");
    item(WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_PASSWORD | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {50, 7, 100, 12},
         1025, 0x81, "");
    EXPECT_EQ(c.bytes, want);
}

TEST(DialogTemplate, CompilerRefusesBadTextWithItsLine) {
    struct Case { const char* text; const char* message; };
    // Most messages begin with the line number. A missing end is reported at the line that opened
    // the dialog, a missing rect at the end line, where it becomes certain that none will come.
    const Case cases[] = {
        {"control 1 button \"x\" 0 0 1 1\n", ":1: expected 'dialog'"},
        {"dialog 5 standard\n rect 0 0 1 1\n", ":1: dialog without 'end'"},
        {"dialog 5 standard\nend\n", ":2: dialog without rect"},
        {"dialog 5 wide\n", ":1: usage: dialog ID"},
        {"dialog 5 standard\n rect 0 0 1 1\n style WS_NOPE\nend\n", ":3: unknown style name 'WS_NOPE'"},
        {"dialog 5 standard\n rect 0 0 1 99999\nend\n", ":2: 99999 does not fit"},
        {"dialog 5 standard\n rect 0 0 1 1\n caption \"open\nend\n", ":3: cannot read"},
        {"dialog 5 standard\n rect 0 0 1 1\n font 8 \"A\" weight 700\nend\n", ":3: weight, italic and charset need an extended"},
        {"dialog 5 standard\n rect 0 0 1 1\n control 70000 button \"x\" 0 0 1 1\nend\n", ":3: control id too large"},
        {"dialog 5 standard\n rect 0 0 1 1\n control 1 knob \"x\" 0 0 1 1\nend\n", ":3: unknown class 'knob'"},
        {"dialog 5 standard\n rect 0 0 1 1\n control 1 button x 0 0 1 1\nend\n", ":3: expected a quoted text or #N"},
        {"dialog 5 standard\n rect 0 0 1 1\nend\ndialog 5 standard\n rect 0 0 1 1\nend\n", "defined more than once"},
        {"dialog 0 standard\n", ":1: dialog id must lie in 1 to 65535"},
    };
    for (const Case& c : cases) {
        const Compiled r = Compile(c.text);
        EXPECT_EQ(r.exitCode, 1) << c.text;
        // Only a part of the output has to match, so the compiler may put a file name in front or
        // more words behind.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.text << " -> " << r.output;
    }
}

TEST(DialogTemplate, ProgramTemplatesReadBackAsWritten) {
    RegisterCompiledTemplates();
    size_t size = 0;
    const uint8_t* data = nullptr;
    ASSERT_TRUE(FindResourceBytes(RT_DIALOG, 9000, &data, &size));
    // The template holds 32-bit fields and its items are aligned to 4 bytes from the start, so the
    // stored data itself must begin on such a boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 4, 0u);
    DialogTemplateInfo t;
    ASSERT_TRUE(ParseDialogTemplate(data, size, &t));
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(t.title, "Controls");
    EXPECT_EQ(t.cx, 240);
    EXPECT_EQ(t.cy, 160);
    EXPECT_TRUE(t.hasFont);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.weight, 400);
    EXPECT_EQ(t.charset, 1);
    EXPECT_EQ(t.faceName, "MS Shell Dlg");
    ASSERT_EQ(t.items.size(), 12u);

    struct Want { DWORD id; WORD atom; const char* cls; const char* text; DWORD style; DWORD ex; };
    // Five of the twelve items are checked, chosen to differ: a button, a label, a password field,
    // a class given by name and a hidden item. In the extended form an id has 32 bits, so -1 is
    // 0xFFFFFFFF and not 0xFFFF.
    const Want want[] = {
        {1, 0x80, "", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
        {0xFFFFFFFF, 0x82, "", "Password:", WS_VISIBLE, 0},
        {1004, 0x81, "", "", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
        {1006, 0, "SysListView32", "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_VISIBLE,
         WS_EX_CLIENTEDGE},
        {1009, 0x82, "", "hidden note", 0, 0},
    };
    for (const Want& w : want) {
        // The search does not stop at the first match, so if several items share an id, as labels
        // with -1 can, the last one is compared.
        const DialogItemTemplate* found = nullptr;
        for (const DialogItemTemplate& item : t.items)
            if (item.id == w.id) found = &item;
        ASSERT_NE(found, nullptr) << w.id;
        EXPECT_EQ(found->windowClass.ordinal, w.atom) << w.id;
        EXPECT_EQ(found->windowClass.name, w.cls) << w.id;
        EXPECT_EQ(found->title.name, w.text) << w.id;
        // WS_CHILD is added for all of them. The hidden note has no other bit, which shows that
        // WS_VISIBLE was left out.
        EXPECT_EQ(found->style, WS_CHILD | w.style) << w.id;
        EXPECT_EQ(found->exStyle, w.ex) << w.id;
    }
    EXPECT_FALSE(FindResourceBytes(RT_DIALOG, 9999, &data, &size));
}

TEST(DialogTemplate, DamagedTemplatesAreRefused) {
    RegisterCompiledTemplates();
    size_t size = 0;
    const uint8_t* data = nullptr;
    ASSERT_TRUE(FindResourceBytes(RT_DIALOG, 9000, &data, &size));
    // Every cut before the end of the last item fails cleanly.
    DialogTemplateInfo t;
    ASSERT_TRUE(ParseDialogTemplate(data, size, &t));
    // The search goes down from the full size to the shortest length that still parses. If 100
    // bytes end in 2 bytes of padding, it stops at 98, and the loop below then expects every
    // length from 0 to 97 to fail.
    size_t lastNeeded = size;
    while (lastNeeded > 0 && ParseDialogTemplate(data, lastNeeded - 1, &t)) --lastNeeded;
    for (size_t n = 0; n < lastNeeded; ++n) EXPECT_FALSE(ParseDialogTemplate(data, n, &t)) << n;
    EXPECT_GE(lastNeeded + 2, size);   // at most the final padding is optional
    // A count far larger than the data fails too.
    std::vector<unsigned char> copy(data, data + size);
    // In the extended form the item count is at byte 16, after the version, signature, help id and
    // two style fields. FF 7F, low byte first, makes it 32767, so the parser must run out of data
    // and refuse.
    copy[16] = 0xFF;
    copy[17] = 0x7F;
    EXPECT_FALSE(ParseDialogTemplate(copy.data(), copy.size(), &t));
}

TEST(DialogTemplate, MenusCompileIntoMenuTemplates) {
    const Compiled c = Compile(
        "menu 259\n"
        "  popup \"View\"\n"
        "    item 32771 \"&Large\" checked\n"
        "    separator\n"
        "    item 32772 \"Small\" grayed\n"
        "  end\n"
        "  item 32773 \"Full screen\"\n"
        "end\n");
    ASSERT_EQ(c.exitCode, 0) << c.output;
    HMENU menu = LoadMenuIndirect(c.bytes.data(), c.bytes.size());
    ASSERT_NE(menu, nullptr);
    // Only the entries of this level count: the popup and the item after it. The popup's own
    // three, including the separator, are counted through its submenu.
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU view = GetSubMenu(menu, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetMenuText(menu, 0, MF_BYPOSITION), "View");
    EXPECT_EQ(GetMenuItemCount(view), 3);
    // A lookup by command id also searches the submenus, so the top menu can be asked about an
    // item of the popup. The separator has no id to ask for and is found by position.
    EXPECT_EQ(GetMenuState(menu, 32771, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 32772, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuText(menu, 32773, MF_BYCOMMAND), "Full screen");
    // Destroying the menu also destroys its submenu, so view needs no call of its own.
    DestroyMenu(menu);

    struct Case { const char* text; const char* message; };
    // As with dialogs, a missing end points to the line that opened the menu, while an empty level
    // is noticed at its end line.
    const Case bad[] = {
        {"menu 1\n item 5 \"a\"\n", ":1: menu without 'end'"},
        {"menu 1\nend\n", ":2: empty menu level"},
        {"menu 1\n item 5 \"a\" bold\nend\n", ":2: unknown menu item flag 'bold'"},
        {"menu 1\n item 0 \"a\"\nend\n", ":2: item id must lie in 1 to 65535"},
    };
    for (const Case& b : bad) {
        const Compiled r = Compile(b.text);
        EXPECT_EQ(r.exitCode, 1) << b.text;
        EXPECT_NE(r.output.find(b.message), std::string::npos) << b.text << " -> " << r.output;
    }
}
