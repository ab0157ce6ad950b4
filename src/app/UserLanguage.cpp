/*
 * Takes the first non-empty locale variable and compares it with a table of prefixes in order; the
 * first match decides the language id, and English stands in when nothing matches.
 */
#include "app/UserLanguage.h"

#include <cstdlib>

#include "card/LangString.h"

namespace {

struct LocaleLanguage {
    const char* prefix;  // language, or language_TERRITORY
    uint16_t id;
};

// Territory entries come before their language's own entry.
constexpr LocaleLanguage kLocales[] = {
    {"zh_TW", 1028}, {"zh_HK", 1028}, {"zh_MO", 1028}, {"zh_CN", 2052}, {"zh_SG", 2052}, {"zh", 2052},
    {"pt_BR", 1046}, {"pt", 1046},    {"ja", 1041},    {"ko", 1042},    {"ar", 14337},   {"es", 1034},
    {"cs", 1029},    {"de", 1031},    {"fr", 1036},    {"ru", 1049},    {"tr", 1055},    {"en", 1033},
};

// The prefix must end at a separator or the string's end: "es_MX" matches "es", but "est" does
// not.
bool Matches(const std::string& locale, const std::string& prefix) {
    if (locale.compare(0, prefix.size(), prefix) != 0) return false;
    if (locale.size() == prefix.size()) return true;
    const char next = locale[prefix.size()];
    return next == '_' || next == '.' || next == '@' || next == '-';
}

}  // namespace

uint16_t LanguageIdOfLocale(const std::string& locale) {
    // Order matters: "zh_TW.UTF-8" stops at 1028 before the plain "zh" entry could give 2052.
    for (const LocaleLanguage& entry : kLocales)
        if (Matches(locale, entry.prefix)) return entry.id;
    return kEnglishLanguage;
}

uint16_t UserDefaultLanguageId() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable is passed over, but "C" ends the search with English.
        if (value && *value) return LanguageIdOfLocale(value);
    }
    return kEnglishLanguage;
}
