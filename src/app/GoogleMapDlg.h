#pragma once
// The map window (dialog template 165), popped out or docked in the main
// window: one of the two built-in map pages in the embedded browser. The
// window writes the current position and a status word into the page's
// hidden fields; the page polls them every 2000 ms and fetches the group's
// GPS track through the window's six methods.

#include <memory>
#include <string>
#include <vector>

#include "app/ClipRecord.h"
#include "app/MapTrack.h"
#include "media/avi/FrameDescriptor.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/dialogs/AfxDialog.h"
#include "platform/gui/web/EmbeddedBrowser.h"

class CSettingsFile;

// What the map window reads of the main window.
class MapWindowHost {
public:
    virtual int MapClipCount() const = 0;
    virtual const ClipRecord& MapClip(int index) const = 0;
    // The current clip (1 = the first listed recording) and the focused list row.
    virtual int MapCurrentClip() const = 0;
    virtual int MapFocusedListRow() const = 0;
    // The GPS points of the recording at that list index.
    virtual void MapRecordingGps(int listIndex, std::vector<_GpsValEntry>& points) = 0;

protected:
    ~MapWindowHost() = default;
};

// The members written into the page's fields, in the page's order.
struct MapPageFields {
    int map_valid = 1;
    double map_x = 0;
    double map_y = 0;
    double map_direction = 0;
    int map_jpg_num = 0;
    std::string map_status = "init";
    double map_speed = 0;
    int map_showInfo = 0;
    int m_language = 0;
    int m_map_number = 0;
    double start_lat = 0;
    double start_lng = 0;
    int flag_draw = 1;
    int m_recMidindx = 0;
};

// Where each provider's script comes from ([GoogleMap] keys of the settings file).
struct MapProviderSettings {
    std::string script;
    std::string converter;  // the second provider's coordinate converter
    std::string key;
};
MapProviderSettings ReadMapProviderSettings(const CSettingsFile& settings, int provider);

class CGoogleMapDlg : public CDialog {
public:
    static constexpr UINT IDD = 165;
    static constexpr const char* kFirstProviderPage = "google.html";
    static constexpr const char* kSecondProviderPage = "china.html";

    // provider 0: the first provider's page, else the second's.
    CGoogleMapDlg(MapWindowHost& host, const CSettingsFile& settings, int provider, CWnd* parent);
    ~CGoogleMapDlg() override;
    CGoogleMapDlg(const CGoogleMapDlg&) = delete;
    CGoogleMapDlg& operator=(const CGoogleMapDlg&) = delete;

    BOOL OnInitDialog() override;

    // False when the browser left the built-in page: the main window then
    // reopens the map (nothing else is done).
    bool UpdatePosition(const _GpsValEntry& value, int showInfo);
    void SetMapReady();
    void SetMapPause() { SetStatus("pause"); }
    void SetMapStop() { SetStatus("stop"); }
    void SetMapMark() { SetStatus("setmark"); }
    void CallScript(const std::string& function);

    // The six methods of the page, in their order; answers as JSON values.
    std::string JS2C_GetData() const;
    std::string JS2C_GetDataList() const;
    std::string JS2C_GetGPSData();
    std::string JS2C_GetJpgNum() const;
    std::string JS2C_GetrecMidindx();
    std::string DebugView(const std::string&) const { return "null"; }

    const MapPageFields& Fields() const { return m_fields; }
    int GroupFirst() const { return m_nGroupFirst; }
    int GroupCount() const { return m_nGroupCount; }
    const std::vector<MapTrackRecording>& FilteredTrack() const { return m_filtered; }
    platform::EmbeddedBrowser* Browser() const { return m_browser.get(); }
    int Provider() const { return m_nProvider; }
    // The fields as the page's update script writes them.
    std::string FieldsScript() const;

    // Serves the built-in pages and this window's configuration script.
    bool ServePage(const std::string& name, platform::PageResource* page) const;
    // A further page for the browser (tests stand in for the provider's script).
    static void SetExtraPageSource(platform::PageSource source);

protected:
    void OnCancel() override;
    void OnClose();
    void OnDestroy();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    LRESULT OnNcHitTest(CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    std::string Dispatch(const std::string& method, const std::string& argumentJson);
    void SetStatus(const char* status);
    void ClearPosition();
    void PushFields();
    // m = current clip - first index, kept within the group (0 without one).
    int RecordingInGroup() const;
    uint32_t FramesBefore(int recording) const;
    void FollowHost();

    MapWindowHost& m_host;
    HWND m_hNotify;  // the main window
    MapProviderSettings m_provider;
    std::vector<std::string> m_allowedHosts;
    int m_nProvider;
    MapPageFields m_fields;
    int m_nGroupFirst = -1;
    int m_nGroupCount = 0;
    std::vector<MapTrackRecording> m_track;
    std::vector<MapTrackRecording> m_filtered;
    std::unique_ptr<platform::EmbeddedBrowser> m_browser;
};
