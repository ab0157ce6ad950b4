#include "layout_Fixture.h"

namespace platform {
void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace platform

namespace layouttest {

namespace {

const char* StandInClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "LayoutStandIn";
        RegisterClass(&wc);
        registered = true;
    }
    return "LayoutStandIn";
}

constexpr int kButtonIds[] = {1011, 1015, 32786, 1001, 1002, 1095, 1096, 1004, 1003, 1014, 1136};

HWND MakeChild(HWND parent, int id) { return MakeStandIn(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, id); }

}  // namespace

HWND MakeStandIn(DWORD style, int x, int y, int width, int height, HWND parent, int id) {
    return CreateWindowEx(0, StandInClass(), "", style, x, y, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

CRect Placed(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    if (HWND parent = GetAncestorParent(window)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return CRect(r);
}

bool Visible(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0; }
bool TopLevel(HWND window) { return GetAncestorParent(window) == nullptr; }
bool Framed(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_THICKFRAME) != 0; }

LayoutTest::LayoutTest() : skin(DefaultSkinGeometry()), layout(owner, &skin) {}

LayoutTest::~LayoutTest() { SetScreenSize(1280, 1024); }

void LayoutTest::Start(int screenWidth, int screenHeight, int mode) {
    SetScreenSize(screenWidth, screenHeight);
    owner.mode = mode;
    controls.body = MakeStandIn(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr);
    controls.view = MakeChild(controls.body, 1078);
    controls.grid = MakeChild(controls.body, 1033);
    controls.list = MakeChild(controls.body, 1034);
    controls.progress = MakeChild(controls.body, 1010);
    controls.slider = MakeChild(controls.body, 1088);
    controls.volumeIcon = MakeChild(controls.body, 1130);
    controls.volumeSlider = MakeChild(controls.body, 1131);
    for (int id : kButtonIds) MakeChild(controls.body, id);
    for (int i = 0; i < 15; ++i) {
        HWND b = MakeChild(controls.body, CObjLayout::ButtonId(i));
        ShowWindow(b, SW_HIDE);
    }
    tips = std::make_unique<CToolTipCtrl>();
    tips->Create(CWnd::FromHandle(controls.body));
    controls.toolTip = tips.get();
    layout.Init(controls, nullptr, nullptr);
}

HWND LayoutTest::MakeChildPopOut(int width, int height) {
    return MakeStandIn(WS_CHILD, 0, 0, width, height, controls.body);
}

HWND LayoutTest::MakeFloatingPopOut(int x, int y, int width, int height) {
    return MakeStandIn(WS_POPUP | WS_CAPTION | WS_THICKFRAME, x, y, width, height, nullptr);
}

void LayoutTest::OpenGSensor(HWND window) {
    // The main window opens it docked.
    layout.SetGSensorWindow(window);
    layout.GSensorItem().SetFloating(window, false, controls.body);
    layout.GSensorItem().SetEnabled(true);
    layout.Relayout(true);
}

void LayoutTest::OpenMap(HWND window) {
    layout.SetMapWindow(window);
    layout.MapItem().SetEnabled(true);
    layout.Relayout(true);
}

}  // namespace layouttest
