/*
 * Checks the compiled-in string tables and the way LoadLangString picks a text: first the language
 * asked for, then its neutral form, then English, and empty text when none has the id. Tests on
 * the program's own tables guard its contents, and one of them scans the source tree for ids that
 * lack an English text. A small local set of tables makes each fallback reachable on its own. The
 * interface language is shared by the whole process, so the test that switches it puts the old one
 * back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "card/LangString.h"
#include "resources/StringTables.h"
#include "support/TestSupport.h"

namespace {

using namespace std::string_view_literals;

// A missing table is reported as a failure but still yields a valid reference: ASSERT cannot be
// used in a function that returns a value, and the static empty table outlives the call. With a
// count of 0, lookups in it find nothing.
const resources::StringTable& English() {
    const resources::StringTable* table =
        resources::FindStringTable(resources::ProgramStringTables(), kEnglishLanguage);
    EXPECT_NE(table, nullptr);
    static const resources::StringTable empty{0, nullptr, 0};
    return table ? *table : empty;
}

// The numeric ids passed to LoadLangString in a source text.
std::set<uint32_t> IdsLoadedIn(const std::string& s) {
    std::set<uint32_t> ids;
    const std::string call = "LoadLangString(";
    for (size_t at = s.find(call); at != std::string::npos; at = s.find(call, at + 1)) {
        const size_t digits = at + call.size();
        size_t end = digits;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
        // An id counts only if its digits start right after the bracket and run up to ')' or ','.
        // So "(147)" gives 147, "(id)" has no digits, and "(12x)" stops at x; the last two are
        // passed over.
        if (end > digits && end < s.size() && (s[end] == ')' || s[end] == ','))
            ids.insert(static_cast<uint32_t>(std::stoul(s.substr(digits, end - digits))));
    }
    return ids;
}

// Needs the source tree at run time; the directory iterator throws if src is not there. Ids used
// in several files are kept once.
std::set<uint32_t> IdsUsedInSources() {
    std::set<uint32_t> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::SourceRoot() / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        ids.merge(IdsLoadedIn(text.str()));
    }
    return ids;
}

class UiLanguageScope {
public:
    // The old language is read in the initializer list, before the body sets the new one; the
    // other way round, the destructor would restore the wrong value.
    explicit UiLanguageScope(uint16_t language) : m_old(GetUiLanguage()) { SetUiLanguage(language); }
    ~UiLanguageScope() { SetUiLanguage(m_old); }

private:
    uint16_t m_old;
};

}  // namespace

TEST(StringTables, EnglishTableIsCompiledIn) {
    const resources::StringTable& en = English();
    EXPECT_EQ(en.count, 129u);
    // Strictly rising ids also rule out duplicates.
    for (size_t i = 1; i < en.count; ++i) EXPECT_LT(en.entries[i - 1].id, en.entries[i].id);
    struct Case { uint16_t id; std::string_view text; };
    const Case cases[] = {
        {102, "ID"},
        {147, "Warning"},
        {174, " -Locked"},                                        // leading blank kept
        {339, "Speed : "},                                        // trailing blank written \s
        {314, "Please make sure your disk is %c:\\ ."},           // one backslash
        {321, "Wrong password !!\""},
        {334, "Select the firmware file"},
        {427, "Both channels"},
        {323, "Remove format finished and this program will close.\n\nPlease remove the SD card, and then re-plug in."},
        {411, "&About OVLPlayer"},
        {32798, "FILE"},
    };
    for (const Case& c : cases) {
        const resources::StringEntry* e = resources::FindString(en, c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->text, c.text) << c.id;
    }
    // An id in a gap of the table, between 102 and 147, has to give null and not a neighbour.
    EXPECT_EQ(resources::FindString(en, 105), nullptr);
}

TEST(StringTables, EveryIdTheCodeLoadsIsInTheEnglishTable) {
    // The scanner is tried on a known text first: if it found nothing, the loop below would pass
    // without checking a single id.
    EXPECT_EQ(IdsLoadedIn("a = LoadLangString(147); LoadLangString(339, lang); LoadLangString(id); LoadLangString(12x)"),
              (std::set<uint32_t>{147, 339}));
    for (uint32_t id : IdsUsedInSources()) {
        // Has to come before the cast to 16 bits, which would turn 65683 into 147 and find a text
        // that does not belong to it.
        ASSERT_LE(id, 0xFFFFu);
        EXPECT_NE(resources::FindString(English(), static_cast<uint16_t>(id)), nullptr) << "string " << id;
    }
}

TEST(LangString, EveryInterfaceLanguageFindsItsOwnTable) {
    // Arabic and Spanish are stored under their neutral ids 1 and 10.
    struct Case { uint16_t language, stored; };
    const Case cases[] = {{14337, 1},   {2052, 2052}, {1028, 1028}, {1029, 1029}, {1033, 1033}, {1036, 1036}, {1031, 1031},
                          {1041, 1041}, {1042, 1042}, {1046, 1046}, {1049, 1049}, {1034, 10},   {1055, 1055}};
    for (const Case& c : cases) {
        const resources::StringTable* table = resources::FindStringTable(resources::ProgramStringTables(), c.stored);
        // Stops before the table pointer is used below.
        ASSERT_NE(table, nullptr) << c.stored;
        for (uint16_t id : {147, 431, 32798}) {
            const resources::StringEntry* e = resources::FindString(*table, id);
            ASSERT_NE(e, nullptr) << c.stored << " " << id;
            // The expected text is read straight from the stored table, so a language that wrongly
            // fell back to English shows up wherever its text differs.
            EXPECT_EQ(LoadLangString(id, c.language), e->text) << c.language << " " << id;
        }
    }
    // The loop compares the tables with themselves; these fixed words also tie three of them to
    // their real contents, two in non-Latin scripts.
    EXPECT_EQ(LoadLangString(147, 1034), "Advertencia");
    EXPECT_EQ(LoadLangString(147, 14337), "تحذير");
    EXPECT_EQ(LoadLangString(147, 1041), "警告");
    for (uint16_t language : {0, 1040, 2057}) {  // no row, a bad stored value: English
        EXPECT_EQ(LoadLangString(310, language), "Setting failed. Please make sure your SD Card is UNLocked !!")
            << language;
    }
}

TEST(LangString, UnknownIdsGiveEmptyText) {
    // The last two ids do not fit the 16-bit ids of the tables and still have to give empty text,
    // not an error.
    for (uint32_t id : {0u, 105u, 9999u, 65535u, 65536u, 0xFFFFFFFFu}) EXPECT_EQ(LoadLangString(id, 1033), "") << id;
}

namespace {
// A small set of tables: Spanish under the neutral id 10, French under 1036
// with one block only, English under 1033.
const resources::StringEntry kSpanish[] = {{147, "Advertencia"sv}, {148, "Rotación"sv}};
// Id 150 is present with an empty text, while 148, 149 and 310 are absent; the lookup has to tell
// these two cases apart.
const resources::StringEntry kFrench[] = {{147, "Avertissement"sv}, {150, ""sv}};
const resources::StringEntry kEnglish[] = {{147, "Warning"sv}, {148, "Rotation"sv}, {149, "Spare"sv},
                                           {150, "On repeat"sv}, {310, "Setting failed."sv}};
// The last number in each row has to match the length of its array. The rows rise by language id,
// as the entries do by string id.
const resources::StringTable kTables[] = {
    {10, kSpanish, 2},
    {1033, kEnglish, 5},
    {1036, kFrench, 2},
};
const resources::StringTableSet kSet{kTables, 3};
}  // namespace

// The neutral id is the low ten bits of a language: 3082 = 3 * 1024 + 10, so it reaches table 10
// just as 1034 = 1024 + 10 does. For 1034 and id 149, table 10 is found but lacks the id, so the
// English table supplies "Spare".
TEST(LangString, BlockRuleNeutralSubLanguageThenEnglish) {
    struct Case { uint16_t language; uint32_t id; const char* expected; const char* why; };
    const Case cases[] = {
        {1034, 147, "Advertencia", "1034 finds the neutral Spanish table 10"},
        {10, 148, "Rotación", "the neutral id itself"},
        {3082, 147, "Advertencia", "another Spanish sub-language"},
        {1034, 149, "Spare", "missing in Spanish: English"},
        {1036, 147, "Avertissement", "the exact language"},
        {1036, 150, "", "an empty text that the language holds stays empty"},
        {1036, 310, "Setting failed.", "no French block of the id: English"},
        {1041, 147, "Warning", "no table at all: English"},
        {1036, 311, "", "nobody has it"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadLangString(c.id, c.language, kSet), c.expected) << c.why;
}

TEST(LangString, FollowsTheUiLanguageFromAnyThread) {
    UiLanguageScope scope(1034);
    EXPECT_EQ(GetUiLanguage(), 1034);
    EXPECT_EQ(LoadLangString(147), "Advertencia");
    // Spanish is in the set because a reader may load before the first switch below. The set is
    // never changed, so the readers can share it without a lock.
    const std::set<std::string> shown = {"Advertencia", "警告", "تحذير"};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            for (int k = 0; k < 2000; ++k)
                if (!shown.count(LoadLangString(147))) wrong.fetch_add(1);
        });
    }
    for (int k = 0; k < 2000; ++k) SetUiLanguage(k % 2 ? 1041 : 14337);  // the interface thread switches
    // All readers have to be finished before the count is read and before the scope restores the
    // old language.
    for (auto& t : readers) t.join();
    EXPECT_EQ(wrong.load(), 0);
}
