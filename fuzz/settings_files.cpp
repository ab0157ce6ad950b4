// Settings files (INI) and the registry file: parsing, the list and value
// reads at every buffer size, and writing back what was read.
#include <cstdio>
#include <string>

#include "FuzzTempFile.h"
#include "platform/config/IniDocument.h"
#include "platform/config/Profile.h"
#include "platform/config/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint32_t bufferSize = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const platform::RegistryStore store = platform::RegistryStore::FromText(text);
    const std::string saved = store.ToText();
    // What was saved loads back as the same contents.
    if (platform::RegistryStore::FromText(saved).ToText() != saved) __builtin_trap();

    platform::IniDocument doc(text);
    for (const std::string& section : doc.SectionNames())
        for (const std::string& key : doc.KeyNames(section)) {
            (void)doc.Get(section, key);
            doc.Set(section, key, "1");
        }
    (void)platform::IniDocument(doc.Text()).SectionNames();

    static const std::string path = fuzz::TempPath("settings.ini");
    if (!fuzz::WriteTemp(path, data + 1, size - 1)) return 0;
    std::string buf(bufferSize + 1, '#');
    platform::GetPrivateProfileString(nullptr, nullptr, "", buf.data(), bufferSize, path.c_str());
    if (buf.back() != '#') __builtin_trap();  // written past the buffer
    for (const std::string& section : doc.SectionNames()) {
        platform::GetPrivateProfileString(section.c_str(), nullptr, "", buf.data(), bufferSize, path.c_str());
        for (const std::string& key : doc.KeyNames(section)) {
            platform::GetPrivateProfileString(section.c_str(), key.c_str(), "", buf.data(), bufferSize, path.c_str());
            (void)platform::GetPrivateProfileInt(section.c_str(), key.c_str(), 0, path.c_str());
        }
        if (buf.back() != '#') __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
