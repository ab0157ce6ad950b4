#pragma once
// Default_Folder.ini: the few settings that outlive a run (interface
// language, whether the map and G-sensor windows open at start, the map
// provider, whether the GPS information is shown, the backup folder). The
// main window holds one; the tool box, the source selection dialog and the
// map window read and write the file through it as well.
//
// The file is read and written key by key, so a change by one window is seen
// by the next reader at once.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/core/WinTypes.h"

class CSettingsFile {
public:
    static constexpr const char* kFileName = "Default_Folder.ini";
    // Each text value is read into 260 characters (with the final 0).
    static constexpr size_t kValueChars = 259;
    // A larger file is not a settings file: reads give the defaults and
    // writes are refused, so that it is never read into memory.
    static constexpr uintmax_t kMaxFileBytes = 16u << 20;

    // $XH_SETTINGS_FILE when set and not empty, else Default_Folder.ini in
    // the user's config folder.
    static std::string DefaultPath();

    CSettingsFile();
    explicit CSettingsFile(std::string path);

    const std::string& Path() const { return m_path; }
    // The window that owns the message boxes (null: none).
    void SetOwner(platform::HWND owner) { m_owner = owner; }
    // The caption of the boxes of the tool box and the source dialog.
    void SetApplicationTitle(std::string title) { m_appTitle = std::move(title); }

    // One key. A missing key, or a file that cannot be used, gives the
    // default; a text is cut to kValueChars characters.
    std::string ReadText(const char* section, const char* key, const char* defaultText) const;
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    bool WriteText(const char* section, const char* key, const char* value) const;
    bool FileExists() const;

    // The main window.
    // The stored interface language, or userDefault when none is stored.
    uint16_t LoadUiLanguage(uint16_t userDefault) const;
    // Reads the map, G-sensor, GPS-information and folder settings, writing
    // back missing or malformed values. False when a write that the program
    // cannot run without failed (310 was shown): the main window then ends.
    bool LoadSettings(bool mapDefault, bool gsensorDefault);
    // Write [GoogleMap] / [GSensor] Enable; on failure show 310 and give false.
    bool SaveMapEnable(bool enable) const;
    bool SaveGSensorEnable(bool enable) const;
    // Makes sure a usable backup folder is stored, running the folder picker
    // (which stores its choice with StoreChosenFolder) when none is.
    bool Get_FolderPath(const std::function<void()>& runFolderPicker);

    struct ExitState {
        bool mapWindowOpen = false;
        int mapProvider = 0;
        bool gsensorWindowOpen = false;
        uint16_t language = 0;
    };
    // The writes at exit; each failure shows 310 and the next write follows.
    // Returns the number of failed writes.
    int SaveAtExit(const ExitState& state) const;

    // The tool box and the source selection dialog. A failed write shows 310
    // with the application's title.
    bool StoreChosenFolder(const std::string& chosen) const;
    bool StoreMapDefaultVisible(bool on) const;
    bool StoreShowInfo(bool on) const;
    bool MapDefaultVisibleChecked() const;   // [GoogleMap] Enable is "1"
    bool ShowInfoChecked() const;            // [GoogleMap] ShowInfo is "1"
    int MapPageShowInfo() const;             // [GoogleMap] ShowInfo as a number
    std::string StoredFolder() const;

    // What LoadSettings and Get_FolderPath found.
    bool MapEnabled() const { return m_mapEnabled; }
    int MapProvider() const { return m_mapProvider; }
    void SetMapProvider(int provider) { m_mapProvider = provider; }
    int ShowInfo() const { return m_showInfo; }
    void SetShowInfo(int showInfo) { m_showInfo = showInfo; }
    bool GSensorEnabled() const { return m_gsensorEnabled; }
    const std::string& Folder() const { return m_folder; }

private:
    bool FileUnusable() const;
    bool StoreForDialog(const char* section, const char* key, const std::string& value) const;
    bool SaveEnable(const char* section, bool enable) const;
    // Enable text as stored: "" takes the default and writes it back, "1"
    // is on, anything else is off and "0" is written back.
    bool LoadEnable(const char* section, bool skinDefault, bool* enabled) const;
    void WarningBox(uint32_t textId) const;
    void TitledBox(uint32_t textId, unsigned type) const;

    std::string m_path;
    bool m_defaultLocation = false;
    platform::HWND m_owner = nullptr;
    std::string m_appTitle = "xhplay";

    bool m_mapEnabled = false;
    int m_mapProvider = 0;
    int m_showInfo = 0;
    bool m_gsensorEnabled = false;
    std::string m_folder;
};

// "/a/b" becomes "/a/b/"; a path that ends with a separator (or "") stays as it is.
std::string FolderWithTrailingSeparator(const std::string& folder);
