/*
 * Hosts the controls under test in a visible parent window whose procedure turns their messages
 * into Note records. SetUp empties the notes and opens the parent, Make adds a child control, and
 * NotesOf filters what has arrived since the last Clear. The notes and the custom-draw answer are
 * globals because the window procedure is a free function with no link to the test object.
 */
#include "controls_Fixture.h"

#include <chrono>
#include <thread>

#include "platform/gui/core/Input.h"
#include "platform/gui/controls/ListView.h"
#include "platform/gui/core/Styles.h"

namespace controltest {

namespace {

constexpr const char* kParentClass = "XhControlTestParent";
// Kept short because SeparateClicks really sleeps for this time plus 20 ms, 60 ms in all.
constexpr UINT kDoubleClickMs = 40;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Fields that a message does not supply keep these defaults. The item starts at -1 because 0
    // is a real row.
    Note n{msg, 0, 0, wParam, lParam, -1, 0, 0, 0, 0};
    switch (msg) {
    case WM_COMMAND:
        n.id = LOWORD(wParam);
        n.code = HIWORD(wParam);
        g_notes.push_back(n);
        return 0;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        n.id = static_cast<int>(hdr->idFrom);
        n.code = hdr->code;
        // NMHDR is only the head of a larger structure, and the code tells which one. Casting
        // before checking the code could read past what the sender supplied.
        if (hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_ITEMCHANGING) {
            const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
            n.item = lv->iItem;
            n.newState = lv->uNewState;
            n.oldState = lv->uOldState;
        } else if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK) {
            n.item = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        } else if (hdr->code == NM_CUSTOMDRAW) {
            const auto* cd = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
            n.newState = cd->dwDrawStage;
            n.item = static_cast<int>(cd->dwItemSpec);
            g_notes.push_back(n);
            // Only the prepaint stage gets the test's answer. The draw stage is kept in newState,
            // where the tests look for it.
            return cd->dwDrawStage == CDDS_PREPAINT ? g_customDrawAnswer : 0;
        }
        g_notes.push_back(n);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A zero lParam means the window's own scroll bar, which has no control id.
        n.id = lParam ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
        n.code = LOWORD(wParam);
        g_notes.push_back(n);
        return 0;
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        n.id = static_cast<int>(dis->CtlID);
        n.item = static_cast<int>(dis->itemID);
        n.itemState = dis->itemState;
        n.ctlType = dis->CtlType;
        g_notes.push_back(n);
        // The solid black gives pixel checks a known colour to look for.
        FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
    default:
        if (msg >= WM_USER) {
            n.id = static_cast<int>(wParam);
            g_notes.push_back(n);
            return 0;
        }
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void ControlTest::SetUp() {
    g_notes.clear();
    g_customDrawAnswer = 0;
    InitCommonControls();
    SetDoubleClickTime(kDoubleClickMs);
    WNDCLASS wc;
    // The class stays registered after a test ends, so only the first SetUp needs to register it.
    if (!GetClassInfo(nullptr, kParentClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = ParentProc;
        // A system colour passed as a brush is its index plus one, so that index 0 is not taken
        // for a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kParentClass;
        RegisterClass(&wc);
    }
    m_parent = CreateWindowEx(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);
    platform::headless::Pump();
}

void ControlTest::TearDown() {
    if (IsWindow(m_parent)) DestroyWindow(m_parent);
    platform::headless::Pump();
}

HWND ControlTest::Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id, DWORD ex) {
    HWND c = CreateWindowEx(ex, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, m_parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(c, nullptr) << cls;
    // Pumping first lets creation messages arrive before they are cleared. A later Make therefore
    // also drops the notes of earlier controls.
    platform::headless::Pump();
    Clear();
    return c;
}

void ControlTest::SeparateClicks() { std::this_thread::sleep_for(std::chrono::milliseconds(kDoubleClickMs + 20)); }

std::vector<Note> ControlTest::NotesOf(UINT msg, UINT code) const {
    std::vector<Note> out;
    for (const Note& n : g_notes)
        if (n.msg == msg && n.code == code) out.push_back(n);
    return out;
}

}  // namespace controltest

