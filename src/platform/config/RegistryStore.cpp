/*
 * Turns registry text into keys and values and back. FromText walks the lines: a [path] line picks
 * the current key, and ParseValue reads the value lines that go into it; ToText writes the keys in
 * stored order, with FormatValue producing each value line. Lookups scan the key list and compare
 * without case. What Find and FindOrAdd return points into m_keys and holds only until FindOrAdd
 * adds another key.
 */
#include "platform/config/RegistryStore.h"

#include <cstdio>

#include "platform/config/IniDocument.h"
#include "platform/config/Registry.h"

namespace platform {

namespace {

// Quotes and backslashes get a backslash in front, which Unquote takes off again: a\b is written
// as "a\\b".
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Reads a quoted text at 'at'; leaves 'at' after the closing quote.
bool Unquote(std::string_view line, size_t& at, std::string& out) {
    if (at >= line.size() || line[at] != '"') return false;
    out.clear();
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            // A backslash makes the next character literal; at the end of the line it leaves the
            // text unclosed, and the line is refused.
            if (++at >= line.size()) return false;
            c = line[at];
        }
        out += c;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexBytes(std::string_view s, std::vector<uint8_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (i + 1 >= s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0) return false;
        out.push_back(uint8_t(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])));
        i += 2;
        // A pair is followed by a comma or the end: for "01,ff" i goes 0, 2, 3, 5 and the bytes
        // are 1 and 255. An empty string is valid and gives no bytes.
        if (i < s.size() && s[i++] != ',') return false;
    }
    return true;
}

bool ParseValue(std::string_view line, RegistryValue& value) {
    size_t at = 0;
    // Unquote stops just past the closing quote, so an '=' inside the name is not taken for the
    // separator.
    if (!Unquote(line, at, value.name) || at >= line.size() || line[at] != '=') return false;
    std::string_view rest = line.substr(at + 1);
    if (!rest.empty() && rest.front() == '"') {
        std::string text;
        size_t pos = 0;
        if (!Unquote(rest, pos, text) || pos != rest.size()) return false;
        value.type = REG_SZ;
        value.data.assign(text.begin(), text.end());
        return true;
    }
    if (rest.substr(0, 6) == "dword:") {
        std::string_view digits = rest.substr(6);
        if (digits.size() != 8) return false;
        uint32_t v = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0) return false;
            v = v * 16 + uint32_t(HexDigit(c));
        }
        value.type = REG_DWORD;
        // Low byte first: dword:0000000a becomes 0a 00 00 00, which FormatValue puts together
        // again.
        value.data = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return true;
    }
    if (rest.substr(0, 4) == "hex:") {
        value.type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), value.data);
    }
    return false;
}

std::string FormatValue(const RegistryValue& value) {
    std::string out = Quote(value.name) + "=";
    if (value.type == REG_SZ) return out + Quote(std::string(value.data.begin(), value.data.end()));
    char buf[16];
    if (value.type == REG_DWORD && value.data.size() == 4) {
        // The top byte is made unsigned before the shift, since as an int it could reach the sign
        // bit.
        const uint32_t v = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
        std::snprintf(buf, sizeof buf, "%08x", v);
        return out + "dword:" + buf;
    }
    out += "hex:";
    for (size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", value.data[i]);
        out += buf;
    }
    return out;
}

}  // namespace

RegistryStore RegistryStore::FromText(std::string_view text) {
    RegistryStore store;
    RegistryKeyData* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end; start then lies past it and the
        // loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Adding a key may move the stored keys, but current is replaced in the same step, so
            // no old pointer is used. A path that appears twice continues the first key.
            current = &store.FindOrAdd(line.substr(1, line.size() - 2));
            continue;
        }
        RegistryValue value;
        // Value lines ahead of the first key line are dropped; of two values with the same name
        // the later one wins.
        if (current && ParseValue(line, value)) {
            bool replaced = false;
            for (RegistryValue& v : current->values)
                if (EqualNoCase(v.name, value.name)) v = value, replaced = true;
            if (!replaced) current->values.push_back(std::move(value));
        }
    }
    return store;
}

std::string RegistryStore::ToText() const {
    std::string out;
    for (const RegistryKeyData& key : m_keys) {
        if (!out.empty()) out += '\n';
        out += "[" + key.path + "]\n";
        for (const RegistryValue& value : key.values) out += FormatValue(value) + "\n";
    }
    return out;
}

RegistryKeyData* RegistryStore::Find(std::string_view path) {
    for (RegistryKeyData& key : m_keys)
        if (EqualNoCase(key.path, path)) return &key;
    return nullptr;
}

bool RegistryStore::Exists(std::string_view path) const {
    for (const RegistryKeyData& key : m_keys) {
        const std::string_view stored = key.path;
        if (EqualNoCase(stored, path)) return true;
        // The size test guards the index, and the backslash test rules out partial names: with
        // HKEY_CURRENT_USER\Software\App stored, HKEY_CURRENT_USER\Software exists but
        // HKEY_CURRENT_USER\Soft does not.
        if (stored.size() > path.size() && stored[path.size()] == '\\' &&
            EqualNoCase(stored.substr(0, path.size()), path))
            return true;
    }
    return false;
}

RegistryKeyData& RegistryStore::FindOrAdd(std::string_view path) {
    if (RegistryKeyData* key = Find(path)) return *key;
    m_keys.push_back({std::string(path), {}});
    return m_keys.back();
}

}  // namespace platform
