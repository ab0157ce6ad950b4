// The main window's map side on the headless front end: opening at start,
// the map button, the network checks, closing, docking and the hand-over of
// GPS values, with a stand-in for the machine's network.
#include "app/map_FakeNetwork.h"
#include "main_Fixture.h"
#include "media/engine/EngineMessages.h"
#include "platform/gui/headless/HeadlessBrowser.h"

using namespace maintest;

namespace {

// Opening the map goes through two checks that the fake network controls: whether a network is
// available at all, then whether the provider's host can be reached. The second is recorded in
// asked and answered at once, or held in pending until the test calls Answer. Only a positive
// answer creates the map window, whose page is then inspected through the browser recorder by
// window handle. The switch is kept in the settings file, so tests write it before Open and read
// it after Close.
constexpr int kMapButton = 1115;
// Recorded boxes have the form title, bar, text, and are compared as a whole.
constexpr const char* kNoNetwork = "Warning|GPS error: Network is not connected!!";
constexpr const char* kLinkFailure = "Warning|Google map link failure";

class MainMapTest : public MainWindowTest {
protected:
    // The map needs no card, so the window starts without drives.
    MainMapTest() { UseDrives({}); }
    // Has to run before Open, because the window reads the stored switch while it starts.
    void StoreMapSettings(const char* enable, const char* showInfo) {
        settings->WriteText("GoogleMap", "Enable", enable);
        settings->WriteText("GoogleMap", "ShowInfo", showInfo);
    }
    // The window ends and a new one starts on the same settings.
    void Restart() {
        // The old window has to end first so that it can store its state; the new settings object
        // is then created on the same path, as at a new start of the program.
        Close();
        settings = std::make_unique<CSettingsFile>((dir / "Default_Folder.ini").string());
        Open();
    }
    // Null while no map is open, so tests assert on it before they use the handle.
    HWND MapHwnd() const { return window->MapWindow() ? window->MapWindow()->m_hWnd : nullptr; }

    maptest::FakeNetwork network;
    platform::headless::BrowserRecorder browsers;
};

TEST_F(MainMapTest, StoredEnableOpensTheMapAtStartWhateverShowInfoSaysAndSurvivesARestart) {
    for (const char* showInfo : {"0", "1"}) {
        StoreMapSettings("1", showInfo);
        Open();
        ASSERT_NE(window->MapWindow(), nullptr) << "ShowInfo " << showInfo;
        // The flag mirrors the map switch, not the ShowInfo setting, which is 0 in the first pass.
        EXPECT_EQ(window->GpsInfoFlag(), 1);
        EXPECT_EQ(network.asked.back(), "maps.googleapis.com:443");
        // The page shows the stored switch.
        EXPECT_EQ(window->MapWindow()->Fields().map_showInfo, showInfo[0] - '0');
        Restart();
        EXPECT_NE(window->MapWindow(), nullptr) << "after a restart, ShowInfo " << showInfo;
        Close();
        // Ending the main window with the map open leaves the switch on; only closing the map
        // itself turns it off.
        EXPECT_EQ(settings->ReadText("GoogleMap", "Enable", ""), "1");
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainMapTest, TheMapButtonOpensAndClosesTheMapAndClosingIsStored) {
    StoreMapSettings("0", "0");
    Open();
    EXPECT_EQ(window->MapWindow(), nullptr);
    Command(kMapButton);
    ASSERT_NE(window->MapWindow(), nullptr);
    EXPECT_EQ(window->GpsInfoFlag(), 1);
    // The handle is kept because MapWindow() is null after the second press, and IsWindow then
    // proves that the window was destroyed, not just hidden.
    HWND map = MapHwnd();
    // Docked beside the view, in the main window.
    EXPECT_EQ(platform::GetAncestorParent(map), window->m_hWnd);
    EXPECT_NE(platform::GetWindowLong(map, platform::GWL_STYLE) & platform::WS_VISIBLE, 0);
    auto* browser = browsers.For(map);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->LoadedPages(), std::vector<std::string>{"google.html"});
    Command(kMapButton);
    EXPECT_EQ(window->MapWindow(), nullptr);
    EXPECT_FALSE(platform::IsWindow(map));
    EXPECT_EQ(window->GpsInfoFlag(), 0);
    Close();
    EXPECT_EQ(settings->ReadText("GoogleMap", "Enable", ""), "0");
}

TEST_F(MainMapTest, WithoutANetworkThePanelStaysAndTheNextPressTriesAgain) {
    network.available = false;
    Open();
    Command(kMapButton);
    EXPECT_EQ(window->MapWindow(), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], kNoNetwork);
    // The flag is on although no map opened. That makes the next press a new attempt instead of
    // switching the map off.
    EXPECT_EQ(window->GpsInfoFlag(), 1);
    // An absent network is reported before any host is asked.
    EXPECT_TRUE(network.asked.empty());
    Command(kMapButton);
    EXPECT_EQ(Boxes().size(), 2u);
    network.available = true;
    Command(kMapButton);
    EXPECT_NE(window->MapWindow(), nullptr);
    // Still two boxes: the successful attempt adds no message.
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(MainMapTest, TheReachCheckAnswersLaterAndAFailureSays157) {
    // Holds the answer back so that the time between the press and the result can be tested.
    network.answerAtOnce = false;
    Open();
    Command(kMapButton);
    EXPECT_EQ(window->MapWindow(), nullptr);
    EXPECT_TRUE(window->MapOpening());
    // A second press while the check runs starts no second check.
    Command(kMapButton);
    EXPECT_EQ(network.pending.size(), 1u);
    network.Answer(false);
    EXPECT_EQ(window->MapWindow(), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], kLinkFailure);
    // A failed check must also end the opening state, or this press would be ignored like the
    // second one above.
    Command(kMapButton);
    network.Answer(true);
    EXPECT_NE(window->MapWindow(), nullptr);
}

TEST_F(MainMapTest, AnAnswerAfterTheWindowEndedIsDropped) {
    network.answerAtOnce = false;
    Open();
    Command(kMapButton);
    ASSERT_EQ(network.pending.size(), 1u);
    // The callback held in pending now outlives the window that asked for it, and must neither
    // reach that window nor show a box when it is answered.
    Close();
    network.Answer(true);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainMapTest, ClosingOrEscapeInTheMapWindowSwitchesTheMapOff) {
    // The message only selects the case. For WM_KEYDOWN the test sends the IDCANCEL command that a
    // dialog receives for Escape.
    for (UINT message : {platform::WM_CLOSE, platform::WM_KEYDOWN}) {
        Open();
        // The button toggles, so the second pass also proves that the first one stored the map as
        // off: otherwise Open would bring the map up and this press would close it.
        Command(kMapButton);
        HWND map = MapHwnd();
        ASSERT_NE(map, nullptr);
        if (message == platform::WM_CLOSE) platform::PostMessage(map, platform::WM_CLOSE, 0, 0);
        else platform::SendMessage(map, platform::WM_COMMAND, platform::IDCANCEL, 0);
        Pump();
        EXPECT_EQ(window->MapWindow(), nullptr) << message;
        EXPECT_FALSE(platform::IsWindow(map));
        Close();
    }
}

TEST_F(MainMapTest, DoubleClickFloatsAndDocksTheMap) {
    Open();
    Command(kMapButton);
    HWND map = MapHwnd();
    ASSERT_NE(map, nullptr);
    // The double click goes to the map window, but docking it again is asked of the main window,
    // with the map's id 165 in wParam.
    platform::SendMessage(map, platform::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(platform::GetAncestorParent(map), nullptr) << "floating";
    // A floating map gets a sizing border, as it is now a top-level window.
    EXPECT_NE(platform::GetWindowLong(map, platform::GWL_STYLE) & platform::WS_THICKFRAME, 0);
    platform::SendMessage(window->m_hWnd, WM_DOCK_TOGGLE, 165, 0);
    Pump();
    EXPECT_EQ(platform::GetAncestorParent(map), window->m_hWnd) << "docked again";
    // Another window's id is not the map's business.
    platform::SendMessage(window->m_hWnd, WM_DOCK_TOGGLE, 999, 0);
    EXPECT_EQ(platform::GetAncestorParent(map), window->m_hWnd);
}

TEST_F(MainMapTest, GpsValuesReachThePageAndALostNetworkClosesTheMap) {
    Open();
    Command(kMapButton);
    auto* browser = browsers.For(MapHwnd());
    ASSERT_NE(browser, nullptr);
    // The third and fourth values are latitude and longitude; they arrive as y and x, so 25.25
    // becomes map_y and 121.5 map_x.
    window->ForwardGpsToMap(_GpsValEntry{3, 1, 25.25, 121.5, 40, 180});
    EXPECT_EQ(window->MapWindow()->Fields().map_x, 121.5);
    EXPECT_EQ(window->MapWindow()->Fields().map_y, 25.25);
    EXPECT_NE(browser->Scripts().back().find("\"map_status\":\"running\""), std::string::npos);
    // 8034: the page's status becomes ready.
    platform::SendMessage(window->m_hWnd, WM_GPS_CLEAR, 0, 0);
    EXPECT_EQ(window->MapWindow()->Fields().map_status, "ready");
    // Availability is checked again when a value is forwarded, so a lost network is noticed at the
    // next value and not at the moment it goes away.
    network.available = false;
    window->ForwardGpsToMap(_GpsValEntry{4, 1, 25.25, 121.5, 40, 180});
    EXPECT_EQ(window->MapWindow(), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], kNoNetwork);
}

TEST_F(MainMapTest, APageThatWentElsewhereIsShownAgain) {
    Open();
    Command(kMapButton);
    HWND first = MapHwnd();
    browsers.For(first)->NavigateTo("https://elsewhere.example/");
    // Leaving the page has no effect by itself; the next forwarded value finds the wrong address
    // and replaces the whole window, which is why the first handle is dead and two browsers were
    // created.
    window->ForwardGpsToMap(_GpsValEntry{3, 1, 25.25, 121.5, 40, 180});
    ASSERT_NE(window->MapWindow(), nullptr);
    EXPECT_FALSE(platform::IsWindow(first));
    EXPECT_EQ(browsers.CreatedCount(), 2);
    EXPECT_EQ(browsers.For(MapHwnd())->CurrentAddress(), "xhres:///google.html");
}

TEST_F(MainMapTest, ChangingTheProviderReopensTheMapWithTheOtherPage) {
    Open();
    Command(kMapButton);
    // A change of provider repeats the reach check with the other host and creates a new map
    // window, so the handle is fetched again below. The single loaded page shows that its browser
    // is new.
    window->SetMapProvider(1);
    ASSERT_NE(window->MapWindow(), nullptr);
    EXPECT_EQ(window->MapWindow()->Provider(), 1);
    EXPECT_EQ(browsers.For(MapHwnd())->LoadedPages(), std::vector<std::string>{"china.html"});
    EXPECT_EQ(network.asked.back(), "api.map.baidu.com:443");
    EXPECT_EQ(browsers.For(MapHwnd())->Options().allowedHosts, std::vector<std::string>{"baidu.com"});
}

}  // namespace
