/*
 * Turns typed calls into window messages and casts the replies back. The classes keep no data of
 * their own, so the control's window holds the state and has to exist before a message can have
 * any effect. Structures and strings are passed by address, which works because SendMessage
 * returns only after the control has handled the message.
 */
#pragma once
// Thin framework wrappers over the layer's standard control classes, for
// the controls of this folder that derive from a static, a header or a
// report list. Kept in their own namespace so they never collide with
// wrappers the windowing layer may add under the same names.

#include <string>

#include "platform/gui/Afx.h"
#include "platform/gui/Controls.h"

namespace ctlbase {

class CStatic : public platform::CWnd {
public:
    // The default ID is the one commonly given to statics that need no ID of their own.
    BOOL Create(const char* text, DWORD style, const RECT& r, platform::CWnd* parent, UINT id = 0xFFFF) {
        return platform::CWnd::Create(platform::WC_STATIC, text, style, r, parent, id);
    }
    // Returns the bitmap shown before, so the caller can release it.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(platform::STM_SETIMAGE, platform::IMAGE_BITMAP,
                                                     reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const {
        return reinterpret_cast<HBITMAP>(SendMessage(platform::STM_GETIMAGE, platform::IMAGE_BITMAP, 0));
    }
};

class CHeaderCtrl : public platform::CWnd {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(platform::HDM_GETITEMCOUNT)); }
    // The caller sets the mask first, as it selects the fields to read; for text it also supplies
    // the buffer and its size.
    BOOL GetItem(int index, platform::HDITEM* item) const {
        return static_cast<BOOL>(SendMessage(platform::HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, platform::HDITEM* item) {
        return static_cast<BOOL>(SendMessage(platform::HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
};

class CListCtrl : public platform::CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, platform::CWnd* parent, UINT id) {
        return platform::CWnd::Create(platform::WC_LISTVIEW, "", style, r, parent, id);
    }
    HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(platform::LVM_GETHEADER)); }
    int InsertColumn(int index, const char* heading, int format = platform::LVCFMT_LEFT, int width = -1) {
        platform::LVCOLUMN c;
        // A negative width leaves the width flag out, so the control ignores cx; a width of 0 is
        // still passed on.
        c.mask = platform::LVCF_TEXT | platform::LVCF_FMT | (width >= 0 ? platform::LVCF_WIDTH : 0u);
        // The structure wants a writable pointer, hence the local copy, which also turns a null
        // heading into an empty one.
        std::string text = heading ? heading : "";
        c.pszText = text.data();
        c.fmt = format;
        c.cx = width;
        return static_cast<int>(SendMessage(platform::LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&c)));
    }
    int InsertItem(int index, const char* text) {
        platform::LVITEM item;
        item.mask = platform::LVIF_TEXT;
        item.iItem = index;
        std::string copy = text ? text : "";
        item.pszText = copy.data();
        // Returns the row's real index, which in a sorted list can differ from the one asked for,
        // or -1 on failure.
        return static_cast<int>(SendMessage(platform::LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    }
};

}  // namespace ctlbase
