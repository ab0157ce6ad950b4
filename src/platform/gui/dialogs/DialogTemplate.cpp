/*
 * Turns the bytes of a binary dialog template into a DialogTemplateInfo. ParseDialogTemplate picks
 * the standard or the extended layout from the first four bytes, then pulls the fields through one
 * Reader in the order they are stored, header first and items after. The Reader keeps a position
 * and an error flag that stays set once a read would pass the end, so the parser reads on without
 * testing each field and looks at the flag last.
 */
#include "platform/gui/dialogs/DialogTemplate.h"

#include <cstring>

#include "platform/base/TextConversion.h"
#include "platform/gui/controls/ControlStyles.h"

namespace platform {

namespace {

class Reader {
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }

    template <typename T>
    T Get() {
        T v{};
        if (m_at + sizeof(T) > m_size) {
            m_ok = false;
            return v;
        }
        std::memcpy(&v, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return v;
    }

    // Moves to the next multiple of 4 counted from the template's start, not from its memory
    // address: position 30 becomes 32, and 32 stays.
    void Align4() {
        const size_t next = (m_at + 3) & ~size_t(3);
        if (next > m_size) m_ok = false;
        else m_at = next;
    }

    // Reads UTF-16 units up to a zero word. Running off the end stops the loop through the error
    // flag.
    std::string String() {
        std::u16string units;
        for (;;) {
            const WORD c = Get<WORD>();
            if (!m_ok || c == 0) break;
            units.push_back(char16_t(c));
        }
        return Utf16ToUtf8(units);
    }

    NameOrOrdinal NameOrOrd() {
        NameOrOrdinal v;
        if (m_at + 2 > m_size) {
            m_ok = false;
            return v;
        }
        // The first word is peeked at without moving on: 0xFFFF announces an ordinal in the next
        // word, while another value is already the first character of a name and is left for
        // String. FF FF 80 00 gives ordinal 0x80; a zero word gives an empty name.
        WORD first;
        std::memcpy(&first, m_data + m_at, 2);
        if (first == 0xFFFF) {
            m_at += 2;
            v.ordinal = Get<WORD>();
        } else {
            v.name = String();
        }
        return v;
    }

    std::vector<BYTE> Bytes(size_t n) {
        if (m_at + n > m_size) {
            m_ok = false;
            return {};
        }
        std::vector<BYTE> out(m_data + m_at, m_data + m_at + n);
        m_at += n;
        return out;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace

const char* PredefinedClassName(WORD ordinal) {
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "";
    }
}

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplateInfo* out) {
    if (!data || !out) return false;
    Reader r(static_cast<const BYTE*>(data), size);
    DialogTemplateInfo t;
    WORD count = 0;
    // The extended form stores the help id and extended style before the style; the standard form
    // starts with the style.
    if (size >= 4 && static_cast<const BYTE*>(data)[0] == 1 && static_cast<const BYTE*>(data)[1] == 0 &&
        static_cast<const BYTE*>(data)[2] == 0xFF && static_cast<const BYTE*>(data)[3] == 0xFF) {
        t.extended = true;
        r.Get<DWORD>();   // version and signature
        t.helpId = r.Get<DWORD>();
        t.exStyle = r.Get<DWORD>();
        t.style = r.Get<DWORD>();
    } else {
        t.style = r.Get<DWORD>();
        t.exStyle = r.Get<DWORD>();
    }
    count = r.Get<WORD>();
    t.x = r.Get<short>();
    t.y = r.Get<short>();
    t.cx = r.Get<short>();
    t.cy = r.Get<short>();
    t.menu = r.NameOrOrd();
    t.windowClass = r.NameOrOrd();
    t.title = r.String();
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        t.pointSize = r.Get<WORD>();
        if (t.extended) {
            t.weight = r.Get<WORD>();
            t.italic = r.Get<BYTE>() != 0;
            t.charset = r.Get<BYTE>();
        }
        t.faceName = r.String();
    }
    // Testing ok here ends a damaged template early instead of adding up to 65535 empty items.
    for (WORD i = 0; i < count && r.ok(); ++i) {
        r.Align4();
        DialogItemTemplate item;
        if (t.extended) {
            item.helpId = r.Get<DWORD>();
            item.exStyle = r.Get<DWORD>();
            item.style = r.Get<DWORD>();
        } else {
            item.style = r.Get<DWORD>();
            item.exStyle = r.Get<DWORD>();
        }
        item.x = r.Get<short>();
        item.y = r.Get<short>();
        item.cx = r.Get<short>();
        item.cy = r.Get<short>();
        item.id = t.extended ? r.Get<DWORD>() : r.Get<WORD>();
        item.windowClass = r.NameOrOrd();
        item.title = r.NameOrOrd();
        const WORD extra = r.Get<WORD>();
        item.creationData = r.Bytes(extra);
        t.items.push_back(std::move(item));
    }
    // The caller's structure is written on success alone.
    if (!r.ok()) return false;
    *out = std::move(t);
    return true;
}

}  // namespace platform
