#pragma once
// Interface texts by string id in the interface language. Every text the
// user sees goes through LoadLangString, also those formatted by the card
// code and the engine, on any thread.

#include <cstdint>
#include <string>

#include "resources/StringTables.h"

// The interface language id (a LANGID). Written by the user-interface
// thread, read by every thread that loads texts.
void SetUiLanguage(uint16_t language);
uint16_t GetUiLanguage();

constexpr uint16_t kEnglishLanguage = 1033;

// The text of the id (UTF-8) in the interface language: from that
// language's block of the id, else from the block of its neutral
// sub-language (primary language id & 0x3FF), else from English; empty
// when none of them holds the id.
std::string LoadLangString(uint32_t id);
std::string LoadLangString(uint32_t id, uint16_t language,
                           const resources::StringTableSet& tables = resources::ProgramStringTables());
