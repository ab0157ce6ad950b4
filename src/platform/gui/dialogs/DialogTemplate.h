#pragma once
// Reading the binary dialog templates, standard (DLGTEMPLATE) and extended
// (DLGTEMPLATEEX, version 1, signature 0xFFFF). Every read is bounds-checked:
// a damaged template gives false, never a read past its end.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace platform {

// A name or an ordinal (sz_Or_Ord); ordinal 0 and an empty name mean none.
struct NameOrOrdinal {
    std::string name;   // UTF-8
    WORD ordinal = 0;
    bool IsOrdinal() const { return ordinal != 0; }
    bool IsEmpty() const { return ordinal == 0 && name.empty(); }
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    DWORD id = 0;                         // a standard template's 0xFFFF stays 0xFFFF
    NameOrOrdinal windowClass;            // ordinal 0x80 button ... 0x85 combo box
    NameOrOrdinal title;
    std::vector<BYTE> creationData;
};

struct DialogTemplateInfo {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::string title;
    bool hasFont = false;                 // DS_SETFONT
    WORD pointSize = 0;
    WORD weight = 0;                      // 0 in the standard form
    bool italic = false;
    BYTE charset = 0;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplateInfo* out);

// The predefined class name of an ordinal ("Button", "Edit"...), or "".
const char* PredefinedClassName(WORD ordinal);

}  // namespace platform
