/*
 * Holds the control and menu methods that need more than one plain message. The list and tooltip
 * methods fill a structure on the stack and send its address, which works because SendMessage
 * returns after the control has handled it. The menu methods keep one rule: a CMenu destroys the
 * handle it holds, so handles it merely borrows must be detached before the object goes.
 */
#include "platform/gui/controls/AfxControls.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

BOOL CControlWithDrawItem::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Reflection comes first, so a handler that takes WM_DRAWITEM there keeps DrawItem from being
    // called.
    if (ReflectChildNotify(message, wParam, lParam, result)) return TRUE;
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}

CListCtrl::~CListCtrl() {
    // The view never owned the header window.
    if (m_headerView) m_headerView->m_hWnd = nullptr;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header) return nullptr;
    // An object already bound to the header is preferred, as its overrides and state belong to
    // that window. The cast fails if the bound object is of another class, and the view is used
    // then.
    if (auto* own = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return own;
    if (!m_headerView) m_headerView = std::make_unique<CHeaderCtrl>();
    // The handle is set on each call, so the same view follows the header window if that changes.
    m_headerView->m_hWnd = header;
    return m_headerView.get();
}

int CListCtrl::InsertColumn(int index, const char* heading, int format, int width, int subItem) {
    LVCOLUMN col;
    // Width and sub-item count as given from 0 upwards; at the default -1 their mask bits stay
    // clear and the control disregards those fields.
    col.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    col.pszText = const_cast<char*>(heading);
    col.fmt = format;
    col.cx = width;
    col.iSubItem = subItem;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&col)));
}

int CListCtrl::InsertItem(int index, const char* text, int image) {
    LVITEM item;
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = const_cast<char*>(text);
    // The row travels in wParam, not in the structure; the structure supplies the column and the
    // text.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
    // The buffer limits the result to 1023 characters and the terminating zero, and starts zeroed,
    // so a call that writes nothing gives an empty string.
    std::vector<char> buf(1024);
    LVITEM it;
    it.iSubItem = subItem;
    it.pszText = buf.data();
    it.cchTextMax = static_cast<int>(buf.size());
    SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return buf.data();
}

BOOL CListCtrl::SetItemData(int item, UINT_PTR data) {
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = item;
    it.lParam = static_cast<LPARAM>(data);
    return SetItem(&it);
}

UINT_PTR CListCtrl::GetItemData(int item) const {
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = item;
    // A failed read and a stored value of 0 look the same to the caller.
    return GetItem(&it) ? static_cast<UINT_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    LVITEM it;
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    InitCommonControls();
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | style, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                    nullptr);
}

// The tool's window handle serves as its identifier, with its parent as owner. Adding, updating
// and deleting all build the pair here, so they name the same tool.
TOOLINFO CToolTipCtrl::Info(CWnd* tool, const char* text) const {
    TOOLINFO ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = tool ? ::platform::GetAncestorParent(tool->m_hWnd) : nullptr;
    ti.uId = reinterpret_cast<UINT_PTR>(tool ? tool->m_hWnd : nullptr);
    ti.lpszText = const_cast<char*>(text);
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text) {
    TOOLINFO ti = Info(tool, text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* tool) {
    TOOLINFO ti = Info(tool, text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::DelTool(CWnd* tool) {
    TOOLINFO ti = Info(tool, nullptr);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

namespace {

// Temporary menu objects of FromHandle, dropped once their menu is gone.
// Never destroyed: at exit the menus they name may be gone already.
std::map<HMENU, std::unique_ptr<CMenu>>& Temporaries() {
    static auto* map = new std::map<HMENU, std::unique_ptr<CMenu>>;
    return *map;
}

}  // namespace

BOOL CMenu::Attach(HMENU menu) {
    if (!menu) return FALSE;
    // The menu held so far is destroyed before the new one is taken; a null handle returned
    // earlier and left it in place.
    DestroyMenu();
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    const BOOL ok = ::platform::DestroyMenu(m_hMenu);
    // The handle is forgotten even if the call failed, so the destructor does not try again.
    m_hMenu = nullptr;
    return ok;
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!IsMenu(menu)) return nullptr;
    auto& temps = Temporaries();
    for (auto it = temps.begin(); it != temps.end();) {
        if (!IsMenu(it->first)) {
            // These menus are already gone, and the handle is cleared so that erasing the object
            // does not destroy it a second time.
            it->second->Detach();
            it = temps.erase(it);
        } else {
            ++it;
        }
    }
    // Asking again for a live menu returns the same object. The map holds it by pointer, so adding
    // other menus does not move it.
    std::unique_ptr<CMenu>& slot = temps[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::platform::GetSubMenu(m_hMenu, position)); }

}  // namespace platform
