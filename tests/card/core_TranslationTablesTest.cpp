// Every interface language's table against the English one: the same ids,
// no empty text, and the parts the program or the reader relies on kept
// (format specifiers in order, line breaks, tabs, backslashes, leading and
// trailing blanks, one access-key marker where English has one).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "card/LangString.h"
#include "resources/StringTables.h"

namespace {

// The storage ids of the twelve translated tables.
constexpr uint16_t kTranslated[] = {1, 10, 1028, 1029, 1031, 1036, 1041, 1042, 1046, 1049, 1055, 2052};

std::vector<std::string> Specifiers(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%') {
            out.emplace_back(text.substr(i, 2));
            ++i;
        }
    return out;
}

// What must stay the same in a translation, in a comparable form.
struct Shape {
    std::vector<std::string> specifiers;
    size_t newlines, tabs, backslashes, ampersands;
    bool leadingBlank, trailingBlank;
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(std::string_view text) {
    auto count = [text](char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); };
    return {Specifiers(text), count('\n'), count('\t'), count('\\'), count('&'),
            !text.empty() && text.front() == ' ', !text.empty() && text.back() == ' '};
}

std::string Show(const Shape& s) {
    std::string out = "specifiers";
    for (const std::string& f : s.specifiers) out += " " + f;
    out += ", \\n " + std::to_string(s.newlines) + ", \\t " + std::to_string(s.tabs) + ", \\\\ " +
           std::to_string(s.backslashes) + ", & " + std::to_string(s.ampersands) +
           (s.leadingBlank ? ", leading blank" : "") + (s.trailingBlank ? ", trailing blank" : "");
    return out;
}

const resources::StringTable& Table(uint16_t language) {
    const resources::StringTable* table = resources::FindStringTable(resources::ProgramStringTables(), language);
    static const resources::StringTable none{0, nullptr, 0};
    return table ? *table : none;
}

std::map<uint16_t, std::string_view> Texts(const resources::StringTable& table) {
    std::map<uint16_t, std::string_view> out;
    for (size_t i = 0; i < table.count; ++i) out[table.entries[i].id] = table.entries[i].text;
    return out;
}

}  // namespace

TEST(TranslationTables, EveryLanguageHoldsEveryEnglishTextInItsShape) {
    const auto english = Texts(Table(kEnglishLanguage));
    ASSERT_FALSE(english.empty());
    for (uint16_t language : kTranslated) {
        const auto texts = Texts(Table(language));
        ASSERT_FALSE(texts.empty()) << "no table " << language;
        size_t translated = 0;
        for (const auto& [id, text] : texts) EXPECT_TRUE(english.count(id)) << language << ": extra id " << id;
        for (const auto& [id, en] : english) {
            const auto it = texts.find(id);
            if (it == texts.end()) {
                ADD_FAILURE() << language << ": id " << id << " missing";
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << language << ": id " << id << " empty";
            EXPECT_TRUE(ShapeOf(it->second) == ShapeOf(en))
                << language << ": id " << id << " \"" << it->second << "\" has " << Show(ShapeOf(it->second))
                << ", English has " << Show(ShapeOf(en));
            translated += it->second != en;
        }
        // Product words and short codes (OK, GPS, Video...) may stay as they are; the rest is translated.
        EXPECT_GT(translated, english.size() * 8 / 10) << language;
    }
}

TEST(TranslationTables, ProductWordsStayAsInEnglish) {
    const auto english = Texts(Table(kEnglishLanguage));
    const char* const words[] = {"OVLPlayer", "Google", "Windows", "GPS", "KML", "SD", "2G"};
    for (uint16_t language : kTranslated) {
        const auto texts = Texts(Table(language));
        for (const auto& [id, en] : english) {
            for (const char* word : words) {
                if (en.find(word) == std::string_view::npos) continue;
                EXPECT_NE(texts.at(id).find(word), std::string_view::npos) << language << ": id " << id << " lacks " << word;
            }
        }
    }
}

TEST(TranslationTables, BothChineseScriptsAreWrittenSeparately) {
    const auto simplified = Texts(Table(2052));
    const auto traditional = Texts(Table(1028));
    ASSERT_EQ(simplified.size(), traditional.size());
    size_t different = 0;
    for (const auto& [id, text] : simplified) different += traditional.at(id) != text;
    EXPECT_GT(different, simplified.size() * 7 / 10);
    // Words that differ between the two, not only in their characters.
    struct Case { uint16_t id; const char* simplified; const char* traditional; };
    for (const Case& c : {Case{32798, "文件", "檔案"}, Case{112, "快进", "快轉"}, Case{125, "视频", "影像"}}) {
        EXPECT_EQ(simplified.at(c.id), c.simplified) << c.id;
        EXPECT_EQ(traditional.at(c.id), c.traditional) << c.id;
    }
}

TEST(TranslationTables, ShapeSeesWhatATranslationMustKeep) {
    EXPECT_TRUE(ShapeOf("Disk %c:\\ .") == ShapeOf("Datenträger %c:\\ ist."));
    EXPECT_FALSE(ShapeOf("%c %d") == ShapeOf("%d %c"));          // order
    EXPECT_FALSE(ShapeOf("a\nb") == ShapeOf("a b"));              // line break
    EXPECT_FALSE(ShapeOf(" -Locked") == ShapeOf("-Gesperrt"));    // leading blank
    EXPECT_FALSE(ShapeOf("Speed : ") == ShapeOf("Vitesse :"));    // trailing blank
    EXPECT_FALSE(ShapeOf("&About") == ShapeOf("About"));          // access key
    EXPECT_FALSE(ShapeOf("%c:\\") == ShapeOf("%c:"));             // backslash
}
