// The map page under X with WebKitGTK and no network: a simulator card
// whose two recordings drive through town, played through the main window,
// with a stand-in for the provider's script (served by the program's
// scheme) that records what the page draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/map_FakeNetwork.h"
#include "gtk_Fixture.h"
#include "main_Fixture.h"
#include "media/engine/EngineMessages.h"
#include "platform/storage/DriveTable.h"
#include "support/ImageDrive.h"
#include "support/Json.h"

namespace fs = std::filesystem;
using gtktest::GtkMainWindowTest;

namespace {

constexpr const char* kProviderScript = "test-provider.js";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two recordings of one group, the second continuing the first one's drive.
bool MakeDrivingCard(const fs::path& folder, fs::path* card) {
    std::vector<std::string> cardArgs = {testsupport::RecorderSim().string(), "card", (folder / "drive.img").string(),
                                         "--sectors", "4613734", "--files", "2"};
    for (int i = 0; i < 2; ++i) {
        const fs::path slot = folder / ("drive" + std::to_string(i));
        const testsupport::CommandResult r = testsupport::Run(
            {testsupport::RecorderSim().string(), "recording", slot.string(), "--start",
             i ? "2024-05-17 08:00:06" : "2024-05-17 08:00:00", "--seconds", "6", "--size", "320x240", "--group", "1",
             "--drive", "25.0330,121.5654,90", "--drive-offset", i ? "6" : "0"});
        if (r.exitCode != 0) return false;
        cardArgs.push_back("--slot-file");
        cardArgs.push_back(std::to_string(i) + "=" + slot.string());
    }
    if (testsupport::Run(cardArgs).exitCode != 0) return false;
    *card = folder / "drive.img";
    return true;
}

class GtkMapPageTest : public GtkMainWindowTest {
protected:
    void TearDown() override {
        CGoogleMapDlg::SetExtraPageSource({});
    }

    // The page's value of a script, as JSON.
    testsupport::Json Evaluate(const std::string& script) {
        std::string answer;
        bool done = false;
        window->MapWindow()->Browser()->EvaluateScript(script, [&](const std::string& json) {
            answer = json;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }, 5000)) << script;
        return testsupport::Json::Parse(answer.empty() ? "null" : answer);
    }
    testsupport::Json Drawn() { return Evaluate("JSON.parse(JSON.stringify(window.xhDrawn || {maps: [], lines: [], markers: [], pans: []}))"); }
    std::string Field(const char* id) {
        return Evaluate(std::string("document.getElementById('") + id + "').value").string();
    }

    maptest::FakeNetwork network;
};

size_t ShownLines(const testsupport::Json& drawn, const char* colour) {
    size_t n = 0;
    for (size_t i = 0; i < drawn["lines"].size(); ++i)
        if (drawn["lines"][i]["shown"].boolean() && drawn["lines"][i]["colour"].string() == colour) ++n;
    return n;
}

const testsupport::Json* LastShown(const testsupport::Json& drawn, const char* list, const char* colour = nullptr) {
    const testsupport::Json* found = nullptr;
    for (size_t i = 0; i < drawn[list].size(); ++i) {
        const testsupport::Json& item = drawn[list][i];
        if (item["shown"].boolean() && (!colour || item["colour"].string() == colour)) found = &item;
    }
    return found;
}

}  // namespace

TEST_F(GtkMapPageTest, PlayingARecordingWithGpsDrawsTheTrackAndMovesTheMarker) {
    fs::path card;
    ASSERT_TRUE(MakeDrivingCard(dir.path(), &card));
    platform::UseDrives({testsupport::ImageDrive('E', 0, card)});
    const std::string provider = ReadFile(testsupport::SourceRoot() / "tests/app/pages" / kProviderScript);
    ASSERT_FALSE(provider.empty());
    CGoogleMapDlg::SetExtraPageSource([provider](const std::string& name, platform::PageResource* page) {
        if (name != kProviderScript) return false;
        page->body = provider;
        page->mimeType = "text/javascript";
        return true;
    });
    {
        CSettingsFile before((dir / "Default_Folder.ini").string());
        before.WriteText("GoogleMap", "Enable", "1");
        before.WriteText("GoogleMap", "GoogleScript", "xhres:///test-provider.js");
        before.WriteText("GoogleMap", "GoogleKey", "test-key");
    }
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NE(window->MapWindow(), nullptr) << "[GoogleMap] Enable opens the map at start";
    ASSERT_EQ(window->Records().ClipCount(), 2);

    // The page made its map with the stand-in, centred as the page says.
    ASSERT_TRUE(WaitFor([&] { return Drawn()["maps"].size() == 1; }));
    testsupport::Json drawn = Drawn();
    EXPECT_EQ(drawn["key"].string(), "test-key");
    EXPECT_DOUBLE_EQ(drawn["maps"][0]["center"]["lat"].number(), 25.037841);
    EXPECT_DOUBLE_EQ(drawn["maps"][0]["center"]["lng"].number(), 121.548657);
    EXPECT_EQ(drawn["maps"][0]["zoom"].number(), 16);
    EXPECT_TRUE(drawn["maps"][0]["streetView"].boolean());
    EXPECT_TRUE(drawn["lines"].size() == 0);

    // Playing: the page's poll sees a position, fetches the track and draws it.
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, layout_id::kPlay, 0);
    ASSERT_TRUE(WaitFor([&] { return ShownLines(Drawn(), "#0000FF") > 0; }, 12000)) << "a played part is drawn";
    drawn = Drawn();
    const testsupport::Json* red = LastShown(drawn, "lines", "#FF0000");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ((*red)["opacity"].number(), 0.5);
    EXPECT_EQ((*red)["weight"].number(), 4);
    // The red line is the filtered track of the whole group, point by point.
    std::vector<std::pair<double, double>> track;
    for (const auto& r : window->MapWindow()->FilteredTrack())
        for (const auto& p : r.points) track.emplace_back(double{p.latitude}, double{p.longitude});
    EXPECT_EQ(window->MapWindow()->GroupCount(), 2);
    ASSERT_EQ((*red)["path"].size(), track.size());
    ASSERT_GT(track.size(), 4u);
    for (size_t i = 0; i < track.size(); ++i) {
        EXPECT_NEAR((*red)["path"][i]["lat"].number(), track[i].first, 1e-9) << i;
        EXPECT_NEAR((*red)["path"][i]["lng"].number(), track[i].second, 1e-9) << i;
    }
    // The blue line is a start of the red one and ends at the marker, where the map is panned.
    const testsupport::Json* blue = LastShown(drawn, "lines", "#0000FF");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ((*blue)["opacity"].number(), 0.5);
    EXPECT_EQ((*blue)["weight"].number(), 4);
    const size_t played = (*blue)["path"].size();
    ASSERT_GE(played, 1u);
    ASSERT_LE(played, track.size());
    const testsupport::Json* marker = LastShown(drawn, "markers");
    ASSERT_NE(marker, nullptr);
    EXPECT_DOUBLE_EQ((*marker)["position"]["lat"].number(), track[played - 1].first);
    EXPECT_DOUBLE_EQ((*marker)["position"]["lng"].number(), track[played - 1].second);
    const testsupport::Json& pan = drawn["pans"][drawn["pans"].size() - 1];
    EXPECT_DOUBLE_EQ(pan["lat"].number(), track[played - 1].first);
    EXPECT_EQ(ShownLines(drawn, "#FF0000"), 1u);
    EXPECT_EQ(ShownLines(drawn, "#0000FF"), 1u);

    // The marker moves on as playback goes.
    const size_t markersBefore = drawn["markers"].size();
    ASSERT_TRUE(WaitFor([&] { return Drawn()["markers"].size() > markersBefore; }, 8000)) << "the marker moves";

    const fs::path shots = testsupport::BinaryRoot() / "tests/app";
    Shot((shots / "main-window-map-docked.png").string());

    // Paused: once a poll under way and the values already queued are
    // through, the page draws nothing more.
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, layout_id::kPlay, 0);
    ASSERT_TRUE(WaitFor([&] { return Field("map_status") == "pause"; }));
    Pump(2500);
    const size_t linesPaused = Drawn()["lines"].size(), markersPaused = Drawn()["markers"].size();
    Pump(4500);
    EXPECT_EQ(Drawn()["lines"].size(), linesPaused);
    EXPECT_EQ(Drawn()["markers"].size(), markersPaused);

    // "setmark": the next position is cleared and the status becomes "ready".
    window->MapWindow()->SetMapMark();
    window->ForwardGpsToMap(_GpsValEntry{5, 1, 25.04, 121.57, 30, 90});
    ASSERT_TRUE(WaitFor([&] { return Field("map_status") == "ready"; }));
    EXPECT_EQ(Field("map_x"), "0");
    EXPECT_EQ(Field("map_y"), "0");

    // Stopped: "stop", and nothing more is drawn.
    platform::SendMessage(window->m_hWnd, platform::WM_COMMAND, layout_id::kStop, 0);
    ASSERT_TRUE(WaitFor([&] { return Field("map_status") == "stop"; }));
    Pump(2500);
    const size_t linesStopped = Drawn()["lines"].size();
    Pump(4500);
    EXPECT_EQ(Drawn()["lines"].size(), linesStopped);

    // Nothing was asked of the network: only the program's pages and the provider's script address.
    const std::vector<std::string> requested = window->MapWindow()->Browser()->RequestedAddresses();
    ASSERT_FALSE(requested.empty());
    bool providerAsked = false;
    for (const std::string& address : requested) {
        EXPECT_EQ(address.rfind("xhres:///", 0), 0u) << address;
        if (address.rfind("xhres:///test-provider.js?", 0) == 0) providerAsked = true;
    }
    EXPECT_TRUE(providerAsked);
    EXPECT_TRUE(network.asked.empty());
}

TEST_F(GtkMapPageTest, AMissingKeyShowsAMessageInTheMapArea) {
    platform::UseDrives({});
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    window->ToggleMapWindow();
    ASSERT_NE(window->MapWindow(), nullptr);
    std::string message;
    EXPECT_TRUE(WaitFor([&] {
        message = Evaluate("document.getElementById('message').hidden ? '' : "
                           "document.getElementById('message').textContent").string();
        return !message.empty();
    }));
    EXPECT_NE(message.find("No API key"), std::string::npos) << message;
    EXPECT_NE(message.find("GoogleKey"), std::string::npos) << message;
    EXPECT_TRUE(Drawn()["maps"].size() == 0);
    EXPECT_EQ(network.asked.size(), 1u);

    // A double click on the page floats the map window, another docks it again.
    HWND map = window->MapWindow()->m_hWnd;
    ASSERT_EQ(platform::GetAncestorParent(map), window->m_hWnd);
    ClickAt(gtktest::Centre(map), 2);
    ASSERT_TRUE(WaitFor([&] { return platform::GetAncestorParent(map) == nullptr; }, 3000)) << "floating";
    Pump(500);
    Shot((testsupport::BinaryRoot() / "tests/app/main-window-map-floating.png").string());
    ClickAt(gtktest::Centre(map), 2);
    ASSERT_TRUE(WaitFor([&] { return platform::GetAncestorParent(map) == window->m_hWnd; }, 3000)) << "docked";
    // The page followed the window both ways and still answers.
    Pump(300);
    EXPECT_NE(Evaluate("document.getElementById('message').textContent").string().find("No API key"), std::string::npos);
}
