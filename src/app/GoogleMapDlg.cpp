/*
 * Links the embedded map page and the main window in both directions. Position and status changes
 * are stored in m_fields, and PushFields writes all of them into the page with one generated
 * script; calls from the page go through Dispatch to the JS2C methods, which answer in JSON.
 * JS2C_GetGPSData determines the group that RecordingInGroup and FramesBefore work on, so until it
 * has found one, UpdatePosition reports frame number 0. Closing and docking are left to the main
 * window, which is told by message.
 */
#include "app/GoogleMapDlg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "app/SettingsFile.h"
#include "app/UserLanguage.h"
#include "media/engine/EngineMessages.h"
#include "platform/base/Trace.h"
#include "resources/pages/BuiltInPages.h"

XH_TRACE_ROUTINE(MapTrace, "map")

namespace {

constexpr const char* kSection = "GoogleMap";
constexpr const char* kConfigScript = "config.js";
constexpr const char* kIgnoredArgument = "5+Math.sin(9)";
constexpr double kFirstStartLat = 25.037841, kFirstStartLng = 121.548657;
constexpr double kSecondStartLat = 22.541327324575, kSecondStartLng = 113.93383441936;

platform::PageSource& ExtraPages() {
    // Built at first use and shared by all map windows.
    static platform::PageSource source;
    return source;
}

std::string Number(double value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is a point as JSON and JavaScript require,
    // and it writes the shortest text that reads back to the same double.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// A JSON string (the texts are the settings' and the status words).
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that the bytes of UTF-8 characters from 0x80 up do not count as control
    // characters and pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            // "<" as well, so that a text can never close a script element.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Takes off the outer quotes only; escapes inside stay as they are, and text without both quotes
// is returned unchanged.
std::string Unquoted(const std::string& json) {
    if (json.size() >= 2 && json.front() == '"' && json.back() == '"') return json.substr(1, json.size() - 2);
    return json;
}

}  // namespace

MapProviderSettings ReadMapProviderSettings(const CSettingsFile& settings, int provider) {
    MapProviderSettings s;
    // Provider 0 has no converter, so that member stays empty.
    if (provider == 0) {
        s.script = settings.ReadText(kSection, "GoogleScript", "https://maps.googleapis.com/maps/api/js?v=3");
        s.key = settings.ReadText(kSection, "GoogleKey", "");
    } else {
        s.script = settings.ReadText(kSection, "ChinaScript", "https://api.map.baidu.com/api?v=1.3");
        s.converter = settings.ReadText(kSection, "ChinaConverter",
                                        "https://api.map.baidu.com/getscript?v=1.3&services=&t=convertor");
        s.key = settings.ReadText(kSection, "ChinaKey", "");
    }
    return s;
}

BEGIN_MESSAGE_MAP(CGoogleMapDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CGoogleMapDlg::CGoogleMapDlg(MapWindowHost& host, const CSettingsFile& settings, int provider, CWnd* parent)
    : CDialog(IDD, parent),
      m_host(host),
      m_hNotify(parent ? parent->m_hWnd : nullptr),
      m_provider(ReadMapProviderSettings(settings, provider)),
      m_nProvider(provider) {
    m_fields.map_showInfo = settings.MapPageShowInfo();
    m_fields.m_language = UserDefaultLanguageId();
    m_fields.start_lat = provider == 0 ? kFirstStartLat : kSecondStartLat;
    m_fields.start_lng = provider == 0 ? kFirstStartLng : kSecondStartLng;
    // Frames of the page may come from the provider's own domains only.
    for (const std::string& address : {m_provider.script, m_provider.converter}) {
        const std::string host = platform::AddressHost(address);
        if (host.empty()) continue;
        // maps.googleapis.com -> googleapis.com, api.map.baidu.com -> baidu.com.
        const size_t last = host.rfind('.');
        // The test for 0 keeps last - 1 from wrapping round. A host with one dot or none, such as
        // baidu.com, has no cut and is taken whole.
        const size_t cut = last == std::string::npos || last == 0 ? std::string::npos : host.rfind('.', last - 1);
        const std::string domain = cut == std::string::npos ? host : host.substr(cut + 1);
        // Script and converter often share a domain, as the second provider's defaults do with
        // baidu.com; it is listed once.
        if (std::find(m_allowedHosts.begin(), m_allowedHosts.end(), domain) == m_allowedHosts.end())
            m_allowedHosts.push_back(domain);
    }
    if (provider == 0) m_allowedHosts.push_back("google.com");
}

CGoogleMapDlg::~CGoogleMapDlg() { m_browser.reset(); }

void CGoogleMapDlg::SetExtraPageSource(platform::PageSource source) { ExtraPages() = std::move(source); }

BOOL CGoogleMapDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    platform::BrowserOptions options;
    // Both callbacks hold this pointer, so the browser must not outlive the window; m_browser is
    // released in OnDestroy and again in the destructor.
    options.pages = [this](const std::string& name, platform::PageResource* page) { return ServePage(name, page); };
    options.calls = [this](const std::string& method, const std::string& argument) { return Dispatch(method, argument); };
    options.allowedHosts = m_allowedHosts;
    // The methods are in place before the page loads.
    m_browser = platform::CreateEmbeddedBrowser(m_hWnd, options);
    // Without a browser the window still opens, which is why later uses of m_browser test it
    // first.
    if (m_browser) m_browser->LoadPage(m_nProvider == 0 ? kFirstProviderPage : kSecondProviderPage);
    else MapTrace("no embedded browser: the map page is not shown\n");
    return TRUE;
}

// The configuration script comes first, then the built-in pages, then the extra source, so an
// extra page cannot replace a built-in name.
bool CGoogleMapDlg::ServePage(const std::string& name, platform::PageResource* page) const {
    if (name == kConfigScript) {
        page->mimeType = "text/javascript";
        // The settings go through Quoted, so a quote or backslash in them cannot break the script.
        page->body = "window.xhMapConfig = {\"script\": " + Quoted(m_provider.script) + ", \"converter\": " +
                     Quoted(m_provider.converter) + ", \"key\": " + Quoted(m_provider.key) + "};\n";
        return true;
    }
    if (const BuiltInPage* p = FindBuiltInPage(name)) {
        // The size is passed along, so the data needs no terminating zero and may contain zero
        // bytes.
        page->body.assign(reinterpret_cast<const char*>(p->data), p->size);
        page->mimeType = p->mimeType;
        return true;
    }
    // Calling an empty std::function throws, hence the test before the call.
    return ExtraPages() && ExtraPages()(name, page);
}

std::string CGoogleMapDlg::Dispatch(const std::string& method, const std::string& argumentJson) {
    if (method == "JS2C_GetData") return JS2C_GetData();
    if (method == "JS2C_GetDataList") return JS2C_GetDataList();
    if (method == "JS2C_GetGPSData") return JS2C_GetGPSData();
    if (method == "JS2C_GetJpgNum") return JS2C_GetJpgNum();
    if (method == "JS2C_GetrecMidindx") return JS2C_GetrecMidindx();
    if (method == "DebugView") return DebugView(Unquoted(argumentJson));
    // An unknown method gets a valid JSON answer instead of an error.
    return "null";
}

std::string CGoogleMapDlg::JS2C_GetData() const { return Quoted("你好哇！"); }

std::string CGoogleMapDlg::JS2C_GetDataList() const { return "[\"hello\",\"world\"]"; }

// Answers with the number last stored, as a JSON string and not as a number.
std::string CGoogleMapDlg::JS2C_GetJpgNum() const { return Quoted(std::to_string(m_fields.map_jpg_num)); }

std::string CGoogleMapDlg::JS2C_GetrecMidindx() {
    // Worked out afresh, since the current clip may have changed since the last position update.
    m_fields.m_recMidindx = RecordingInGroup();
    return Quoted(std::to_string(m_fields.m_recMidindx));
}

int CGoogleMapDlg::RecordingInGroup() const {
    if (m_nGroupFirst < 0) return 0;
    // The current clip counts from 1 and m_nGroupFirst from 0, so the result counts from 1: with
    // first index 4 and 3 clips, clip 5 gives 1 and clip 6 gives 2. Clips before the group give 0,
    // those after it 3.
    return std::clamp(m_host.MapCurrentClip() - m_nGroupFirst, 0, m_nGroupCount);
}

uint32_t CGoogleMapDlg::FramesBefore(int recording) const {
    uint32_t frames = 0;
    const int clips = m_host.MapClipCount();
    // Adds up the recordings before the given one: for 3 those at offsets 0 and 1, for 0 or 1
    // none.
    for (int i = 0; i + 1 < recording; ++i) {
        const int clip = m_nGroupFirst + i;
        // The clip list may have become shorter since the group was determined.
        if (clip < 0 || clip >= clips) break;
        frames += m_host.MapClip(clip).frameCount;
    }
    return frames;
}

std::string CGoogleMapDlg::JS2C_GetGPSData() {
    // Reset first, so that a row without clips leaves no trace of the previous group and yields an
    // empty track.
    m_nGroupFirst = -1;
    m_nGroupCount = 0;
    const int row = m_host.MapFocusedListRow();
    for (int i = 0; i < m_host.MapClipCount(); ++i) {
        if (m_host.MapClip(i).groupIndex != row) continue;
        if (m_nGroupFirst < 0) m_nGroupFirst = i;
        // Only the first index and the count are kept, and the group is later addressed as first +
        // i; its clips therefore have to be neighbours in the list.
        ++m_nGroupCount;
    }
    // Must follow the loop, as it reads both group members.
    const int m = RecordingInGroup();
    m_fields.m_recMidindx = m;
    m_track.clear();
    for (int i = 0; i < m_nGroupCount; ++i) {
        MapTrackRecording r;
        m_host.MapRecordingGps(m_nGroupFirst + i, r.points);
        r.indexInGroup = static_cast<uint16_t>(i);
        r.frameCount = m_host.MapClip(m_nGroupFirst + i).frameCount;
        m_track.push_back(std::move(r));
    }
    m_filtered = FilterMapTrack(m_track);
    // Set to the start of the current recording until UpdatePosition adds the frame within it.
    m_fields.map_jpg_num = static_cast<int>(FramesBefore(m));
    return MapTrackJson(m_filtered, m);
}

bool CGoogleMapDlg::UpdatePosition(const _GpsValEntry& value, int showInfo) {
    if (m_browser) {
        const std::string address = m_browser->CurrentAddress();
        // rfind with position 0 tests only the beginning of the address. An empty address does not
        // count as having left the page.
        if (!address.empty() && address.rfind(platform::kPageAddressPrefix, 0) != 0) return false;
    }
    m_fields.map_showInfo = showInfo;
    m_fields.map_valid = value.valid;
    // An invalid value changes map_valid but keeps the last position and speed.
    if (value.valid) {
        m_fields.map_x = value.longitude;
        m_fields.map_y = value.latitude;
        m_fields.map_speed = value.speed;
        m_fields.map_direction = value.heading;
        if (m_nGroupFirst >= 0 && m_host.MapCurrentClip() >= 0) {
            const int m = RecordingInGroup();
            m_fields.m_recMidindx = m;
            // The low 16 bits are the frame within the recording. With 100 and 200 frames before
            // it and a frameIndex of 0x10005, the result is 305.
            m_fields.map_jpg_num = static_cast<int>(FramesBefore(m) + (value.frameIndex & 0xFFFF));
        } else {
            m_fields.map_jpg_num = 0;
        }
    }
    // A mark lasts until the next update: that call replaces the position just stored with zeros
    // and the status with "ready", and the one after it goes on to "running".
    if (m_fields.map_status == "setmark") {
        ClearPosition();
    } else {
        m_fields.map_status = "running";
    }
    PushFields();
    return true;
}

// Leaves map_jpg_num and m_recMidindx alone and does not push; callers do that afterwards.
void CGoogleMapDlg::ClearPosition() {
    m_fields.map_x = m_fields.map_y = m_fields.map_speed = m_fields.map_direction = 0;
    m_fields.map_valid = 1;
    m_fields.map_status = "ready";
}

void CGoogleMapDlg::SetMapReady() {
    ClearPosition();
    PushFields();
}

void CGoogleMapDlg::SetStatus(const char* status) {
    // Position fields are untouched, so pause and stop go out with the last known position.
    m_fields.map_status = status;
    PushFields();
}

std::string CGoogleMapDlg::FieldsScript() const {
    const MapPageFields& f = m_fields;
    std::string values = "{";
    auto add = [&values](const char* id, const std::string& json) {
        // The text starts with "{", so a size above 1 means that an entry is already there and a
        // comma is needed.
        if (values.size() > 1) values += ",";
        values += std::string("\"") + id + "\":" + json;
    };
    add("map_valid", std::to_string(f.map_valid));
    add("map_x", Number(f.map_x));
    add("map_y", Number(f.map_y));
    add("map_direction", Number(f.map_direction));
    add("map_jpg_num", std::to_string(f.map_jpg_num));
    add("map_status", Quoted(f.map_status));
    add("map_speed", Number(f.map_speed));
    add("map_showInfo", std::to_string(f.map_showInfo));
    add("m_language", std::to_string(f.m_language));
    add("m_map_number", std::to_string(f.m_map_number));
    add("start_lat", Number(f.start_lat));
    add("start_lng", Number(f.start_lng));
    add("flag_draw", std::to_string(f.flag_draw));
    add("m_recMidindx", std::to_string(f.m_recMidindx));
    values += "}";
    // Ids the page does not have are skipped. The function wrapper keeps v and e out of the page's
    // global names.
    return "(function(v){for(const id in v){const e=document.getElementById(id);if(e)e.value=String(v[id]);}})(" +
           values + ");";
}

void CGoogleMapDlg::PushFields() {
    // Without a browser the values simply stay in m_fields.
    if (m_browser) m_browser->EvaluateScript(FieldsScript());
}

void CGoogleMapDlg::CallScript(const std::string& function) {
    if (!m_browser) return;
    // Only a plain function name is called.
    const bool plain = !function.empty() && std::all_of(function.begin(), function.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
    // The name goes into the script text unquoted, so anything but a plain name would run as code.
    if (!plain) return;
    // typeof accepts undeclared names, so a page lacking the function ignores the call where a
    // direct one would raise an error.
    m_browser->EvaluateScript("if (typeof " + function + " === \"function\") " + function + "(" +
                              Quoted(kIgnoredArgument) + ");");
}

// The base class handler is not called, because it would end the dialog before the main window has
// answered.
void CGoogleMapDlg::OnCancel() {
    // Escape: the main window switches the map off once this handler is over.
    ::platform::PostMessage(m_hNotify, WM_MAP_CLOSED, IDD, 0);
}

// Posted, not sent: the main window destroys this window when it handles it.
void CGoogleMapDlg::OnClose() { ::platform::PostMessage(m_hNotify, WM_MAP_CLOSED, IDD, 0); }

void CGoogleMapDlg::OnDestroy() {
    // Released while the window that hosts it still exists; the handlers below then find m_browser
    // empty.
    m_browser.reset();
    CDialog::OnDestroy();
}

// Sent, not posted: the main window has finished its handling when this call returns. IDD tells it
// which window is meant.
void CGoogleMapDlg::OnLButtonDblClk(UINT, CPoint) {
    ::platform::SendMessage(m_hNotify, WM_DOCK_TOGGLE, IDD, 0);
}

LRESULT CGoogleMapDlg::OnNcHitTest(CPoint point) {
    // The base class decides first, so the caption still answers as caption and the window can be
    // dragged by it.
    const LRESULT hit = CDialog::OnNcHitTest(point);
    // The sizing borders answer as client area: the frame does not resize.
    if ((hit >= HTLEFT && hit <= HTBOTTOMRIGHT) || hit == HTBORDER) return HTCLIENT;
    return hit;
}

void CGoogleMapDlg::FollowHost() {
    // Size, move and show messages can arrive before the browser is created or after it is
    // released.
    if (m_browser) m_browser->FollowHost();
}

void CGoogleMapDlg::OnSize(UINT type, int cx, int cy) {
    // The base class handles the message first, so the browser follows a window that is already up
    // to date; OnMove and OnShowWindow keep the same order.
    CDialog::OnSize(type, cx, cy);
    FollowHost();
}

void CGoogleMapDlg::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    FollowHost();
}

void CGoogleMapDlg::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    FollowHost();
}
