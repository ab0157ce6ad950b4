/*
 * Keeps menus as lists of items behind opaque handles and carries out the classic menu calls on
 * them. A handle is a number looked up in a locked table, so a stale one yields null rather than a
 * bad pointer. Most edits and queries share one search, by position in one menu or by command id
 * through its sub-menus, and act on the item it finds. A sub-menu belongs to the item that holds
 * it and is destroyed with it, unless the item is merely removed. Menus read from a binary
 * template are built through the same append calls.
 */
#include "platform/gui/controls/Menu.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gui/core/Bitmap.h"
#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/MenuModel.h"
#include "platform/gui/core/Window.h"

namespace platform {

namespace menus {

namespace {

// Guards the table and the counter, not the items: Find hands out a pointer that is used after the
// lock is released and stays valid until Forget drops that menu.
std::mutex g_mutex;
std::map<uintptr_t, std::unique_ptr<MenuData>> g_menus;
uintptr_t g_next = 0x4D00;

}  // namespace

MenuData* Find(HMENU menu) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_menus.find(reinterpret_cast<uintptr_t>(menu));
    return it == g_menus.end() ? nullptr : it->second.get();
}

HMENU Make() {
    std::lock_guard<std::mutex> lock(g_mutex);
    const uintptr_t id = ++g_next;
    g_menus[id] = std::make_unique<MenuData>();
    return reinterpret_cast<HMENU>(id);
}

// Takes the data out under the lock, then walks the sub-menus with the lock released, since
// std::mutex can't be taken again by the recursive call. The entry is gone before the recursion
// starts, so a menu that contains itself ends at the lookup instead of looping.
void Forget(HMENU menu) {
    std::unique_ptr<MenuData> data;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_menus.find(reinterpret_cast<uintptr_t>(menu));
        if (it == g_menus.end()) return;
        data = std::move(it->second);
        g_menus.erase(it);
    }
    for (const MenuItem& item : data->items)
        if (item.popup) Forget(item.popup);
}

}  // namespace menus

namespace {

using menus::MenuData;
using menus::MenuItem;

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

// The item an (item, flags) pair names; by command the sub-menus are searched too.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, MenuData** owner = nullptr, size_t* index = nullptr) {
    MenuData* data = menus::Find(menu);
    if (!data) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= data->items.size()) return nullptr;
        if (owner) *owner = data;
        if (index) *index = item;
        return &data->items[item];
    }
    // Searches depth first in item order, and the first match wins. A sub-menu entry is entered,
    // never matched, so it can be reached by position alone. owner and index are written on a hit
    // and name the menu that really holds the item, which may lie below the one passed in.
    for (size_t i = 0; i < data->items.size(); ++i) {
        MenuItem& it = data->items[i];
        if (it.popup) {
            if (MenuItem* found = Locate(it.popup, item, flags, owner, index)) return found;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner) *owner = data;
            if (index) *index = i;
            return &it;
        }
    }
    return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, const char* text) {
    MenuItem item;
    // Keeps the bits that describe the item and drops those that steer the call, such as
    // MF_BYPOSITION: 0x0408 becomes 0x0008, a checked item.
    item.flags = flags & (kStateBits | MF_POPUP | MF_SEPARATOR);
    if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else item.id = static_cast<UINT>(idOrPopup);
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    return item;
}

}  // namespace

HMENU CreateMenu() { return menus::Make(); }
HMENU CreatePopupMenu() { return menus::Make(); }

BOOL DestroyMenu(HMENU menu) {
    if (!menus::Find(menu)) return FALSE;
    menus::Forget(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return menus::Find(menu) != nullptr; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text) {
    MenuData* data = menus::Find(menu);
    if (!data || ((flags & MF_POPUP) && !menus::Find(reinterpret_cast<HMENU>(idOrPopup)))) return FALSE;
    data->items.push_back(MakeItem(flags, idOrPopup, text));
    return TRUE;
}

// With a command id the new item goes in front of the match, in whichever sub-menu holds it.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
    if ((flags & MF_POPUP) && !menus::Find(reinterpret_cast<HMENU>(idOrPopup))) return FALSE;
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &owner, &index)) {
        // A position past the end appends, as the classic call does.
        if (!(flags & MF_BYPOSITION)) return FALSE;
        return AppendMenu(menu, flags & ~MF_BYPOSITION, idOrPopup, text);
    }
    owner->items.insert(owner->items.begin() + static_cast<long>(index), MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
    MenuItem* item = Locate(menu, position, flags);
    if (!item) return FALSE;
    // The old sub-menu is destroyed because the item owned it; passing the same handle again keeps
    // it.
    if (item->popup && item->popup != reinterpret_cast<HMENU>(idOrPopup)) menus::Forget(item->popup);
    *item = MakeItem(flags, idOrPopup, text);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &owner, &index)) return FALSE;
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuItem* item = Locate(menu, position, flags);
    if (!item) return FALSE;
    // Copied first, because RemoveMenu erases the item and leaves the pointer to it dangling.
    HMENU popup = item->popup;
    RemoveMenu(menu, position, flags);
    if (popup) menus::Forget(popup);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = Locate(menu, item, flags);
    if (!it) return kMenuItemMissing;
    const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // flags carries both the lookup mode and the new state. MF_ENABLED is 0, so clearing the two
    // old bits is what enables an item.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = Locate(menu, item, flags);
    if (!it) return kMenuItemMissing;
    const UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = Locate(menu, item, flags);
    if (!it) return kMenuItemMissing;
    if (it->popup) {
        MenuData* sub = menus::Find(it->popup);
        // The item count sits above the low byte: a sub-menu of three items with no other bits set
        // gives 0x0310.
        return (static_cast<UINT>(sub ? sub->items.size() : 0) << 8) | (it->flags & 0xFF) | MF_POPUP;
    }
    return it->flags;
}

int GetMenuItemCount(HMENU menu) {
    MenuData* data = menus::Find(menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuItem* it = position >= 0 ? Locate(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    if (!it || it->popup) return kMenuItemMissing;
    return (it->flags & MF_SEPARATOR) ? 0 : it->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuItem* it = position >= 0 ? Locate(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    return it ? it->popup : nullptr;
}

std::string GetMenuText(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = Locate(menu, item, flags);
    return it ? it->text : std::string();
}

int GetMenuString(HMENU menu, UINT item, char* buf, int size, UINT flags) {
    MenuItem* it = Locate(menu, item, flags);
    if (!it) return 0;
    if (!buf || size <= 0) return static_cast<int>(it->text.size());
    return static_cast<int>(controls::CopyTextOut(it->text, buf, static_cast<size_t>(size)));
}

namespace {

// The standard menu template: a 4-byte header (version 0, offset), then
// items {WORD flags, [WORD id unless MF_POPUP], UTF-16 text}; MF_END closes a level.
class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Level(HMENU menu, int depth) {
        // Bounds the recursion for deeply nested data; depths 0 to 16 pass, which makes 17 levels.
        if (depth > 16) return false;
        for (;;) {
            WORD flags = 0, id = 0;
            if (!Word(&flags)) return false;
            if (!(flags & MF_POPUP) && !Word(&id)) return false;
            std::u32string text;
            for (WORD c = 0;;) {
                if (!Word(&c)) return false;
                if (!c) break;
                text.push_back(c);
            }
            const std::string utf8 = controls::ToUtf8(text);
            const UINT itemFlags = flags & ~(MF_END | MF_POPUP);
            if (flags & MF_POPUP) {
                HMENU sub = CreatePopupMenu();
                // Attached before it is filled, so that after a failure further down the root
                // still owns it and DestroyMenu in LoadMenuIndirect frees the whole tree.
                AppendMenu(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), utf8.c_str());
                if (!Level(sub, depth + 1)) return false;
            } else if (id == 0 && utf8.empty()) {
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            } else {
                AppendMenu(menu, itemFlags, id, utf8.c_str());
            }
            // Tested after the item is stored, because the flag sits on the last item itself. A
            // level therefore has at least one item.
            if (flags & MF_END) return true;
        }
    }

    bool Header() {
        WORD version = 0, offset = 0;
        // offset counts from the end of the four header bytes: 0 puts the first item at byte 4,
        // and 4 puts it at byte 8.
        if (!Word(&version) || !Word(&offset) || version != 0 || m_at + offset > m_size) return false;
        m_at += offset;
        return true;
    }

private:
    bool Word(WORD* out) {
        if (m_at + 2 > m_size) return false;
        std::memcpy(out, m_data + m_at, 2);
        m_at += 2;
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace

HMENU LoadMenuIndirect(const void* data, size_t size) {
    if (!data) return nullptr;
    TemplateReader reader(static_cast<const uint8_t*>(data), size);
    HMENU menu = CreateMenu();
    if (!reader.Header() || !reader.Level(menu, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenu(HINSTANCE, const char* name) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Resources are looked up by number here, so a string name answers null.
    if (!IS_INTRESOURCE(name) || !FindResourceBytes(RT_MENU, reinterpret_cast<uintptr_t>(name), &data, &size)) return nullptr;
    return LoadMenuIndirect(data, size);
}

}  // namespace platform
