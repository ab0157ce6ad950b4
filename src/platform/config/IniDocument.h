#pragma once
// An INI text held as its lines, so that an edit changes only the lines it
// must and keeps comments, blank lines and unknown lines as they were.
// Section and key names compare without regard to ASCII case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::string Text() const;

    // Value of the first matching key of the first matching section, with
    // surrounding blanks and one pair of enclosing quotes removed.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Replaces the key's line, or adds it at the end of its section (the
    // section is added at the end of the text when missing).
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

private:
    struct Line {
        std::string text;
        bool isSection = false;
        std::string name;   // section name, or key name of a key line
        bool isKey = false;
    };
    static Line Parse(std::string text);
    // Index of the section's header line, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section that starts at 'header'.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;

    std::vector<Line> m_lines;
    std::string m_newline = "\n";
    bool m_endsWithNewline = true;
};

bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace platform
