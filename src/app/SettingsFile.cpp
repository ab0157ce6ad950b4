/*
 * Reads and writes the settings one key at a time, keeping no parsed copy of the file between
 * calls. Reads go through ReadText or ReadInt and writes through WriteText, and all three first
 * ask FileUnusable whether the file may be touched. LoadSettings and Get_FolderPath are the
 * methods here that refresh the cached members; the save and store methods change only the file. A
 * failed write is traced in WriteText, and its callers choose which message box the user sees.
 */
#include "app/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "card/LangString.h"
#include "platform/base/Trace.h"
#include "platform/base/UserFolders.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/config/Profile.h"

XH_TRACE_ROUTINE(SettingsTrace, "settings")

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystem = "System";
constexpr const char* kGoogleMap = "GoogleMap";
constexpr const char* kGSensor = "GSensor";
constexpr const char* kFolderPath = "FolderPath";
constexpr const char* kEnable = "Enable";

constexpr uint32_t kTextWarning = 147;
constexpr uint32_t kTextSettingFailed = 310;
constexpr uint32_t kTextSelectFolder = 326;
constexpr uint32_t kTextNoFolder = 327;
constexpr uint32_t kTextCardLocked = 328;

// Cuts UTF-8 text after 'count' characters, never inside one.
std::string CutToChars(std::string text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the first byte of each
        // character is counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The comparison uses the count before this character. With count 2, "aéb" (bytes 61 C3 A9
        // 62) passes "a" and "é" and is cut at index 3, so "é" keeps both its bytes.
        if (chars++ == count) {
            text.resize(i);
            break;
        }
    }
    return text;
}

bool NamesExisting(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as absent.
    return !path.empty() && fs::exists(path, ec);
}

bool NamesDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

std::string CSettingsFile::DefaultPath() {
    const char* env = std::getenv("XH_SETTINGS_FILE");
    if (env && *env) return env;
    return (platform::UserConfigFolder() / kFileName).string();
}

CSettingsFile::CSettingsFile() : m_path(DefaultPath()) {
    const char* env = std::getenv("XH_SETTINGS_FILE");
    // DefaultPath does not tell which source it used, so the variable is tested again, an empty
    // one counting as unset. WriteText creates the parent folder only when this is true, never for
    // a path the user or a caller named.
    m_defaultLocation = !(env && *env);
}

CSettingsFile::CSettingsFile(std::string path) : m_path(std::move(path)) {}

// Anything but a missing file or a regular file of a sane size (a folder, a
// device, a pipe, a huge file) is not read: reading it could block or fill
// memory.
bool CSettingsFile::FileUnusable() const {
    std::error_code ec;
    const fs::file_status status = fs::status(m_path, ec);
    // This test must come before the one on ec, which can also be set for a missing file. A
    // missing file counts as usable, so that the first write is not refused.
    if (status.type() == fs::file_type::not_found) return false;
    if (ec || status.type() != fs::file_type::regular) return true;
    const uintmax_t size = fs::file_size(m_path, ec);
    // A file of exactly 16 MiB (16,777,216 bytes) is still accepted; one whose size cannot be read
    // is not.
    return ec || size > kMaxFileBytes;
}

std::string CSettingsFile::ReadText(const char* section, const char* key, const char* defaultText) const {
    if (FileUnusable()) {
        SettingsTrace("%s is not a usable settings file, [%s] %s is the default\n", m_path.c_str(), section, key);
        // The default is cut as well, so callers get at most kValueChars characters on either
        // path.
        return CutToChars(defaultText, kValueChars);
    }
    return CutToChars(platform::GetProfileText(section, key, defaultText, m_path), kValueChars);
}

int CSettingsFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    if (FileUnusable()) return defaultValue;
    return platform::GetPrivateProfileInt(section, key, defaultValue, m_path.c_str());
}

bool CSettingsFile::WriteText(const char* section, const char* key, const char* value) const {
    if (FileUnusable()) {
        SettingsTrace("%s is not a usable settings file, [%s] %s not written\n", m_path.c_str(), section, key);
        return false;
    }
    if (m_defaultLocation) {
        // The config folder does not exist before the first run.
        std::error_code ec;
        // An error here is not reported by itself: the result of the write below decides what the
        // caller is told.
        fs::create_directories(fs::path(m_path).parent_path(), ec);
    }
    const bool ok = platform::WritePrivateProfileString(section, key, value, m_path.c_str());
    if (!ok) SettingsTrace("writing [%s] %s to %s failed\n", section, key, m_path.c_str());
    return ok;
}

bool CSettingsFile::FileExists() const {
    std::error_code ec;
    return fs::is_regular_file(m_path, ec);
}

void CSettingsFile::WarningBox(uint32_t textId) const {
    // The caption is itself a language text, unlike in TitledBox, which uses the application
    // title.
    platform::MessageBox(m_owner, LoadLangString(textId).c_str(), LoadLangString(kTextWarning).c_str(),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CSettingsFile::TitledBox(uint32_t textId, unsigned type) const {
    platform::MessageBox(m_owner, LoadLangString(textId).c_str(), m_appTitle.c_str(), platform::MB_OK | type);
}

uint16_t CSettingsFile::LoadUiLanguage(uint16_t userDefault) const {
    // "NULL" is passed as the default to detect a missing key, which ReadInt alone could not tell
    // from a stored 0. An unusable file gives the same text and so the same result.
    if (ReadText(kSystem, "LanguageID", "NULL") == "NULL") return userDefault;
    return static_cast<uint16_t>(ReadInt(kSystem, "LanguageID", 0));
}

bool CSettingsFile::SaveEnable(const char* section, bool enable) const {
    if (WriteText(section, kEnable, enable ? "1" : "0")) return true;
    WarningBox(kTextSettingFailed);
    return false;
}

bool CSettingsFile::SaveMapEnable(bool enable) const { return SaveEnable(kGoogleMap, enable); }

bool CSettingsFile::SaveGSensorEnable(bool enable) const { return SaveEnable(kGSensor, enable); }

bool CSettingsFile::LoadEnable(const char* section, bool skinDefault, bool* enabled) const {
    const std::string text = ReadText(section, kEnable, "");
    if (text == "1") {
        *enabled = true;
        return true;
    }
    *enabled = text.empty() && skinDefault;
    // Reached for any text but "1", so a stored "0" is written again. The result is then that of
    // the write, while a stored "1" succeeds without writing.
    return SaveEnable(section, *enabled);
}

bool CSettingsFile::LoadSettings(bool mapDefault, bool gsensorDefault) {
    m_showInfo = ReadInt(kGoogleMap, "ShowInfo", 0);
    // A failure returns at once, so the settings further down keep their earlier values.
    if (!LoadEnable(kGoogleMap, mapDefault, &m_mapEnabled)) return false;
    const std::string select = ReadText(kGoogleMap, "Select", "");
    // Any other text leaves the provider as it was, and unlike Enable it is not written back.
    if (select == "0") m_mapProvider = 0;
    else if (select == "1") m_mapProvider = 1;
    if (!LoadEnable(kGSensor, gsensorDefault, &m_gsensorEnabled)) return false;
    m_folder = ReadText(kFolderPath, "Path", "");
    // Existence is enough here; Get_FolderPath later insists on a directory.
    if (!NamesExisting(m_folder)) {
        m_folder.clear();
        // The result is not tested: failing to clear a stale path does not make the loading fail.
        WriteText(kFolderPath, "Path", "");
    }
    return true;
}

bool CSettingsFile::Get_FolderPath(const std::function<void()>& runFolderPicker) {
    m_folder = StoredFolder();
    if (!NamesDirectory(m_folder)) {
        TitledBox(kTextSelectFolder, platform::MB_ICONINFORMATION);
        if (runFolderPicker) runFolderPicker();
        // The picker returns nothing and stores its choice in the file, so the path has to be read
        // again.
        m_folder = StoredFolder();
    }
    if (m_folder.empty()) {
        WarningBox(kTextNoFolder);
        return false;
    }
    if (!FileExists()) {
        WarningBox(kTextCardLocked);
        return false;
    }
    // This writes back the value just read, which shows whether the file accepts writes before the
    // caller goes on.
    if (!WriteText(kFolderPath, "Path", m_folder.c_str())) {
        WarningBox(kTextSettingFailed);
        return false;
    }
    return true;
}

int CSettingsFile::SaveAtExit(const ExitState& state) const {
    int failed = 0;
    const auto write = [&](const char* section, const char* key, const std::string& value) {
        if (WriteText(section, key, value.c_str())) return;
        ++failed;
        WarningBox(kTextSettingFailed);
    };
    write(kGoogleMap, kEnable, state.mapWindowOpen ? "1" : "0");
    // Only the values LoadSettings recognises are written; with any other provider the stored
    // Select stays.
    if (state.mapProvider == 0 || state.mapProvider == 1) write(kGoogleMap, "Select", std::to_string(state.mapProvider));
    write(kGSensor, kEnable, state.gsensorWindowOpen ? "1" : "0");
    write(kSystem, "LanguageID", std::to_string(state.language));
    return failed;
}

bool CSettingsFile::StoreForDialog(const char* section, const char* key, const std::string& value) const {
    if (WriteText(section, key, value.c_str())) return true;
    TitledBox(kTextSettingFailed, platform::MB_ICONEXCLAMATION);
    return false;
}

bool CSettingsFile::StoreChosenFolder(const std::string& chosen) const {
    // A path that already ends in a separator is unchanged, so callers may add it themselves
    // beforehand.
    return StoreForDialog(kFolderPath, "Path", FolderWithTrailingSeparator(chosen));
}

bool CSettingsFile::StoreMapDefaultVisible(bool on) const { return StoreForDialog(kGoogleMap, kEnable, on ? "1" : "0"); }

bool CSettingsFile::StoreShowInfo(bool on) const { return StoreForDialog(kGoogleMap, "ShowInfo", on ? "1" : "0"); }

bool CSettingsFile::MapDefaultVisibleChecked() const { return ReadText(kGoogleMap, kEnable, "") == "1"; }

// Only the exact text "1" counts: a stored "2" leaves this false, although MapPageShowInfo reads
// the same key as a number.
bool CSettingsFile::ShowInfoChecked() const { return ReadText(kGoogleMap, "ShowInfo", "") == "1"; }

int CSettingsFile::MapPageShowInfo() const { return ReadInt(kGoogleMap, "ShowInfo", 0); }

std::string CSettingsFile::StoredFolder() const { return ReadText(kFolderPath, "Path", ""); }

std::string FolderWithTrailingSeparator(const std::string& folder) {
    // An empty folder must stay empty, since adding the separator would turn "no folder" into the
    // root "/".
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}
