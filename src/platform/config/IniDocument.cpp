/*
 * Holds an INI text as a list of parsed lines and edits that list in place. The constructor splits
 * the text, and Parse marks each line as a section header, a key or neither. Lookups find a header
 * first and then search the lines up to the next one. Each line keeps its raw text, which Text
 * joins again with a single kind of line ending. Line indexes hold only until the next insertion
 * or removal.
 */
#include "platform/config/IniDocument.h"

namespace platform {

namespace {

constexpr size_t npos = std::string::npos;

// Independent of the locale; bytes outside A to Z, UTF-8 sequences included, pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

IniDocument::IniDocument(std::string_view text) {
    if (text.find("\r\n") != npos) m_newline = "\r\n";
    // Remembered so that Text does not add a final line ending the source did not have.
    m_endsWithNewline = text.empty() || text.back() == '\n';
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_lines.push_back(Parse(std::string(line)));
        // A final newline makes no extra empty line: for "a=1\n" end is 3, start becomes 4, the
        // size, and the loop stops.
        start = end + 1;
    }
}

IniDocument::Line IniDocument::Parse(std::string text) {
    Line line;
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        const size_t close = t.find(']');
        line.isSection = true;
        // For "[ab]" close is 3, so two characters from index 1 are taken. Without a closing
        // bracket the rest of the line is the name.
        line.name = std::string(Trim(t.substr(1, close == npos ? npos : close - 1)));
    } else if (!t.empty() && t.front() != ';') {
        const size_t eq = t.find('=');
        // A line without '=' gets neither flag, so lookups pass over it while Text still writes
        // it.
        if (eq != npos) {
            line.isKey = true;
            line.name = std::string(Trim(t.substr(0, eq)));
        }
    }
    // Moved last, because t is a view into text and the name had to be copied out first.
    line.text = std::move(text);
    return line;
}

std::string IniDocument::Text() const {
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_endsWithNewline) out += m_newline;
    }
    return out;
}

size_t IniDocument::FindSection(std::string_view section) const {
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSection && EqualNoCase(m_lines[i].name, section)) return i;
    return npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < m_lines.size() && !m_lines[i].isSection) ++i;
    // For the last section this is the number of lines, so it serves as an end bound but not as an
    // index.
    return i;
}

size_t IniDocument::FindKey(size_t header, std::string_view key) const {
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_lines[i].isKey && EqualNoCase(m_lines[i].name, key)) return i;
    return npos;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    const size_t k = FindKey(header, key);
    if (k == npos) return std::nullopt;
    const std::string& text = m_lines[k].text;
    // Parse marks a key only when it found '=', so the search here succeeds. The split is at the
    // first one: "a=b=c" gives "b=c".
    std::string_view value = Trim(std::string_view(text).substr(text.find('=') + 1));
    // The size check keeps a lone quote character from serving as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : m_lines)
        if (line.isSection) names.push_back(line.name);
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const size_t header = FindSection(section);
    if (header == npos) return names;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_lines[i].isKey) names.push_back(m_lines[i].name);
    return names;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string text = std::string(key) + "=" + std::string(value);
    size_t header = FindSection(section);
    if (header == npos) {
        // A blank line separates the new section from what precedes it, unless the text is empty
        // or already ends in a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty()) m_lines.push_back(Parse(""));
        m_lines.push_back(Parse("[" + std::string(section) + "]"));
        m_lines.push_back(Parse(std::move(text)));
        m_endsWithNewline = true;
        return;
    }
    // The line is parsed anew so that its text and name stay in step. Setting "volume" to 7 turns
    // "Volume = 5" into "Volume=7", without the old blanks or quotes.
    if (const size_t k = FindKey(header, key); k != npos) {
        // Keep the key's spelling as the file has it.
        m_lines[k] = Parse(m_lines[k].name + "=" + std::string(value));
        return;
    }
    // After the section's last non-blank line, so blank separators stay.
    size_t at = SectionEnd(header);
    while (at > header + 1 && Trim(m_lines[at - 1].text).empty()) --at;
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, the new key
    // goes in at 2. In an empty section it follows the header directly.
    m_lines.insert(m_lines.begin() + long(at), Parse(std::move(text)));
    // The list has already grown by one, so this holds when the new key became the last line.
    if (at == m_lines.size() - 1) m_endsWithNewline = true;
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const size_t header = FindSection(section);
    if (header == npos) return;
    // Removes the first match; a later duplicate in the section then becomes the one Get returns.
    if (const size_t k = FindKey(header, key); k != npos) m_lines.erase(m_lines.begin() + long(k));
}

void IniDocument::DeleteSection(std::string_view section) {
    const size_t header = FindSection(section);
    if (header == npos) return;
    // Comments and blank lines up to the next header go with the section.
    m_lines.erase(m_lines.begin() + long(header), m_lines.begin() + long(SectionEnd(header)));
}

}  // namespace platform
