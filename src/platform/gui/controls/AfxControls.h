/*
 * Turns typed member calls into window messages: a typical method packs its arguments into WPARAM
 * and LPARAM, sends one message and casts the reply. Apart from a list's view of its header, the
 * control classes add no fields, so what the getters return comes from the control itself.
 * Owner-drawn classes share a base that turns a reflected WM_DRAWITEM into a DrawItem call. CMenu
 * stands apart: it forwards to the platform's menu functions and owns its handle until Detach.
 */
#pragma once
// The framework's control classes: thin CWnd objects over the standard
// controls (Controls.h), with the member functions the windows call. Each
// Create makes the control as a child; SubclassDlgItem attaches one made by
// a dialog template.

#include <memory>
#include <string>

#include "platform/gui/core/AfxGdi.h"
#include "platform/gui/controls/Controls.h"
#include "platform/gui/controls/Menu.h"
#include "platform/gui/core/Wnd.h"

namespace platform {

// Owner-drawn controls get WM_DRAWITEM back from their parent here.
class CControlWithDrawItem : public CWnd {
public:
    // Draws nothing by default, yet OnChildNotify still reports the message as handled, so an
    // owner-drawn control without an override stays blank.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // Gives the derived classes one way to create their window, each with its own window class
    // name.
    BOOL CreateControl(const char* cls, const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
        return CWnd::Create(cls, text, style, r, parent, id);
    }
};

class CButton : public CControlWithDrawItem {
public:
    BOOL Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
        return CreateControl(WC_BUTTON, text, style, r, parent, id);
    }
    // Returns 0 for unchecked, 1 for checked and 2 for the undetermined state of a three-state
    // button, so compare with a value instead of testing for non-zero.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // A set of bits: the check state together with highlight and focus, so mask it before
    // comparing.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The low 16 bits hold the button's own style, the high ones the general window styles.
    // WS_CHILD, WS_VISIBLE and BS_OWNERDRAW together are 0x5000000B, which gives 0x000B.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // The 0 in wParam says that the handle is a bitmap, not an icon. The reply is the bitmap shown
    // before, which the caller needs if it has to delete it.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, 0, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE)); }
};

class CStatic : public CControlWithDrawItem {
public:
    // The default id is the usual one for labels that are never looked up; pass a real id if the
    // control must be found later.
    BOOL Create(const char* text, DWORD style, const RECT& r, CWnd* parent, UINT id = 0xFFFF) {
        return CreateControl(WC_STATIC, text, style, r, parent, id);
    }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, 0)); }
    // The icon travels in wParam here, whereas STM_SETIMAGE takes the image type there and the
    // handle in lParam.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(WC_EDIT, "", style, r, parent, id); }
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    // A start of 0 with an end of -1 selects the whole text. The third argument is ignored.
    void SetSel(int start, int end, BOOL = FALSE) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    // The positions are fetched through pointers because the message's return value packs both
    // into 16 bits each, too few for a text beyond 65535 characters.
    void GetSel(int& start, int& end) const {
        DWORD a = 0, b = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        start = static_cast<int>(a);
        end = static_cast<int>(b);
    }
    // Replaces the selection, or inserts at the caret when nothing is selected. By default the
    // change cannot be undone.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    // A character of 0 ends the masking and shows the text as typed.
    void SetPasswordChar(char32_t ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    // The flag is set when the user edits the text; clear it with SetModify(FALSE) after loading
    // or saving, or later checks still report a change.
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(WC_COMBOBOX, "", style, r, parent, id); }
    // In a sorted box the new entry goes to its sorted place, so use the returned index for
    // SetItemData rather than assuming the end.
    int AddString(const char* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // Puts the entry at exactly this index, even in a sorted box; -1 appends it.
    int InsertString(int index, const char* text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // Returns -1 when nothing is selected, which must be checked before the index is used for text
    // or data.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Passing -1 clears the selection.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
    void GetLBText(int index, std::string& out) const {
        const int n = GetLBTextLen(index);
        // The length is negative for an index that does not exist, and the caller then gets an
        // empty string.
        if (n < 0) {
            out.clear();
            return;
        }
        // The control writes a terminating zero after the text, so the buffer needs one extra
        // place. For "abc" n is 3, the buffer is 4 long, and the resize below removes the zero.
        out.assign(static_cast<size_t>(n) + 1, '\0');
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(out.data()));
        out.resize(static_cast<size_t>(n));
    }
    // A bad index gives CB_ERR, which as an unsigned value has all its bits set; 0 is an ordinary
    // stored value.
    UINT_PTR GetItemData(int index) const { return static_cast<UINT_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, UINT_PTR data) {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The search begins after the given index and wraps around, so -1 starts at the first entry.
    // The whole string must match, without regard to case.
    int FindStringExact(int after, const char* text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
    }
    // Unlike FindStringExact this accepts an entry that merely begins with the text, and selects
    // it; the reply is -1 if none does.
    int SelectString(int after, const char* text) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
};

class CHeaderCtrl : public CControlWithDrawItem {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The caller sets the item's mask to choose the fields wanted, and supplies the buffer if text
    // is among them.
    BOOL GetItem(int index, HDITEM* item) const {
        return static_cast<BOOL>(SendMessage(HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, HDITEM* item) {
        return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItemRect(int index, RECT* r) const {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(r)));
    }
    // The structure carries pointers to a rectangle and a window position: the header reads the
    // space available from the first and writes its own place into the second.
    BOOL Layout(HDLAYOUT* layout) { return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout))); }
};

// Rows and columns count from 0, with column 0 being the item's own text. Row numbers shift as
// items come and go, so link rows to data through SetItemData, not by index.
class CListCtrl : public CWnd {
public:
    ~CListCtrl() override;
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(WC_LISTVIEW, "", style, r, parent, id); }
    int InsertColumn(int index, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index))); }
    int GetColumnWidth(int index) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))); }
    // The width travels in the low 16 bits of lParam, so the automatic width -1 arrives there as
    // 0xFFFF.
    BOOL SetColumnWidth(int index, int width) {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)));
    }
    int InsertItem(int index, const char* text, int image = -1);
    // Returns the place the item really took, which in a sorted list can differ from the one asked
    // for, or -1 on failure.
    int InsertItem(const LVITEM* item) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemText(int item, int subItem, const char* text);
    std::string GetItemText(int item, int subItem) const;
    BOOL SetItem(const LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL GetItem(LVITEM* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemData(int item, UINT_PTR data);
    UINT_PTR GetItemData(int item) const;
    BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL SetItemState(int item, UINT state, UINT mask);
    // The mask limits which state bits come back, so a single flag can be tested without clearing
    // the others.
    UINT GetItemState(int item, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
    }
    // The search begins after start, so -1 includes the first row. To walk the selection, feed
    // each result back in until -1 comes back.
    int GetNextItem(int start, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // The check box is a state image whose number sits in bits 12 to 15: 1 is unchecked and 2 is
    // checked. A state of 0x2000 shifted by 12 gives 2; a row without a box gives 0 and counts as
    // unchecked.
    BOOL GetCheck(int item) const { return (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) == 2; }
    BOOL SetCheck(int item, BOOL check = TRUE) {
        // The mask confines the change to the state image, so selection and focus stay as they
        // are.
        return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    // The 0 in wParam replaces the whole set of extended styles. To add one, combine it with
    // GetExtendedStyle first, or the others are lost.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // The control receives the bare handle, and a null list takes the images away. The reply is
    // the list set before.
    HIMAGELIST SetImageList(CImageList* list, int which) {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr)));
    }
    // The header's own object when one subclassed it, else a view of it kept by the list.
    CHeaderCtrl* GetHeaderCtrl() const;
    BOOL SetTextColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c))); }
    BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
    BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c))); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    // Scrolls the row into view if needed; the second argument is not passed on.
    BOOL EnsureVisible(int item, BOOL) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item))); }
    // The caller fills in the point in client coordinates; the control adds what lies there and
    // returns the row, or -1 if there is none.
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    BOOL GetItemRect(int item, RECT* r, UINT code) const {
        // The rectangle carries the request as well as the answer: its left field tells the
        // control which part of the row to measure and is then overwritten. It therefore must not
        // be null.
        r->left = static_cast<LONG>(code);
        return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(r)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    // Counts the rows that fit completely, so a partly visible last row is not included.
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

private:
    // Made on the first GetHeaderCtrl call, which is const, hence mutable. It borrows the header's
    // window, so its handle is cleared before it is destroyed.
    mutable std::unique_ptr<CHeaderCtrl> m_headerView;
};

class CSliderCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(TRACKBAR_CLASS, "", style, r, parent, id); }
    // Both ends share one lParam with 16 bits each: a maximum of 100000 would arrive as 34464.
    // Larger ranges need SetRangeMin and SetRangeMax.
    void SetRange(int min, int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(min, max)); }
    void SetRangeMin(int min, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, min); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, max); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    // TRUE makes the thumb move on screen at once.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    // The page size is the step for a click beside the thumb, the line size that for an arrow key;
    // both setters return the former value.
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(PROGRESS_CLASS, "", style, r, parent, id); }
    // Limited to 16-bit ends by its packed lParam; use SetRange32 for larger counts such as bytes.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    // Returns the position before the change, as OffsetPos and StepIt do, so call GetPos for the
    // new one.
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    // Sets the amount by which each later StepIt advances the bar.
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    COLORREF SetBarColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(c))); }
    COLORREF SetBkColor(COLORREF c) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
};

class CDateTimeCtrl : public CWnd {
public:
    // The reply is a status, not a truth value: GDT_VALID is 0, so success tests as false. With
    // GDT_NONE the control's date is switched off.
    DWORD GetTime(SYSTEMTIME* t) const { return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(t))); }
    BOOL SetTime(const SYSTEMTIME* t) {
        // GDT_VALID is fixed here, so this method sets a date but cannot switch the control to
        // having none.
        return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(t)));
    }
};

// The tip window is created first, tools are added to it next, and mouse messages are then relayed
// for them. A tool is recognised by its window handle, so remove it before that window is
// destroyed.
class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* tool, const char* text);
    void UpdateTipText(const char* text, CWnd* tool);
    void DelTool(CWnd* tool);
    // The tools are added without TTF_SUBCLASS, so the tip learns of the mouse through messages
    // passed on here, normally from the message loop before they are dispatched.
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
    // TTDT_AUTOMATIC derives the other delays from this one value; the overload below sets a
    // single delay.
    void SetDelayTime(UINT ms) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(ms)); }
    void SetDelayTime(DWORD which, int ms) { SendMessage(TTM_SETDELAYTIME, which, ms); }
    // Setting a width also allows a tip to break into several lines; -1 returns to one line.
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    void SetTipBkColor(COLORREF c) { SendMessage(TTM_SETTIPBKCOLOR, c); }
    void SetTipTextColor(COLORREF c) { SendMessage(TTM_SETTIPTEXTCOLOR, c); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

private:
    // Borrows the text pointer, so the structure must not be used after that text has gone.
    TOOLINFO Info(CWnd* tool, const char* text) const;
};

// A menu handle with the framework's member functions. The object destroys
// the menu it holds unless it was detached.
class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    // A copy would hold the same handle and destroy the menu twice.
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Assigning this directly neither destroys the menu held before nor checks the new handle;
    // Attach does both.
    HMENU m_hMenu = nullptr;
    // Lends the handle to the platform's functions; the object still owns it.
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // Takes ownership and destroys the menu held before; returns false for null and changes
    // nothing.
    BOOL Attach(HMENU menu);
    // Gives ownership to the caller, for instance when the menu becomes part of another one or of
    // a window that will destroy it.
    HMENU Detach();
    // The new menu is loaded before Attach releases the old one, so a failed load leaves the
    // object as it was.
    BOOL LoadMenu(UINT id) { return Attach(::platform::LoadMenu(nullptr, MAKEINTRESOURCE(id))); }
    BOOL CreatePopupMenu() { return Attach(::platform::CreatePopupMenu()); }
    BOOL CreateMenu() { return Attach(::platform::CreateMenu()); }
    BOOL DestroyMenu();
    // A sub-menu object that lives as long as its menu (temporary objects, as the framework keeps them).
    CMenu* GetSubMenu(int position) const;
    // The object belongs to an internal table: callers must not delete it, nor keep it beyond the
    // life of the menu.
    static CMenu* FromHandle(HMENU menu);
    // The defaults suit a separator, which needs flags alone. With MF_POPUP the id is the
    // sub-menu's handle, which then belongs to this menu.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) {
        return ::platform::AppendMenu(m_hMenu, flags, id, text);
    }
    // The flags decide how position is read: as a command id by default, as a place counted from 0
    // with MF_BYPOSITION.
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr) {
        return ::platform::InsertMenu(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, const char* text = nullptr) {
        return ::platform::ModifyMenu(m_hMenu, position, flags, id, text);
    }
    // Destroys the sub-menu of a popup item too, whereas RemoveMenu takes the item out and leaves
    // the sub-menu alive for reuse.
    BOOL DeleteMenu(UINT position, UINT flags) { return ::platform::DeleteMenu(m_hMenu, position, flags); }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::platform::RemoveMenu(m_hMenu, position, flags); }
    // Returns the item's former state, or -1 as an unsigned value if there is no such item.
    UINT EnableMenuItem(UINT item, UINT flags) { return ::platform::EnableMenuItem(m_hMenu, item, flags); }
    UINT CheckMenuItem(UINT item, UINT flags) { return ::platform::CheckMenuItem(m_hMenu, item, flags); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::platform::GetMenuState(m_hMenu, item, flags); }
    int GetMenuItemCount() const { return ::platform::GetMenuItemCount(m_hMenu); }
    // An item that opens a sub-menu has no command id and gives 0xFFFFFFFF.
    UINT GetMenuItemID(int position) const { return ::platform::GetMenuItemID(m_hMenu, position); }
    // Returns the length in bytes; 0 can also mean a separator or an item without text.
    int GetMenuString(UINT item, std::string& out, UINT flags) const {
        out = GetMenuText(m_hMenu, item, flags);
        return static_cast<int>(out.size());
    }
    // With TPM_RETURNCMD the result is the chosen command id, or 0 if the menu was dismissed, so
    // keep the number instead of reducing it to true or false.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* r = nullptr) {
        return ::platform::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, r);
    }
};

}  // namespace platform
