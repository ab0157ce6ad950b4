#pragma once
// The interface texts of every language, compiled in at build time from
// resources/strings/<language id>.txt (see GenerateStringTables.py for the
// file format). Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace resources {

struct StringEntry {
    uint16_t id;
    std::string_view text;
};

struct StringTable {
    uint16_t language;
    const StringEntry* entries;  // sorted by id
    size_t count;
};

struct StringTableSet {
    const StringTable* tables;  // sorted by language id
    size_t count;
};

// The tables compiled into the program.
StringTableSet ProgramStringTables();

// The table stored under exactly this language id, or null.
const StringTable* FindStringTable(const StringTableSet& set, uint16_t language);
// The entry of the id in the table, or null.
const StringEntry* FindString(const StringTable& table, uint16_t id);
// Whether the table has any entry of the id's block of 16 (ids 16k to 16k + 15).
bool HasStringBlock(const StringTable& table, uint16_t id);

}  // namespace resources
