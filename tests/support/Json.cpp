/*
 * Parses JSON text into a tree of Json values by recursive descent. Json::Load reads a file and
 * hands its text to Json::Parse, which runs a JsonParser over it. Value looks at the next
 * character and calls String, Word or itself for nested parts, while one shared position moves
 * forward through the text. Syntax errors found by the parser's own checks go through Fail, which
 * throws with the current byte position.
 */
#include "support/Json.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : m_text(text) {}

    Json Document() {
        Json v = Value();
        Space();
        // One value must fill the whole text apart from white space, so "1 2" is refused.
        if (m_pos != m_text.size()) Fail("trailing text");
        return v;
    }

private:
    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(m_pos));
    }
    void Space() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    bool Take(char c) {
        // White space is skipped even when the character then does not match, so a failed Take may
        // still move the position.
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) Fail("unexpected character");
    }
    bool Word(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        // compare clips the length at the end of the text, so a shorter remainder simply fails to
        // match. White space is not skipped here; Value has done that.
        if (m_text.compare(m_pos, n, w) != 0) return false;
        m_pos += n;
        return true;
    }
    std::string String() {
        Expect('"');
        std::string out;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) Fail("bad escape");
            char e = m_text[m_pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                unsigned code = std::stoul(m_text.substr(m_pos, 4), nullptr, 16);
                m_pos += 4;
                if (code < 0x80) {
                    out += char(code);
                } else if (code < 0x800) {
                    out += char(0xC0 | (code >> 6));
                    out += char(0x80 | (code & 0x3F));
                } else {
                    out += char(0xE0 | (code >> 12));
                    out += char(0x80 | ((code >> 6) & 0x3F));
                    out += char(0x80 | (code & 0x3F));
                }
                break;
            }
            // An escaped quote, backslash or slash stands for itself.
            default: out += e;
            }
        }
        if (m_pos >= m_text.size()) Fail("unterminated string");
        // Steps over the closing quote, which the loop leaves unread.
        ++m_pos;
        return out;
    }
    Json Value() {
        Space();
        if (m_pos >= m_text.size()) Fail("value expected");
        Json v;
        char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            v.m_kind = Json::Kind::kObject;
            // The empty object needs its own exit because the loop below demands a key. That also
            // makes a comma before the closing brace an error.
            if (Take('}')) return v;
            do {
                Space();
                std::string key = String();
                Expect(':');
                // A repeated key keeps the last value.
                v.m_object[key] = Value();
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++m_pos;
            v.m_kind = Json::Kind::kArray;
            if (Take(']')) return v;
            do v.m_array.push_back(Value());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            v.m_kind = Json::Kind::kString;
            v.m_string = String();
        } else if (Word("true") || Word("false")) {
            v.m_kind = Json::Kind::kBool;
            // Word has moved past the match, so the last two letters tell the words apart: "ue"
            // for true, "se" for false.
            v.m_bool = m_text[m_pos - 1] == 'e' && m_text[m_pos - 2] == 'u';
        } else if (Word("null")) {
        } else {
            char* end = nullptr;
            v.m_number = std::strtod(m_text.c_str() + m_pos, &end);
            // Whatever matched no earlier case arrives here as a number, so an unknown word, or a
            // closing bracket after a comma, is reported as a bad number.
            if (end == m_text.c_str() + m_pos) Fail("bad number");
            v.m_kind = Json::Kind::kNumber;
            // strtod tells where the number stopped, and parsing resumes there.
            m_pos = size_t(end - m_text.c_str());
        }
        return v;
    }

    // A reference, not a copy: the text must outlive the parser, as it does within Json::Parse.
    const std::string& m_text;
    size_t m_pos = 0;
};

Json Json::Parse(const std::string& text) { return JsonParser(text).Document(); }

Json Json::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

const Json& Json::operator[](const std::string& key) const {
    auto it = m_object.find(key);
    // A lookup never inserts. Any value that is not an object has an empty map and so throws here
    // too.
    if (it == m_object.end()) throw std::runtime_error("JSON: no key " + key);
    return it->second;
}

}  // namespace testsupport
