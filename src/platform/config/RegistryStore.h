#pragma once
// The registry's contents and their text form, in the style of .reg files:
//   [HKEY_CURRENT_USER\Software\Some Key]
//   "Text"="a \"quoted\" \\ value"
//   "Number"=dword:ffffffff
//   "Bytes"=hex:01,ff
// Lines that do not parse are dropped, so a damaged file loads what it can.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryValue {
    std::string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;   // text without its final 0; DWORD little-endian
};

struct RegistryKeyData {
    std::string path;            // root name, backslash, sub-key path
    std::vector<RegistryValue> values;
};

class RegistryStore {
public:
    static RegistryStore FromText(std::string_view text);
    std::string ToText() const;

    RegistryKeyData* Find(std::string_view path);
    RegistryKeyData& FindOrAdd(std::string_view path);
    // True when the key or a key below it is stored.
    bool Exists(std::string_view path) const;

private:
    std::vector<RegistryKeyData> m_keys;
};

}  // namespace platform
