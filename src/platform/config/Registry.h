#pragma once
// A small registry with the Win32 call shapes the windows use: keys under two
// roots, text and DWORD values. It lives in one readable file,
// UserConfigFolder()/registry.reg, read and written on each change.

#include <cstdint>
#include <filesystem>

namespace platform {

struct RegistryKey;
using HKEY = RegistryKey*;

extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

// Result codes (Win32 values).
constexpr long kRegSuccess = 0;
constexpr long kRegNotFound = 2;       // ERROR_FILE_NOT_FOUND
constexpr long kRegInvalidHandle = 6;  // ERROR_INVALID_HANDLE
constexpr long kRegWriteFault = 29;    // ERROR_WRITE_FAULT
constexpr long kRegBadParameter = 87;  // ERROR_INVALID_PARAMETER
constexpr long kRegMoreData = 234;     // ERROR_MORE_DATA

// Value types (Win32 values).
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// Sub-key paths use backslashes and compare without case. Handles from
// create/open must be closed; the two roots need not be.
long RegCreateKeyEx(HKEY root, const char* subKey, HKEY* result);
long RegOpenKeyEx(HKEY root, const char* subKey, HKEY* result);
long RegCloseKey(HKEY key);
// data may be null to ask for the size; a too small buffer gives
// kRegMoreData with the needed size. Text values come with their final 0.
long RegQueryValueEx(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* size);
long RegSetValueEx(HKEY key, const char* name, uint32_t type, const void* data, uint32_t size);
long RegDeleteValue(HKEY key, const char* name);
// Every change is already on disk; kept for callers that flush.
long RegFlushKey(HKEY key);

// The file in use; tests point it elsewhere (empty path: the default again).
std::filesystem::path RegistryFile();
void SetRegistryFile(const std::filesystem::path& path);

}  // namespace platform
