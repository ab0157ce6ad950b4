#include "card/LangString.h"

#include <atomic>

namespace {

std::atomic<uint16_t> g_uiLanguage{kEnglishLanguage};

// The table whose block of the id answers for the language: its own, else
// its neutral sub-language's (Arabic and Spanish are stored that way).
const resources::StringTable* BlockTable(const resources::StringTableSet& tables, uint16_t language,
                                         uint16_t id) {
    for (uint16_t candidate : {language, static_cast<uint16_t>(language & 0x3FF)}) {
        const resources::StringTable* table = resources::FindStringTable(tables, candidate);
        if (table && resources::HasStringBlock(*table, id)) return table;
    }
    return nullptr;
}

const resources::StringEntry* Find(const resources::StringTableSet& tables, uint16_t language,
                                   uint16_t id) {
    const resources::StringTable* table = BlockTable(tables, language, id);
    return table ? resources::FindString(*table, id) : nullptr;
}

}  // namespace

void SetUiLanguage(uint16_t language) { g_uiLanguage.store(language); }
uint16_t GetUiLanguage() { return g_uiLanguage.load(); }

std::string LoadLangString(uint32_t id) { return LoadLangString(id, GetUiLanguage()); }

std::string LoadLangString(uint32_t id, uint16_t language, const resources::StringTableSet& tables) {
    if (id > 0xFFFF) return {};
    const uint16_t key = static_cast<uint16_t>(id);
    const resources::StringEntry* entry = Find(tables, language, key);
    // A text missing in the language is shown in English rather than empty.
    if (!entry && language != kEnglishLanguage) entry = Find(tables, kEnglishLanguage, key);
    return entry ? std::string(entry->text) : std::string();
}
