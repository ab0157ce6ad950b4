#pragma once
// The user's default interface language: the locale of the environment
// (LC_ALL, then LC_MESSAGES, then LANG) as a language id.

#include <cstdint>
#include <string>

// "ja_JP.UTF-8" gives 1041; C, POSIX, empty and unknown locales give 1033.
uint16_t LanguageIdOfLocale(const std::string& locale);
uint16_t UserDefaultLanguageId();
