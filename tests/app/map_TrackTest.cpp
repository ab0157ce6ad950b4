// The map window's side of the page contract on the headless front end:
// the track filter, the GPS array's endings, the fields and the calls.
#include <gtest/gtest.h>

#include <map>

#include "app/GoogleMapDlg.h"
#include "app/MapTrack.h"
#include "app/SettingsFile.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/headless/Headless.h"
#include "platform/gui/headless/HeadlessBrowser.h"
#include "support/TestSupport.h"

namespace {

// Checks how GPS points of a group of recordings become the numbers, arrays and fields that the
// map page reads. The first tests call the track filter, the array text and the address rules
// directly with small hand-made tracks. MapWindowTest then opens the real map window between
// FakeHost, which plays the main window, and a recording browser, which plays the page. Tests fill
// the host, call Make, and then either call the window's methods or answer as the page through
// CallFromPage. What the window sends to the page is read back from the browser's list of scripts.
_GpsValEntry Point(uint32_t frame, double lat, double lon, uint8_t valid = 1) {
    return _GpsValEntry{frame, valid, lat, lon, 50.0, 90.0};
}

// `frames` is the recording's full length, not its number of points; later recordings of the group
// are numbered on from it.
MapTrackRecording Recording(std::vector<_GpsValEntry> points, uint32_t frames) {
    MapTrackRecording r;
    r.points = std::move(points);
    r.frameCount = frames;
    return r;
}

// Lists the point numbers of the whole track in order, so one comparison shows which points were
// dropped and how the rest were numbered.
std::vector<uint32_t> Numbers(const std::vector<MapTrackRecording>& track) {
    std::vector<uint32_t> out;
    for (const auto& r : track)
        for (const auto& p : r.points) out.push_back(uint32_t{p.frameIndex});
    return out;
}

// Has to stay above kMapJumpDegrees, or the points meant as jumps in the cases below would pass as
// normal movement.
constexpr double kJump = 0.03;

struct FilterCase {
    const char* name;
    std::vector<MapTrackRecording> group;
    // Numbers along the whole group, not within one recording.
    std::vector<uint32_t> kept;
};

TEST(MapTrackFilter, RemovesJumpsAndInvalidPointsAndNumbersAlongTheGroup) {
    // A point goes when it lies far from both neighbours and both are fewer than 300 numbers away;
    // with 30 and 330 the gap is exactly 300 and the point stays. A point at the end of the track
    // has one neighbour and is not dropped as a jump. Each recording adds its frames to the
    // numbers after it: 100 + 5 = 105, then 100 + 50 + 7 = 157. The empty recording counts as
    // well: its neighbours become 140, which is dropped, and 100 + 40 + 100 + 10 = 250.
    const std::vector<FilterCase> cases = {
        {"a jump away from both neighbours within 300 numbers goes",
         {Recording({Point(0, 25, 121), Point(30, 25 + kJump, 121), Point(60, 25, 121)}, 100)},
         {0, 60}},
        {"the same jump with a neighbour 300 numbers away stays",
         {Recording({Point(0, 25, 121), Point(30, 25 + kJump, 121), Point(330, 25, 121)}, 400)},
         {0, 30, 330}},
        {"a jump in longitude goes as well",
         {Recording({Point(0, 25, 121), Point(30, 25, 121 + kJump), Point(60, 25, 121)}, 100)},
         {0, 60}},
        {"a point far from one neighbour only stays",
         {Recording({Point(0, 25, 121), Point(30, 25 + kJump, 121), Point(60, 25 + kJump, 121)}, 100)},
         {0, 30, 60}},
        {"an invalid point goes",
         {Recording({Point(0, 25, 121), Point(30, 25, 121, 0), Point(60, 25, 121)}, 100)},
         {0, 60}},
        {"an invalid first point of the group goes too",
         {Recording({Point(0, 0, 0, 0), Point(30, 25, 121), Point(60, 25, 121)}, 100)},
         {30, 60}},
        {"numbers continue over the earlier recordings' frames",
         {Recording({Point(0, 25, 121), Point(30, 25, 121)}, 100), Recording({Point(5, 25, 121)}, 50),
          Recording({Point(7, 25, 121)}, 10)},
         {0, 30, 105, 157}},
        {"neighbours cross recordings, skipping one without points",
         {Recording({Point(90, 25, 121)}, 100), Recording({}, 40), Recording({Point(0, 25 + kJump, 121)}, 100),
          Recording({Point(10, 25, 121)}, 100)},
         {90, 250}},
        {"after a removal the next point is judged against the kept one, not the removed one",
         {Recording({Point(0, 25, 121), Point(30, 25 + kJump, 121), Point(60, 25 + 2 * kJump, 121),
                     Point(90, 25, 121)},
                    100)},
         {0, 90}},
    };
    for (const FilterCase& c : cases) EXPECT_EQ(Numbers(FilterMapTrack(c.group)), c.kept) << c.name;
}

TEST(MapTrackFilter, JumpThresholdIsTwoHundredthsOfAMinute) {
    // One tenth to either side of the limit keeps rounding in 25 + d from deciding the result.
    const double small = kMapJumpDegrees * 0.9, large = kMapJumpDegrees * 1.1;
    auto kept = [](double d) {
        // The three points are one number apart, far below the limit of 300, so distance alone
        // decides whether the middle one stays.
        return Numbers(FilterMapTrack({Recording({Point(0, 25, 121), Point(1, 25 + d, 121), Point(2, 25, 121)}, 3)}))
            .size();
    };
    EXPECT_EQ(kept(small), 3u);
    EXPECT_EQ(kept(large), 2u);
}

TEST(MapTrackJson, TriplesThenTheMarkedRecordingsPointCount) {
    const std::vector<MapTrackRecording> track = {Recording({Point(0, 25.5, 121.25), Point(30, 25.75, 121.5)}, 100),
                                                  Recording({Point(100, 26, 122)}, 100)};
    // Each point gives latitude, longitude and number. The number is written as it stands: the
    // second recording's 100 already includes the frames before it.
    EXPECT_EQ(MapTrackJson(track, 0), "[25.5,121.25,0,25.75,121.5,30,26,122,100]");
    EXPECT_EQ(MapTrackJson(track, -3), "[25.5,121.25,0,25.75,121.5,30,26,122,100]");
    // Marking recording n appends the points that come before it: 0 for the first and 2 for the
    // second. Zero or a negative mark appends nothing, so a reader can tell the cases apart by the
    // count, 3n or 3n + 1 numbers.
    EXPECT_EQ(MapTrackJson(track, 1), "[25.5,121.25,0,25.75,121.5,30,26,122,100,0]");
    EXPECT_EQ(MapTrackJson(track, 2), "[25.5,121.25,0,25.75,121.5,30,26,122,100,2]");
    // The mark is written even when there are no points at all.
    EXPECT_EQ(MapTrackJson({}, 1), "[0]");
    EXPECT_EQ(MapTrackJson({}, 0), "[]");
}

TEST(MapNavigation, OurSchemeAndTheProvidersHostsOnly) {
    // An entry covers the host itself and names below it, split at a dot: maps.googleapis.com
    // passes, evilgoogle.com does not. The end of the host is compared, so google.com.evil.org
    // fails, and what stands before an '@' is not part of the host.
    const std::vector<std::string> hosts = {"googleapis.com", "google.com"};
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"xhres:///google.html", true},        {"XHRES:///china.html", true},
        {"about:blank", true},                 {"https://maps.googleapis.com/maps/api/js", true},
        {"https://www.google.com/maps", true}, {"http://google.com/", true},
        {"https://evilgoogle.com/", false},    {"https://google.com.evil.org/", false},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"https://user@evil.org/", false},     {"data:text/html,hi", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::NavigationAllowed(c.address, hosts), c.allowed) << c.address;
    // User, port and path are cut off and the rest is put in lower case, so the comparison with
    // the list need not care about spelling. An address with three slashes has no host and gives
    // an empty text.
    EXPECT_EQ(platform::AddressHost("https://User@Maps.Example.com:8443/x?y"), "maps.example.com");
    EXPECT_EQ(platform::AddressHost("xhres:///google.html"), "");
}

// The main window as the map window reads it.
class FakeHost : public MapWindowHost {
public:
    int MapClipCount() const override { return static_cast<int>(clips.size()); }
    // at() throws on a bad index, so a wrong clip number from the map window fails the test
    // instead of reading past the end.
    const ClipRecord& MapClip(int index) const override { return clips.at(static_cast<size_t>(index)); }
    // Counts from 1, while the row below counts from 0; the map window has to bring the two
    // together.
    int MapCurrentClip() const override { return current; }
    int MapFocusedListRow() const override { return row; }
    void MapRecordingGps(int listIndex, std::vector<_GpsValEntry>& points) override {
        // Counted per recording so that tests can show which ones were read, and that none were
        // when there is no group.
        ++reads[listIndex];
        points = gps.at(static_cast<size_t>(listIndex));
    }

    // Groups of recordings with these frame counts; each recording has two points.
    void Groups(const std::vector<std::vector<uint32_t>>& groups) {
        int group = 0;
        // Clips and points are appended in step, so a list index means the same recording in both.
        // The latitude moves by just 0.0001 per recording, little enough for the filter to keep
        // every point; larger steps would upset the point counts the tests expect.
        for (const auto& frames : groups) {
            for (uint32_t f : frames) {
                ClipRecord c;
                c.groupIndex = group;
                c.frameCount = f;
                clips.push_back(c);
                const double lat = 25 + 0.0001 * static_cast<double>(gps.size());
                gps.push_back({Point(1, lat, 121), Point(2, lat, 121.0001)});
            }
            ++group;
        }
    }

    std::vector<ClipRecord> clips;
    std::vector<std::vector<_GpsValEntry>> gps;
    std::map<int, int> reads;
    int current = 1;
    int row = 0;
};

class MapWindowTest : public ::testing::Test {
protected:
    // The settings member takes its path from `dir`, which must therefore be declared first.
    // Likewise the session and the recorder are ready before this body creates the parent window.
    MapWindowTest() : settings((dir / "Default_Folder.ini").string()) {
        // The map dialog is created from a template, so the templates have to be known before
        // Make.
        platform::RegisterCompiledTemplates();
        parent.CreateEx(0, "Static", "main", platform::WS_POPUP, 0, 0, 900, 700, nullptr, 0);
    }
    ~MapWindowTest() override {
        // The map window goes before its parent. A test may not have called Make, so there may be
        // no map at all.
        if (map && map->m_hWnd) map->DestroyWindow();
        parent.DestroyWindow();
    }
    void Make(int provider = 0) {
        map = std::make_unique<CGoogleMapDlg>(host, settings, provider, &parent);
        // A failed ASSERT leaves only Make, not the test that called it.
        ASSERT_TRUE(map->Create(CGoogleMapDlg::IDD, &parent));
        // The browser comes into being with the dialog, so it can be looked up only after Create.
        browser = recorder.For(map->m_hWnd);
        ASSERT_NE(browser, nullptr);
    }

    // Members are destroyed from the bottom up: the map first, then the host, parent, recorder and
    // settings it was built on. Keep the map below them.
    testsupport::TempDir dir;
    CSettingsFile settings;
    platform::headless::Session session;
    platform::headless::BrowserRecorder recorder;
    platform::CWnd parent;
    FakeHost host;
    std::unique_ptr<CGoogleMapDlg> map;
    // Belongs to the recorder and is null until Make has run.
    platform::headless::RecordingBrowser* browser = nullptr;
};

TEST_F(MapWindowTest, GpsArrayEndsWithThePointsBeforeTheCurrentRecording) {
    // Group 1 is clips 3..5 (list indexes 2, 3, 4); clip values count from 1.
    host.Groups({{100, 100}, {100, 200, 300}});
    // Row 1 selects the second group. The group comes from the list row and the marked recording
    // from the current clip, so the two can disagree, as the later cases show.
    host.row = 1;
    Make();
    struct Case {
        int current;
        int m;
        const char* ending;  // what follows the last triple
        int jpgNum;
    } cases[] = {
        {4, 2, ",2]", 100},   // the second recording: the first one's two points
        {3, 1, ",0]", 0},     // the group's first recording
        {5, 3, ",4]", 300},   // the third
        {2, 0, "]", 0},       // before the group: nothing appended
        {9, 3, ",4]", 300},   // beyond the group: limited to its last recording
        {-1, 0, "]", 0},
    };
    // The index within the group is the clip value less GroupFirst, held between 0 and 3: 4 - 2 =
    // 2, and 9 - 2 = 7 is cut to 3. The jpg number is the sum of the frames before that recording:
    // 0, 100, or 100 + 200 = 300.
    for (const Case& c : cases) {
        host.current = c.current;
        const std::string json = map->JS2C_GetGPSData();
        EXPECT_EQ(map->GroupFirst(), 2);
        EXPECT_EQ(map->GroupCount(), 3);
        EXPECT_EQ(map->Fields().m_recMidindx, c.m) << c.current;
        EXPECT_EQ(map->Fields().map_jpg_num, c.jpgNum) << c.current;
        // Six points of three recordings: 18 numbers, then the ending.
        const std::string body = json.substr(0, json.size() - std::string(c.ending).size());
        EXPECT_EQ(std::count(body.begin(), body.end(), ','), 17) << json;
        EXPECT_EQ(json.substr(json.size() - std::string(c.ending).size()), c.ending) << json;
    }
    // Only the group's recordings were read.
    for (const auto& [index, count] : host.reads) EXPECT_TRUE(index >= 2 && index <= 4) << index;
}

TEST_F(MapWindowTest, NoGroupReadsNothingAndKeepsTheRecordingIndexAtZero) {
    host.Groups({{100}});
    host.row = 7;  // no recording in that row
    host.current = 1;
    Make();
    EXPECT_EQ(map->JS2C_GetGPSData(), "[]");
    EXPECT_EQ(map->GroupFirst(), -1);
    EXPECT_EQ(map->Fields().m_recMidindx, 0);
    // With no group the window must not ask for any recording, not even the current one.
    EXPECT_TRUE(host.reads.empty());
    EXPECT_EQ(browser->CallFromPage("JS2C_GetrecMidindx"), "\"0\"");
    // A position with no group known gives point number 0.
    EXPECT_TRUE(map->UpdatePosition(Point(40, 25, 121), 1));
    EXPECT_EQ(map->Fields().map_jpg_num, 0);
}

TEST_F(MapWindowTest, PositionNumbersCountTheEarlierRecordingsOfTheGroupOnly) {
    host.Groups({{100, 100}, {100, 200, 300}});
    host.row = 1;
    host.current = 4;
    Make();
    // Called first so that the group is known; without one each position would get number 0.
    map->JS2C_GetGPSData();
    struct Case {
        int current;
        uint32_t frame;
        int jpgNum;
        int m;
    } cases[] = {{4, 0x10007, 107, 2}, {3, 7, 7, 1}, {5, 7, 307, 3}, {200, 7, 307, 3}, {2, 7, 7, 0}};
    for (const Case& c : cases) {
        host.current = c.current;
        ASSERT_TRUE(map->UpdatePosition(Point(c.frame, 25.1, 121.2), 0));
        EXPECT_EQ(map->Fields().map_jpg_num, c.jpgNum) << c.current;
        EXPECT_EQ(map->Fields().m_recMidindx, c.m) << c.current;
        // The second argument chooses the word: 0 gives "running" here, and 1 gives "ready" in the
        // next test.
        EXPECT_EQ(map->Fields().map_status, "running");
    }
    // x is the longitude and y the latitude, the reverse of the order in the GPS array.
    EXPECT_EQ(map->Fields().map_x, 121.2);
    EXPECT_EQ(map->Fields().map_y, 25.1);
}

TEST_F(MapWindowTest, SetmarkClearsTheNextPositionAndTheStatusWordsArePushed) {
    Make();
    EXPECT_EQ(map->Fields().map_status, "init");
    EXPECT_EQ(browser->LoadedPages(), std::vector<std::string>{"google.html"});
    map->UpdatePosition(Point(1, 25.5, 121.5), 1);
    EXPECT_EQ(map->Fields().map_x, 121.5);
    map->SetMapMark();
    EXPECT_NE(browser->Scripts().back().find("\"map_status\":\"setmark\""), std::string::npos);
    map->UpdatePosition(Point(2, 25.6, 121.6), 1);
    // The position after a mark is sent as 0, 0 instead of the 25.6 and 121.6 passed in, while
    // map_valid stays 1. The page therefore has to go by the zeros and not by the valid flag.
    EXPECT_EQ(map->Fields().map_x, 0);
    EXPECT_EQ(map->Fields().map_y, 0);
    EXPECT_EQ(map->Fields().map_status, "ready");
    EXPECT_EQ(map->Fields().map_valid, 1);
    // The position and the fixed start values go out together in one script. It is read here,
    // before SetMapPause pushes the next one.
    const std::string& pushed = browser->Scripts().back();
    for (const char* part : {"\"map_x\":0", "\"map_y\":0", "\"map_status\":\"ready\"", "\"start_lat\":25.037841",
                             "\"start_lng\":121.548657", "\"flag_draw\":1", "\"map_showInfo\":1"})
        EXPECT_NE(pushed.find(part), std::string::npos) << part << " in " << pushed;
    map->SetMapPause();
    EXPECT_NE(browser->Scripts().back().find("\"map_status\":\"pause\""), std::string::npos);
    map->SetMapStop();
    EXPECT_NE(browser->Scripts().back().find("\"map_status\":\"stop\""), std::string::npos);
    map->CallScript("Createline");
    // The call is wrapped in a typeof test, so a page that has not defined the function yet
    // ignores it instead of raising an error.
    EXPECT_EQ(browser->Scripts().back(), "if (typeof Createline === \"function\") Createline(\"5+Math.sin(9)\");");
    const size_t scripts = browser->Scripts().size();
    // The name is placed in the script as it is, so text that is no plain function name is dropped
    // and no script is sent.
    map->CallScript("x);alert(1");
    EXPECT_EQ(browser->Scripts().size(), scripts);
}

TEST_F(MapWindowTest, TheSixMethodsAnswerWithTheirTypes) {
    host.Groups({{100, 100}});
    host.row = 0;
    host.current = 2;
    Make();
    EXPECT_EQ(browser->CallFromPage("JS2C_GetData"), "\"你好哇！\"");
    EXPECT_EQ(browser->CallFromPage("JS2C_GetDataList"), "[\"hello\",\"world\"]");
    // Asked before the number and the index, because this call fills the fields from which those
    // two are answered. Clip 2 is the second recording of group 0, hence the ending 2, the number
    // 100 and the index 2.
    const std::string gps = browser->CallFromPage("JS2C_GetGPSData");
    EXPECT_EQ(gps.substr(0, 1), "[");
    EXPECT_EQ(gps.substr(gps.size() - 3), ",2]");
    // Numbers reach the page as quoted text, so it has to convert them before it calculates.
    EXPECT_EQ(browser->CallFromPage("JS2C_GetJpgNum"), "\"100\"");
    EXPECT_EQ(browser->CallFromPage("JS2C_GetrecMidindx"), "\"2\"");
    EXPECT_EQ(browser->CallFromPage("DebugView", "\"text\""), "null");
    // An unknown method answers null, just like one that returns nothing; it does not fail.
    EXPECT_EQ(browser->CallFromPage("Unknown"), "null");
}

TEST_F(MapWindowTest, APageThatLeftTheProgramsAddressAsksForAReload) {
    Make();
    EXPECT_TRUE(map->UpdatePosition(Point(1, 25, 121), 0));
    browser->NavigateTo("https://example.org/");
    const size_t scripts = browser->Scripts().size();
    // False tells the caller that the page is no longer one of the program's own and has to be
    // loaded again. Nothing is sent to the foreign page in the meantime.
    EXPECT_FALSE(map->UpdatePosition(Point(2, 25, 121), 0));
    EXPECT_EQ(browser->Scripts().size(), scripts);
}

TEST_F(MapWindowTest, PagesComeFromTheProgramAndTheSettingsAreQuoted) {
    // Written before Make, so that they are in place when the window sets up its browser.
    settings.WriteText("GoogleMap", "GoogleKey", "k\"ey</script>");
    settings.WriteText("GoogleMap", "GoogleScript", "https://maps.example.com/js?v=3");
    Make();
    platform::PageResource page;
    ASSERT_TRUE(browser->ServePage("config.js", &page));
    EXPECT_EQ(page.mimeType, "text/javascript");
    EXPECT_NE(page.body.find("\"script\": \"https://maps.example.com/js?v=3\""), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("\"key\": \"k\\\"ey\\u003c/script\\u003e\""), std::string::npos) << page.body;
    ASSERT_TRUE(browser->ServePage("google.html", &page));
    EXPECT_EQ(page.mimeType, "text/html");
    // The page keeps each field in an element of that id, so a renamed id would cut the link to
    // the field without any error.
    for (const char* id : {"map_valid", "map_x", "map_y", "map_direction", "map_jpg_num", "map_status", "map_speed",
                           "map_showInfo", "m_language", "m_map_number", "start_lat", "start_lng", "flag_draw",
                           "m_recMidindx"})
        EXPECT_NE(page.body.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
    EXPECT_TRUE(browser->ServePage("google.js", &page));
    EXPECT_NE(page.body.find("#FF0000"), std::string::npos);
    EXPECT_NE(page.body.find("#0000FF"), std::string::npos);
    // Only known page names are served; a name that climbs out of the directory is refused.
    EXPECT_FALSE(browser->ServePage("../secret", &page));
    // The first host comes from the script address in the settings: maps.example.com gives
    // example.com, so neighbouring hosts are allowed too. google.com is on the list although these
    // settings do not name it.
    EXPECT_EQ(browser->Options().allowedHosts, (std::vector<std::string>{"example.com", "google.com"}));
}

TEST_F(MapWindowTest, TheSecondProvidersPageHasItsNineFields) {
    Make(1);
    EXPECT_EQ(browser->LoadedPages(), std::vector<std::string>{"china.html"});
    // The start position depends on the provider; the first provider's page starts at 25.037841,
    // 121.548657.
    EXPECT_EQ(map->Fields().start_lat, 22.541327324575);
    EXPECT_EQ(map->Fields().start_lng, 113.93383441936);
    platform::PageResource page;
    ASSERT_TRUE(browser->ServePage("china.html", &page));
    int inputs = 0;
    // Counts opening input tags by searching on from one past each hit, so an extra or missing
    // field changes the total.
    for (size_t at = page.body.find("<input"); at != std::string::npos; at = page.body.find("<input", at + 1)) ++inputs;
    EXPECT_EQ(inputs, 9);
}

TEST_F(MapWindowTest, WindowMessagesReachTheMainWindow) {
    Make();
    // Double click: docking, sent; close and Escape: posted.
    platform::SendMessage(map->m_hWnd, platform::WM_LBUTTONDBLCLK, 0, 0);
    // WM_CLOSE does not destroy the map window; it posts a request to the parent, which decides.
    // That is why the window must still exist below.
    platform::SendMessage(map->m_hWnd, platform::WM_CLOSE, 0, 0);
    platform::MSG msg;
    int closed = 0;
    // The queue is emptied completely and just the close request is counted, so a request posted
    // twice would show. The docking message was sent, went straight to the parent and is not in
    // this queue.
    while (platform::PeekMessage(&msg, parent.m_hWnd, 0, 0, platform::PM_REMOVE))
        if (msg.message == 8041 && msg.wParam == 165) ++closed;
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(platform::IsWindow(map->m_hWnd));
    // The sizing borders answer as client area.
    RECT r;
    platform::GetWindowRect(map->m_hWnd, &r);
    // The point is one pixel inside the right edge at half height, where a sizing border would
    // normally answer HTRIGHT and let the user resize the window.
    const LRESULT hit = platform::SendMessage(map->m_hWnd, platform::WM_NCHITTEST, 0,
                                              platform::MAKELPARAM(r.right - 1, (r.top + r.bottom) / 2));
    EXPECT_EQ(hit, platform::HTCLIENT);
}

}  // namespace
