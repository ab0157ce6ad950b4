/*
 * Finds interface texts by binary search, first the table of a language, then an entry by id
 * within it. Both levels must be sorted ascending, or a lookup can miss an entry that exists.
 */
#include "resources/StringTables.h"

#include <algorithm>

namespace resources {

// Generated from resources/strings/*.txt.
extern const StringTable kStringTables[];
extern const size_t kStringTableCount;

namespace {
const StringEntry* LowerBound(const StringTable& table, uint16_t id) {
    return std::lower_bound(table.entries, table.entries + table.count, id,
                            [](const StringEntry& e, uint16_t value) { return e.id < value; });
}
}  // namespace

StringTableSet ProgramStringTables() { return {kStringTables, kStringTableCount}; }

const StringTable* FindStringTable(const StringTableSet& set, uint16_t language) {
    const StringTable* end = set.tables + set.count;
    const StringTable* it = std::lower_bound(set.tables, end, language,
                                             [](const StringTable& t, uint16_t value) { return t.language < value; });
    // The search gives the first language not below the one asked for, so equality must still be
    // checked.
    return it != end && it->language == language ? it : nullptr;
}

const StringEntry* FindString(const StringTable& table, uint16_t id) {
    const StringEntry* it = LowerBound(table, id);
    return it != table.entries + table.count && it->id == id ? it : nullptr;
}

bool HasStringBlock(const StringTable& table, uint16_t id) {
    const uint16_t first = static_cast<uint16_t>(id / 16 * 16);
    // For id 37 the search starts at 32: a first hit of 45 is in the same block (2), while 48 is
    // in block 3.
    const StringEntry* it = LowerBound(table, first);
    return it != table.entries + table.count && it->id / 16 == id / 16;
}

}  // namespace resources
