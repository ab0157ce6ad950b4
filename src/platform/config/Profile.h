#pragma once
// Private profile (INI file) functions with the Win32 behaviour the windows
// rely on: sections and keys compare without case, missing keys give the
// default, writes create the file and section as needed and edit in place,
// keeping every other line. Text is UTF-8. Paths are full paths.

#include <cstdint>
#include <string>

namespace platform {

// Copies the value (or, with a null key, every key name of the section, or,
// with a null section, every section name, each ending with a 0 and the list
// with one more 0) into buf. A missing key gives the default without its
// trailing blanks (null means ""). Returns the number of characters copied
// without the final 0: size - 1 when a value was cut, size - 2 for a cut list.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                                 char* buf, uint32_t size, const char* file);

// The value read as a decimal integer (leading blanks and sign allowed,
// reading stops at the first other character); the default when the key is
// missing or empty; 0 when the value does not start with a number.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);

// Sets key=value in the section. A null value deletes the key, a null key
// deletes the whole section. False when the file cannot be read or written
// (the folder is missing, the file is read-only...), when the section is
// null, when a section or key name would not read back as given (line break,
// ']' or '=' in it, blanks around it) or when the value holds a line break.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

// The same reads on std::string, for code that needs no Win32-shaped buffer.
std::string GetProfileText(const std::string& section, const std::string& key,
                           const std::string& defaultText, const std::string& file);

}  // namespace platform
