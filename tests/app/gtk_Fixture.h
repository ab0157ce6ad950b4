#pragma once
// The main window on the GTK front end under a private X server, with SDL's
// disk sound driver writing to the test folder and the real clock; clicks
// and drags go through XTEST.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "app/XHPLAYDlg.h"
#include "platform/gui/gtk/GtkFrontEnd.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"
#include "support/XServer.h"

namespace gtktest {

bool HaveXTools();
// The client area's centre in screen coordinates.
POINT Centre(HWND hwnd);
// Mean absolute difference of the view's pixels between two screenshots.
double ViewChange(const testsupport::XServer& x, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                  HWND view);

class GtkMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Creates, shows and draws the window; its start-up opens the first listed drive.
    void OpenWindow();
    void Pump(int ms) { session->Pump(static_cast<uint32_t>(ms)); }
    template <class Pred>
    bool WaitFor(Pred pred, int ms = 8000) {
        for (int waited = 0; !pred(); waited += 50) {
            if (waited > ms) return false;
            Pump(50);
        }
        return true;
    }
    void ClickAt(POINT p, int clicks = 1);
    std::vector<uint8_t> Shot(const std::string& keep = {});
    HWND Item(int id) { return platform::GetDlgItem(window->m_hWnd, id); }

    testsupport::XServer server{1280, 1024};
    testsupport::TempDir dir;
    std::list<testsupport::ScopedEnv> env;
    std::unique_ptr<platform::gtk::GtkSession> session;
    std::unique_ptr<CSettingsFile> settings;
    std::unique_ptr<CXHPLAYDlg> window;
};

}  // namespace gtktest
