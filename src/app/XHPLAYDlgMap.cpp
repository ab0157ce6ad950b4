// The main window's map side: opening, closing, docking and feeding the map
// window, and the map page's status as playback goes.
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/web/EmbeddedBrowser.h"
#include "platform/net/NetworkState.h"

namespace {

constexpr int kShow = 5;  // SW_SHOW
constexpr uint32_t kTextNoNetwork = 329;
constexpr uint32_t kTextMapLinkFailure = 157;
constexpr uint16_t kHttpsPort = 443;

}  // namespace

void CXHPLAYDlg::MapRecordingGps(int listIndex, std::vector<_GpsValEntry>& points) {
    PlayerGetGroupGps(m_pPlayer, points, listIndex, 1);
}

void CXHPLAYDlg::OpenMapWindowAtStart() {
    m_nMapProvider = m_settings.MapProvider();
    if (m_settings.MapEnabled()) ShowMapWindow(kShow, m_settings.ShowInfo());
}

// The second argument is not needed: the map window reads its settings itself.
void CXHPLAYDlg::ShowMapWindow(int show, int) {
    if (show != kShow) {
        m_bMapWanted = false;
        CloseMapWindow();
        return;
    }
    // Opening switches the GPS information on; only closing switches it off.
    m_bMapWanted = true;
    ShowGpsPanel(SW_SHOW);
    m_nGpsInfoFlag = 1;
    if (m_pMapDlg || m_bMapOpening) return;
    platform::NetworkState& network = platform::GetNetworkState();
    if (!network.NetworkAvailable()) {
        Warning(kTextNoNetwork);
        return;
    }
    const std::string host = platform::AddressHost(ReadMapProviderSettings(m_settings, m_nMapProvider).script);
    if (host.empty()) {
        // The script is one of the program's own pages: nothing to reach.
        CreateMapWindow();
        return;
    }
    // The answer comes later on this thread; the window may be gone by then.
    m_bMapOpening = true;
    std::weak_ptr<bool> alive = m_mapCheckAlive;
    network.CheckReachable(host, kHttpsPort, [this, alive](bool reachable) {
        if (alive.expired()) return;
        m_bMapOpening = false;
        if (!m_bMapWanted || m_pMapDlg || !m_hWnd) return;
        if (!reachable) {
            Warning(kTextMapLinkFailure);
            return;
        }
        CreateMapWindow();
    });
}

void CXHPLAYDlg::CreateMapWindow() {
    // No script limit is set: the embedded browser has none to lift.
    m_pMapDlg = std::make_unique<CGoogleMapDlg>(*this, m_settings, m_nMapProvider, this);
    if (!m_pMapDlg->Create(CGoogleMapDlg::IDD, this)) {
        m_pMapDlg.reset();
        return;
    }
    m_layout.SetMapWindow(m_pMapDlg->m_hWnd);
    m_layout.MapItem().SetEnabled(true);
    m_layout.Relayout(true);
    m_pMapDlg->ShowWindow(SW_SHOW);
}

void CXHPLAYDlg::CloseMapWindow() {
    if (!m_pMapDlg) return;
    m_nGpsInfoFlag = 0;
    m_pMapDlg->ShowWindow(SW_HIDE);
    ShowGpsPanel(SW_HIDE);
    m_pMapDlg->DestroyWindow();
    m_pMapDlg.reset();
    m_layout.SetMapWindow(nullptr);
    m_layout.MapItem().SetEnabled(false);
    m_layout.Relayout(true);
}

void CXHPLAYDlg::ToggleMapWindow() {
    if (!m_pMapDlg) ShowMapWindow(kShow, 1);
    else ShowMapWindow(0, 0);
    UpdateFileFocus();
}

void CXHPLAYDlg::SetMapProvider(int provider) {
    if (provider == m_nMapProvider) return;
    m_nMapProvider = provider;
    m_settings.SetMapProvider(provider);
    if (!m_pMapDlg) return;
    ShowMapWindow(0, 0);
    UpdateFileFocus();
    ShowMapWindow(kShow, 1);
    UpdateFileFocus();
}

LRESULT CXHPLAYDlg::OnMapClosed(WPARAM, LPARAM) {
    if (!m_pMapDlg) return 0;
    ShowMapWindow(0, m_nGpsInfoFlag);
    m_layout.Relayout(true);
    return 0;
}

LRESULT CXHPLAYDlg::OnDockToggle(WPARAM wParam, LPARAM) {
    if (wParam == CGoogleMapDlg::IDD) ToggleMapDocking();
    if (wParam == CGSensor::IDD) ToggleGSensorDocking();
    return 0;
}

void CXHPLAYDlg::ToggleMapDocking() {
    // View size 0 floats both windows itself.
    if (m_nViewSizeMode == 0 || !m_pMapDlg || !m_pMapDlg->m_hWnd) return;
    CObjLayoutBase& item = m_layout.MapItem();
    bool floating = false;
    item.AttachWindow(m_pMapDlg->m_hWnd, &floating);
    item.SetFloating(m_pMapDlg->m_hWnd, !floating, m_hWnd);
    m_layout.Relayout(false);
}

LRESULT CXHPLAYDlg::OnGpsClear(WPARAM, LPARAM) {
    MapPageReady();
    return 0;
}

void CXHPLAYDlg::ForwardGpsToMap(const _GpsValEntry& entry) {
    if (!m_pMapDlg) return;
    if (!platform::GetNetworkState().NetworkAvailable()) {
        ShowMapWindow(0, 0);
        Warning(kTextNoNetwork);
        return;
    }
    // GPS values are in decimal degrees already. A page that left the
    // program's address is shown again from the start.
    if (!m_pMapDlg->UpdatePosition(entry, m_nGpsInfoFlag)) {
        ToggleMapWindow();
        ToggleMapWindow();
    }
}

void CXHPLAYDlg::MapPageReady() {
    if (m_pMapDlg) m_pMapDlg->SetMapReady();
}

void CXHPLAYDlg::MapPagePause() {
    if (m_pMapDlg) m_pMapDlg->SetMapPause();
}

void CXHPLAYDlg::MapPageStop() {
    if (m_pMapDlg) m_pMapDlg->SetMapStop();
}

void CXHPLAYDlg::MapPageMark() {
    if (m_pMapDlg) m_pMapDlg->SetMapMark();
}

void CXHPLAYDlg::MapPageRedrawTrack() {
    if (m_pMapDlg) m_pMapDlg->CallScript("Createline");
}

void CXHPLAYDlg::EndMapWindow() {
    m_mapCheckAlive.reset();
    if (m_pMapDlg && m_pMapDlg->m_hWnd) m_pMapDlg->DestroyWindow();
}
