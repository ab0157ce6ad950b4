// The window tree and input: re-parenting to top level and back, hit
// testing, destruction order, CWnd message maps and reflection, focus,
// capture, double clicks, mouse leave, caption drags and dialog keys.

#include "GuiFixture.h"
#include "support/TestSupport.h"

using namespace guitest;
namespace hl = platform::headless;

namespace {

class Tree : public GuiTest {};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

TEST_F(Tree, ReparentToTopLevelAndBack) {
    HWND main = MakeWindow(WS_POPUP | WS_VISIBLE, 200, 100, 300, 200, nullptr, Painter(kBlue));
    HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, 20, 30, 80, 60, main, Painter(kRed), 1078);
    hl::Pump();
    // The point (25, 35) of the main window lies 5 pixels inside the child, which starts at (20,
    // 30), so its colour tells which of the two was drawn there last.
    EXPECT_EQ(hl::Pixel(main, 25, 35), kRed);
    RECT saved;
    GetWindowRect(view, &saved);
    // A RECT is passed as two POINTs, hence the count of 2. The screen rectangle (220, 130)-(300,
    // 190) becomes (20, 30)-(100, 90) relative to main, the form MoveWindow needs once the view is
    // a child again.
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&saved), 2);

    // Full screen: a top-level window of the screen's size, above the others.
    EXPECT_EQ(SetParent(view, nullptr), main);
    EXPECT_EQ(GetParent(view), nullptr);
    RECT kept;
    // The numbers are kept but their meaning changes: 20 was relative to main, which is 220 on the
    // screen, and is now screen 20.
    GetWindowRect(view, &kept);
    EXPECT_EQ(kept.left, 20);  // the coordinates stay as they were
    SetScreenSize(1280, 1024);
    // The screen metrics are read after SetScreenSize, so the view takes the new 1280 by 1024 and
    // not an earlier size. HWND_TOPMOST puts it in front of main, which the enumeration below
    // relies on.
    SetWindowPos(view, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_FRAMECHANGED);
    SetWindowFullScreen(view, true);
    hl::Pump();
    HWND tops[8];
    ASSERT_GE(EnumTopLevelWindows(tops, 8), 2);
    EXPECT_EQ(tops[0], view);
    // This point is far outside the old 80 by 60 view, so red here shows that the resized window
    // was painted over its new area.
    EXPECT_EQ(hl::Pixel(view, 1000, 900), kRed);
    EXPECT_EQ(hl::Pixel(main, 25, 35), kBlue);  // the main window repainted where the view was
    // Screen point (250, 150) lies in both windows, because main covers (200, 100)-(500, 300). The
    // answer therefore depends on the stacking order.
    EXPECT_EQ(WindowFromPoint(POINT{250, 150}), view);
    {
        // The inner scope ends the access before the pixel is read back through hl::Pixel. No pump
        // comes between the two, so no repaint can cover the written pixel.
        WindowImageAccess access(view);
        ASSERT_TRUE(access.Ok());
        EXPECT_TRUE(access.FullScreen());
        EXPECT_EQ(access.Width(), 1280);
        access.Pixels()[0] = PixelFromColorref(RGB(1, 2, 3));
    }
    EXPECT_EQ(hl::Pixel(view, 0, 0), RGB(1, 2, 3));

    // Back into the main window at the remembered place, below topmost windows.
    SetParent(view, main);
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless. The call only takes the view out
    // of the topmost group, and MoveWindow then sets the place.
    SetWindowPos(view, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    // The saved rectangle is relative to main, so this has to follow SetParent. Before it, (20,
    // 30) would be read as a screen position.
    MoveWindow(view, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top, TRUE);
    SetWindowFullScreen(view, false);
    hl::Pump();
    EXPECT_EQ(GetParent(view), main);
    EXPECT_EQ(EnumTopLevelWindows(tops, 8), 1);
    EXPECT_EQ(hl::Pixel(main, 25, 35), kRed);
    // The point (15, 25) is just outside the view's corner at (20, 30). Blue here shows that the
    // view went back to its old place and no longer covers the rest of main.
    EXPECT_EQ(hl::Pixel(main, 15, 25), kBlue);
    EXPECT_EQ(GetDlgItem(main, 1078), view);
    WindowImageAccess access(view);
    ASSERT_TRUE(access.Ok());
    EXPECT_FALSE(access.FullScreen());
    EXPECT_EQ(access.RectInTopLevel().left, 20);
    EXPECT_EQ(access.RectInTopLevel().top, 30);
}

TEST_F(Tree, TransparentHitTestLetsClicksThrough) {
    int clicks = 0;
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        clicks += m == WM_LBUTTONDOWN;
        return false;
    });
    // The label covers (10, 10)-(60, 30) and so contains the tested point (20, 15). Answering
    // HTTRANSPARENT makes the search go on to the window beneath it in the same thread, which is
    // the parent.
    HWND label = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_NCHITTEST) return false;
        *r = HTTRANSPARENT;
        return true;
    });
    EXPECT_EQ(WindowFromPoint(POINT{20, 15}), top);
    hl::Click(top, 20, 15);
    EXPECT_EQ(clicks, 1);
    (void)label;
}

TEST_F(Tree, DestroyOrderAndTheEndOfFocusAndCapture) {
    std::vector<std::string> log;
    // The inner lambda takes name by value because the parameter is gone once logger returns. The
    // log is taken by reference, so that the handlers of both windows write to one list and their
    // relative order is kept.
    auto logger = [&](const char* name) {
        return [&log, name](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m == WM_DESTROY) log.push_back(std::string("D:") + name);
            if (m == WM_NCDESTROY) log.push_back(std::string("N:") + name);
            return false;
        };
    };
    HWND p = MakeWindow(WS_POPUP, 0, 0, 50, 50, nullptr, logger("p"));
    HWND c = MakeWindow(WS_CHILD, 0, 0, 10, 10, p, logger("c"));
    SetFocus(c);
    SetCapture(c);
    DestroyWindow(p);
    // WM_DESTROY goes from parent to child while the windows still exist. WM_NCDESTROY comes back
    // from child to parent, so a parent's final message is sent after its children are finished.
    EXPECT_EQ(log, (std::vector<std::string>{"D:p", "D:c", "N:c", "N:p"}));
    EXPECT_FALSE(IsWindow(c));
    // Focus and capture were both on the child, which was destroyed only through its parent.
    // Neither may keep naming the dead handle.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

namespace {

// A framework window that deletes itself after its final destroy.
class SelfDeleting : public CWnd {
public:
    explicit SelfDeleting(int* deleted) : m_deleted(deleted) {}
    // The counter belongs to the test, so it can still be read when the object is gone, and a
    // second deletion would show as 2.
    ~SelfDeleting() override { ++*m_deleted; }
    bool closedInsideHandler = false;

protected:
    void OnLButtonDown(UINT, CPoint) {
        DestroyWindow();
        // Still inside the handler: the object must be alive.
        closedInsideHandler = m_hWnd == nullptr;
        // This write to a member is the real probe. If PostNcDestroy had freed the object during
        // DestroyWindow, it would touch freed memory, so deletion has to wait until the handler
        // has returned.
        m_afterDestroy = 1;
    }
    // Final cleanup is the last call the framework makes on the object, so it may free itself
    // here. It follows that the object must be created with new and that its creator must not
    // delete it.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    int* m_deleted;
    int m_afterDestroy = 0;
};

BEGIN_MESSAGE_MAP(SelfDeleting, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

constexpr UINT kNotifyCode = static_cast<UINT>(-100);

// A control that handles its own notifications and colour request.
class ReflectingCtrl : public CWnd {
public:
    int notified = 0;
    int commands = 0;
    HBRUSH brush = nullptr;

protected:
    // The result 77 differs from the 5 that the parent's own handler gives, so the value returned
    // by SendMessage tells which of the two answered.
    void OnNotify(NMHDR*, LRESULT* r) {
        ++notified;
        *r = 77;
    }
    void OnClicked() { ++commands; }
    // A null brush means that the control declines, and the request then falls back to the
    // parent's default colours.
    HBRUSH CtlColor(CDC*, UINT) { return brush; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingCtrl, CWnd)
    ON_NOTIFY_REFLECT(kNotifyCode, OnNotify)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ParentWnd : public CWnd {
public:
    int parentNotified = 0;
    int painted = 0;
    std::vector<UINT> commands;

protected:
    void OnPaint() {
        // Constructing CPaintDC does the BeginPaint step, which marks the window as painted.
        // Without it the area would stay invalid and WM_PAINT would keep coming.
        CPaintDC dc(this);
        ++painted;
        dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
    }
    void OnOther(NMHDR*, LRESULT* r) {
        ++parentNotified;
        *r = 5;
    }
    void OnRange(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

// ON_NOTIFY matches both the code and the sender id 200, so a notification from control 100 has no
// entry here. The command range includes both of its ends, 300 and 310.
BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_WM_PAINT()
    ON_NOTIFY(kNotifyCode, 200, OnOther)
    ON_COMMAND_RANGE(300, 310, OnRange)
END_MESSAGE_MAP()

}  // namespace

TEST_F(Tree, ObjectDeletesItselfSafelyInsideItsOwnHandler) {
    int deleted = 0;
    // The object has to be on the heap, since it frees itself in PostNcDestroy. After the click
    // wnd is dangling, so the test copies the window handle beforehand and uses only that and the
    // counter.
    auto* wnd = new SelfDeleting(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    HWND h = wnd->m_hWnd;
    hl::Click(h, 5, 5);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Tree, MessageMapsAndReflection) {
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ReflectingCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(AfxRegisterWndClass(0), "", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 100));
    hl::Pump();
    // Creating and showing the window and its control leaves one pending paint, not one for each
    // step, so a single pump gives exactly one OnPaint.
    EXPECT_EQ(parent.painted, 1);
    // The control covers only (0, 0)-(20, 20), so (50, 50) shows what the parent itself painted.
    EXPECT_EQ(hl::Pixel(parent.m_hWnd, 50, 50), RGB(0, 128, 0));

    NMHDR n{ctrl.m_hWnd, 100, kNotifyCode};
    // The message goes to the parent, but the header names ctrl as its sender. The parent offers
    // it back to that control first, and the control's 77 becomes the result.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&n)), 77);
    EXPECT_EQ(ctrl.notified, 1);
    // A notification from a window without its own handler reaches the parent's map.
    NMHDR other{nullptr, 200, kNotifyCode};
    // With a null sender there is no control to reflect to, so the parent's entry for id 200
    // answers with 5.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 200, reinterpret_cast<LPARAM>(&other)), 5);
    EXPECT_EQ(parent.parentNotified, 1);

    // The control's handle in lParam is what lets a command be reflected. The two commands below
    // pass 0 there, so they are looked up in the parent's map by id alone.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(ctrl.m_hWnd));
    EXPECT_EQ(ctrl.commands, 1);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(305, 0), 0);
    // 311 is one past the end of the range, so it reaches no handler and only 305 is recorded.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(311, 0), 0);
    EXPECT_EQ(parent.commands, std::vector<UINT>{305});

    // The stock null brush is a real, non-null handle that paints nothing. It therefore counts as
    // an answer, unlike the null pointer set further down, and it never needs deleting.
    ctrl.brush = reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HDC dc = GetDC(ctrl.m_hWnd);
    LRESULT b = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctrl.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(b), ctrl.brush);
    ctrl.brush = nullptr;  // not handled: the default colours
    b = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctrl.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(b), GetSysColorBrush(COLOR_3DFACE));
    ReleaseDC(ctrl.m_hWnd, dc);
}

TEST_F(Tree, DoubleClicksOnlyForClassesThatAskForThem) {
    struct Case {
        UINT classStyle;
        std::vector<UINT> expected;
    };
    // The same four mouse events are sent in both cases. Only the second press differs: with
    // CS_DBLCLKS it arrives as WM_LBUTTONDBLCLK, without it as another plain WM_LBUTTONDOWN.
    const Case cases[] = {
        {CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<UINT> got;
        // The style belongs to the registered class and not to the window, so each case registers
        // a class under its own name, GuiTestDbl0 and GuiTestDbl1.
        std::string name = "GuiTestDbl" + std::to_string(n++);
        const char* cls = TestClass(name.c_str(), c.classStyle, nullptr);
        HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
            // The down, up and double-click messages of the left button have consecutive values,
            // so this range takes just those three and leaves out mouse moves.
            if (m >= WM_LBUTTONDOWN && m <= WM_LBUTTONDBLCLK) got.push_back(m);
            return false;
        }, 0, 0, cls);
        hl::DoubleClick(w, 10, 10);
        EXPECT_EQ(got, c.expected);
        DestroyWindow(w);
    }
}

TEST_F(Tree, MouseLeaveAfterTrackingAndMouseFlags) {
    int leaves = 0;
    UINT flags = 0;
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
    HWND button = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, top, [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_MOUSEMOVE) {
            flags = static_cast<UINT>(wp);
            TRACKMOUSEEVENT t;
            t.dwFlags = TME_LEAVE;
            t.hwndTrack = h;
            // A leave request is used up when WM_MOUSELEAVE is delivered, so the usual pattern is
            // to ask again on every move. Repeating it while the mouse stays inside must not add
            // further leave messages.
            TrackMouseEvent(&t);
        }
        leaves += m == WM_MOUSELEAVE;
        return false;
    });
    hl::MouseMove(button, 5, 5);
    EXPECT_EQ(leaves, 0);
    hl::KeyDown(VK_CONTROL);
    hl::MouseMove(button, 6, 6);
    // The flags may also hold mouse button bits, so only the control bit is compared.
    EXPECT_EQ(flags & MK_CONTROL, MK_CONTROL);
    hl::KeyUp(VK_CONTROL);
    // The button covers (10, 10)-(40, 40) of its parent. Moving to (80, 80) is the first move out
    // of it, hence exactly one leave.
    hl::MouseMove(top, 80, 80);
    EXPECT_EQ(leaves, 1);
}

TEST_F(Tree, CapturedMouseGoesToTheCapturingWindow) {
    std::vector<UINT> got;
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
    HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_MOUSEMOVE || m == WM_LBUTTONUP || m == WM_CAPTURECHANGED) got.push_back(m);
        if (m == WM_LBUTTONDOWN) SetCapture(h);
        if (m == WM_LBUTTONUP) ReleaseCapture();
        return false;
    });
    hl::MouseDown(a, 5, 5);
    // The press is there only to make the window take the capture. What it logged on the way is
    // dropped, so the list starts with the captured input.
    got.clear();
    hl::MouseMove(top, 90, 90);
    hl::MouseUp(top, 90, 90);
    // The point (90, 90) is outside the 20 by 20 window, so it gets these messages only through
    // capture. The second move comes from MouseUp, which places the pointer before it releases the
    // button. WM_CAPTURECHANGED is last because the handler logs the release before it calls
    // ReleaseCapture.
    EXPECT_EQ(got, (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED}));
}

TEST_F(Tree, CaptionDragMovesTheWindow) {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 80, 60, nullptr, [](HWND h, UINT m, WPARAM, LPARAM lp, LRESULT*) {
        // The window has no caption, so a press in its client area is passed on as a press on one.
        // Default handling of WM_NCLBUTTONDOWN with HTCAPTION then runs the drag.
        if (m == WM_LBUTTONDOWN) PostMessage(h, WM_NCLBUTTONDOWN, HTCAPTION, lp);
        return false;
    });
    hl::MouseDown(w, 10, 10);
    // The press was at (10, 10) in the window, which is screen (110, 110). Moving to (150, 130) is
    // a shift of 40 and 20, so the window goes from (100, 100) to (140, 120).
    InputMouseMove(POINT{150, 130});
    hl::Pump();
    InputMouseButton(POINT{150, 130}, VK_LBUTTON, false);
    hl::Pump();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 120);
    InputMouseMove(POINT{300, 300});
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 140);  // the drag ended with the button
}

TEST_F(Tree, DialogKeysMoveAlongTabStopsAndSendOkCancel) {
    std::vector<WPARAM> commands;
    HWND dlg = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_COMMAND) commands.push_back(LOWORD(wp));
        return false;
    });
    HWND a = MakeWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, dlg, nullptr, 10);
    MakeWindow(WS_CHILD | WS_VISIBLE, 0, 20, 10, 10, dlg, nullptr, 11);  // no tab stop
    HWND c = MakeWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 40, 10, 10, dlg, nullptr, 12);
    HWND wantsTab = MakeWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 60, 10, 10, dlg,
                               [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                                   if (m != WM_GETDLGCODE) return false;
                                   *r = DLGC_WANTTAB;
                                   return true;
                               }, 13);
    // Each message is offered to IsDialogMessage first and dispatched only if that did not use it,
    // as in a real dialog loop. Both loops run until the queue is empty, so focus and commands
    // have settled when press returns.
    auto press = [&](UINT vk) {
        InputKey(vk, true, 0);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dlg, &m)) DispatchMessage(&m);
        InputKey(vk, false, 0);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dlg, &m)) DispatchMessage(&m);
    };
    SetFocus(a);
    press(VK_TAB);
    // Tab follows the order in which the children were created. Window 11 comes next but has no
    // WS_TABSTOP, so focus passes over it to 12.
    EXPECT_EQ(GetFocus(), c);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), wantsTab);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), wantsTab);  // it keeps the key
    SetFocus(c);
    // Shift is held down around the whole press, because the direction is taken from the key state
    // at the time Tab is handled. Going back from 12 also skips 11 and ends at 10.
    InputKey(VK_SHIFT, true, 0);
    press(VK_TAB);
    InputKey(VK_SHIFT, false, 0);
    EXPECT_EQ(GetFocus(), a);
    // The focused window is not a button and the dialog names no default one yet, so Enter falls
    // back to IDOK. Escape gives IDCANCEL.
    press(VK_RETURN);
    press(VK_ESCAPE);
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK, IDCANCEL}));

    // A focused push button takes Enter; otherwise the dialog's default button does.
    HWND button = MakeWindow(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 80, 10, 10, dlg,
                             [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                                 if (m != WM_GETDLGCODE) return false;
                                 *r = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                                 return true;
                             }, 14);
    commands.clear();
    SetFocus(button);
    press(VK_RETURN);
    // The new handler replaces the old one, so it has to record WM_COMMAND as well. WM_USER has
    // the value of DM_GETDEFID, by which the dialog is asked for its default button. The low word
    // of the reply is the id 77, the high word marks that there is one.
    SetHandler(dlg, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
        if (m == WM_COMMAND) commands.push_back(LOWORD(wp));
        if (m != WM_USER) return false;
        *r = MAKELONG(77, 0x534B);
        return true;
    });
    SetFocus(c);
    press(VK_RETURN);
    // 14 comes from the focused push button, which wins over any default. 77 comes after focus
    // moved to window 12, which does not claim to be a button, so the dialog's default is used.
    EXPECT_EQ(commands, (std::vector<WPARAM>{14, 77}));
}

TEST_F(Tree, FocusMessagesAndSystemMetrics) {
    std::vector<std::string> log;
    auto logger = [&](const char* name) {
        return [&log, name](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m == WM_SETFOCUS) log.push_back(std::string("+") + name);
            if (m == WM_KILLFOCUS) log.push_back(std::string("-") + name);
            return false;
        };
    };
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
    HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, logger("a"));
    HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 20, 10, 10, top, logger("b"));
    SetFocus(a);
    // SetFocus returns the window that had the focus before. The old window hears of its loss
    // before the new one hears of its gain, as the log shows.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "-a", "+b"}));
    struct Metric {
        int index;
        int value;
    };
    for (Metric m : {Metric{SM_CXVSCROLL, 17}, Metric{SM_CYHSCROLL, 17}, Metric{SM_CXBORDER, 1}, Metric{SM_CXEDGE, 2}})
        EXPECT_EQ(GetSystemMetrics(m.index), m.value);
    SetScreenSize(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // The screen size belongs to no window and would stay in force, so it is set back to 1280 by
    // 1024.
    SetScreenSize(1280, 1024);
    UINT lines = 0;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(lines, 3u);
    OSVERSIONINFO version;
    ASSERT_TRUE(GetVersionExW(&version));
    EXPECT_EQ(version.dwMajorVersion, 6u);
    EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);
    NONCLIENTMETRICS metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // A negative height asks for a character height instead of a cell height, the usual form for a
    // message font.
    EXPECT_LT(metrics.lfMessageFont.lfHeight, 0);
    EXPECT_EQ(metrics.iScrollWidth, 17);
}

TEST_F(Tree, ModalLoopKeepsDispatchingUntilEnded) {
    CWnd dlg;
    ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    int handled = 0;
    HWND helper = MakeWindow(WS_POPUP, 0, 0, 5, 5, nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m != WM_APP) return false;
        // The three messages carry 41, 42 and 43. The third one ends the loop with its own value,
        // so the result 43 also shows that the first two did not stop it.
        if (++handled == 3) dlg.EndModalLoop(static_cast<int>(wp));
        return true;
    });
    // The messages are posted before the loop starts, because RunModalLoop does not return until
    // it is ended. They go to a window other than dlg, so the loop has to serve the whole thread.
    for (WPARAM i = 1; i <= 3; ++i) PostMessage(helper, WM_APP, 40 + i, 0);
    EXPECT_EQ(dlg.RunModalLoop(), 43);
    EXPECT_EQ(handled, 3);
}

TEST_F(Tree, WheelGoesToTheWindowUnderTheMouseAndCursorsComeFromSetCursor) {
    int delta = 0;
    HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
        if (m == WM_MOUSEWHEEL) delta = GET_WHEEL_DELTA_WPARAM(wp);
        if (m == WM_SETCURSOR) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            *r = TRUE;
            // Reporting the message as handled with TRUE keeps the default handling from putting
            // the class cursor back over the one just set.
            return true;
        }
        return false;
    });
    // One wheel notch is 120, so this is two notches towards the user. The delta travels in the
    // high word of wParam and has to be read as a signed number.
    hl::Wheel(child, 10, 10, -240);
    EXPECT_EQ(delta, -240);
    EXPECT_EQ(CursorId(GetCursor()), 32644);
    hl::MouseMove(top, 80, 80);
    // The point (80, 80) is outside the 50 by 50 child. The top window has no handler, so default
    // handling picks the cursor.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));  // the class cursor
}

TEST_F(Tree, LockedWindowGetsNoPixelsUntilUnlocked) {
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, Painter(kRed));
    // The lock is taken before the first pump, so nothing has been painted yet and the image is
    // still black. The paint must not be lost: it appears after the unlock.
    ASSERT_TRUE(LockWindowUpdate(w));
    hl::Pump();
    EXPECT_EQ(hl::Pixel(w, 5, 5), RGB(0, 0, 0));
    LockWindowUpdate(nullptr);
    hl::Pump();
    EXPECT_EQ(hl::Pixel(w, 5, 5), kRed);
}

TEST_F(Tree, WindowImageSavesAsPng) {
    if (!testsupport::HaveProgram("identify")) GTEST_SKIP() << "ImageMagick is not installed";
    testsupport::TempDir dir;
    // Width and height are odd and different, so swapped sides or padded rows would show in the
    // saved file.
    HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 33, 17, nullptr, Painter(kRed));
    hl::Pump();
    std::string path = (dir / "w.png").string();
    ASSERT_TRUE(hl::SaveWindowPng(w, path));
    auto r = testsupport::Run({"identify", "-format", "%w %h %[pixel:p{3,3}]", path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("33 17"), std::string::npos) << r.output;
    // ImageMagick may print this colour as numbers or by its name, so both spellings are accepted.
    EXPECT_TRUE(r.output.find("(255,0,0)") != std::string::npos || r.output.find("red") != std::string::npos)
        << r.output;
}

namespace {
class TypedWrapper : public CWnd {
public:
    int Id() const { return GetDlgCtrlID(); }
};
}  // namespace

TEST_F(Tree, TypedTemporariesWrapWindowsWithoutAnObject) {
    HWND top = MakeWindow(WS_POPUP, 0, 0, 50, 50, nullptr, nullptr);
    HWND child = MakeWindow(WS_CHILD, 0, 0, 5, 5, top, nullptr, 321);
    // The child was made as a bare handle with no CWnd object, so a temporary wrapper is made for
    // it. The test does not delete it, and asking again while the window lives gives the same
    // pointer.
    TypedWrapper* w = CWnd::FromHandleAs<TypedWrapper>(child);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Id(), 321);
    EXPECT_EQ(CWnd::FromHandleAs<TypedWrapper>(child), w);
    ParentWnd attached;
    ASSERT_TRUE(attached.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandleAs<ParentWnd>(attached.m_hWnd), &attached);
    // This handle already has a ParentWnd attached. Asking for an unrelated type gives null and
    // not a second wrapper or a wrong cast.
    EXPECT_EQ(CWnd::FromHandleAs<TypedWrapper>(attached.m_hWnd), nullptr);
    DestroyWindow(top);
    // Destroying top took the child with it. A dead handle gets no wrapper, and the pointer in w
    // is not used after this.
    EXPECT_EQ(CWnd::FromHandleAs<TypedWrapper>(child), nullptr);
}
