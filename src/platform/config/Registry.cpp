/*
 * Keeps the registry in one text file behind Win32 call shapes. A handle holds a path and no
 * values; creating, opening, querying, setting and deleting take g_mutex, load the file into a
 * RegistryStore, look the path up there and save the store when something changed. Since nothing
 * is cached, a call through one handle sees what was written through another. Load, Save and
 * FileLocked expect the caller to hold g_mutex already.
 */
#include "platform/config/Registry.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/base/Trace.h"
#include "platform/base/UserFolders.h"
#include "platform/config/IniDocument.h"
#include "platform/config/RegistryStore.h"

XH_TRACE_ROUTINE(RegistryTrace, "registry")

namespace platform {

struct RegistryKey {
    std::string path;
    // True for the two static roots, which RegCloseKey must not delete and on which RegSetValueEx
    // refuses to store values.
    bool root;
};

namespace {

RegistryKey g_currentUser{"HKEY_CURRENT_USER", true};
RegistryKey g_localMachine{"HKEY_LOCAL_MACHINE", true};

// Held from load to save, so that two threads changing different values cannot undo each other's
// work. It also guards g_fileOverride and is not recursive: code holding it must call FileLocked,
// not RegistryFile.
std::mutex g_mutex;
std::filesystem::path g_fileOverride;

std::filesystem::path FileLocked() {
    return g_fileOverride.empty() ? UserConfigFolder() / "registry.reg" : g_fileOverride;
}

RegistryStore Load() {
    std::ifstream in(FileLocked(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return RegistryStore::FromText(text.str());
}

// Written beside and renamed over, so a failed write keeps the old file.
bool Save(const RegistryStore& store) {
    const std::filesystem::path file = FileLocked();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << store.ToText();
        // Closing flushes the buffered text, so the test below also catches errors that appear
        // only then, such as a full disk.
        out.close();
        if (!out) {
            RegistryTrace("cannot write %s\n", temp.c_str());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The temporary file lies in the same folder, so the rename replaces the old file in one step.
    std::filesystem::rename(temp, file, ec);
    if (ec) RegistryTrace("cannot replace %s: %s\n", file.c_str(), ec.message().c_str());
    return !ec;
}

bool ValidSubKey(const char* subKey) {
    if (!subKey) return true;
    // A path is stored as a single [path] line, which a line break would split.
    return !std::strpbrk(subKey, "[]\r\n");
}

std::string Join(HKEY root, const char* subKey) {
    std::string path = root->path;
    std::string sub = subKey ? subKey : "";
    while (!sub.empty() && sub.front() == '\\') sub.erase(0, 1);
    while (!sub.empty() && sub.back() == '\\') sub.pop_back();
    if (!sub.empty()) path += "\\" + sub;
    return path;
}

bool IsHandle(HKEY key) { return key != nullptr; }

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

std::filesystem::path RegistryFile() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return FileLocked();
}

void SetRegistryFile(const std::filesystem::path& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fileOverride = path;
}

long RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result) {
    if (!IsHandle(root) || !result || !ValidSubKey(subKey)) return kRegBadParameter;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string path = Join(root, subKey);
    RegistryStore store = Load();
    // Exists is also true for a key known only through a key below it; then nothing is added and
    // the file is left alone.
    if (!store.Exists(path)) {
        store.FindOrAdd(path);
        if (!Save(store)) return kRegWriteFault;
    }
    *result = new RegistryKey{path, false};
    return kRegSuccess;
}

long RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result) {
    if (!IsHandle(root) || !result || !ValidSubKey(subKey)) return kRegBadParameter;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string path = Join(root, subKey);
    RegistryStore store = Load();
    // A handle's own path opens even when nothing is stored for it, as with a root in an empty
    // registry.
    if (path != root->path && !store.Exists(path)) return kRegNotFound;
    *result = new RegistryKey{path, false};
    return kRegSuccess;
}

long RegCloseKey(HKEY key) {
    if (!IsHandle(key)) return kRegInvalidHandle;
    if (!key->root) delete key;
    return kRegSuccess;
}

long RegQueryValueEx(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* size) {
    if (!IsHandle(key)) return kRegInvalidHandle;
    if (data && !size) return kRegBadParameter;
    std::lock_guard<std::mutex> lock(g_mutex);
    RegistryStore store = Load();
    RegistryKeyData* stored = store.Find(key->path);
    if (!stored) return kRegNotFound;
    for (const RegistryValue& value : stored->values) {
        if (!EqualNoCase(value.name, name ? name : "")) continue;
        std::vector<uint8_t> bytes = value.data;
        if (value.type == REG_SZ) bytes.push_back(0);
        if (type) *type = value.type;
        if (!size) return kRegSuccess;
        // The caller's room is read before *size is replaced by the needed size, which is set even
        // when the copy is refused. The text abc is stored as 3 bytes and reported as 4.
        const uint32_t room = *size;
        *size = uint32_t(bytes.size());
        if (!data) return kRegSuccess;
        if (room < bytes.size()) return kRegMoreData;
        std::memcpy(data, bytes.data(), bytes.size());
        return kRegSuccess;
    }
    return kRegNotFound;
}

long RegSetValueEx(HKEY key, const char* name, uint32_t type, const void* data, uint32_t size) {
    if (!IsHandle(key) || key->root) return kRegInvalidHandle;
    if ((size && !data) || (type != REG_SZ && type != REG_DWORD && type != REG_BINARY)) return kRegBadParameter;
    if (type == REG_DWORD && size != 4) return kRegBadParameter;
    RegistryValue value;
    value.name = name ? name : "";
    value.type = type;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    value.data.assign(bytes, bytes + size);
    // Text is stored without its 0: the 5 bytes a, b, 0, c, d become 2, and RegQueryValueEx
    // appends one 0 again.
    if (type == REG_SZ) {
        // The text ends at its first 0.
        for (size_t i = 0; i < value.data.size(); ++i)
            if (value.data[i] == 0) {
                value.data.resize(i);
                break;
            }
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    RegistryStore store = Load();
    RegistryKeyData& stored = store.FindOrAdd(key->path);
    bool replaced = false;
    for (RegistryValue& v : stored.values)
        if (EqualNoCase(v.name, value.name)) v = value, replaced = true;
    if (!replaced) stored.values.push_back(value);
    return Save(store) ? kRegSuccess : kRegWriteFault;
}

long RegDeleteValue(HKEY key, const char* name) {
    if (!IsHandle(key)) return kRegInvalidHandle;
    std::lock_guard<std::mutex> lock(g_mutex);
    RegistryStore store = Load();
    RegistryKeyData* stored = store.Find(key->path);
    if (!stored) return kRegNotFound;
    const std::string wanted = name ? name : "";
    for (size_t i = 0; i < stored->values.size(); ++i) {
        if (!EqualNoCase(stored->values[i].name, wanted)) continue;
        // Setting and loading both replace a value of the same name, so there is one match at
        // most. The key stays stored even when its last value goes.
        stored->values.erase(stored->values.begin() + long(i));
        return Save(store) ? kRegSuccess : kRegWriteFault;
    }
    return kRegNotFound;
}

long RegFlushKey(HKEY key) { return IsHandle(key) ? kRegSuccess : kRegInvalidHandle; }

}  // namespace platform
