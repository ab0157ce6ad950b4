/*
 * Holds one parsed JSON value of any kind, with nested values stored inside their parent by value.
 * The parser, a friend, sets the kind and the member that goes with it; everyone else reads
 * through const accessors.
 */
#pragma once
// A small JSON reader for the manifests that the fixture tools write.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class Json {
public:
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    static Json Parse(const std::string& text);  // throws std::runtime_error
    static Json Load(const std::filesystem::path& path);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::kNull; }
    // The plain accessors do not check the kind: asking a string for its number gives the default,
    // 0.
    double number() const { return m_number; }
    int64_t integer() const { return static_cast<int64_t>(m_number); }
    bool boolean() const { return m_bool; }
    const std::string& string() const { return m_string; }
    const std::vector<Json>& array() const { return m_array; }
    // Elements of an array or keys of an object; other kinds give 0.
    size_t size() const { return m_kind == Kind::kArray ? m_array.size() : m_object.size(); }
    // An index past the end throws std::out_of_range.
    const Json& operator[](size_t i) const { return m_array.at(i); }
    const Json& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return m_object.count(key) != 0; }

private:
    friend class JsonParser;
    Kind m_kind = Kind::kNull;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<Json> m_array;
    std::map<std::string, Json> m_object;
};

}  // namespace testsupport
