#pragma once
// What the source selection dialog hands to the main window: the drive
// records, the last chosen sources and the members of the main window that
// the dialog reads and writes. Texts are UTF-8 like everywhere else here.

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// One listed drive; flag 1 = a usable drive.
struct driver {
    int32_t flag = 0;
    char path[260] = {};   // drive root as listed ("E:\"), NUL-terminated
};

// One chosen source: a drive root.
struct STRUCT_SOURCE {
    char name[256] = {};   // NUL-terminated
};
#pragma pack(pop)

// Copies text into a fixed field, cut so that the final NUL always fits.
template <size_t N>
void SetFixedText(char (&field)[N], const std::string& text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = '\0';
}

// The text of a fixed field, also when it lacks its final NUL.
template <size_t N>
std::string FixedText(const char (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string(field, n);
}

// The last chosen sources and the card password of this run. The password
// is kept in memory only: never traced, logged or shown.
struct SourceSelection {
    std::vector<STRUCT_SOURCE> sources;   // element 0: the last chosen drive
    std::string status;                   // "" or "Working"
    std::string password;
};

// The main window's members that the source dialog uses.
struct SourceTarget {
    bool askPassword = false;             // the dialog lets the user enter a password
    SourceSelection selection;
    char sourceKind = 0;                  // 'C' card, 'L' file or folder
    std::string volumePath;               // "\\.\E:" of the chosen card drive
    std::string sourcePath;               // the chosen file
    std::string folderPath;               // the chosen folder
    std::vector<std::string> sourcePaths; // the file or the folder, as a list of one
    bool folderChosen = false;            // the folder browser gave a folder
    int controllerCount = 0;
};
