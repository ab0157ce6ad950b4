/*
 * Runs a report-style list window whose rows live in a ListState and whose columns live in a child
 * header window. ListMessage receives the messages and hands them to helpers for layout, hit
 * testing, painting, input and row or column edits. Row geometry starts from the cached header
 * height and the first row shown, so LayoutHeader and UpdateScrollBar must run after changes to
 * size, font or row count. Later state changes go through ChangeState, which asks the parent
 * first. Notifications are sent synchronously, so a parent may alter the rows while a helper is
 * still working.
 */
#include "platform/gui/controls/ListView.h"

#include <algorithm>
#include <vector>

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/Header.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/SystemInfo.h"

namespace platform {

namespace {

using namespace controls;

constexpr int kCheckSize = 13;

// A row's index in the list is its item number, so inserting or erasing a row renumbers the rows
// after it.
struct Row {
    // This may be shorter than the number of columns; readers treat a missing entry as empty text.
    std::vector<std::string> texts;   // one per column (sub-item)
    // Holds the selected and focused bits together with the state image index, which doubles as
    // the check mark: 1 is unchecked, 2 is checked.
    UINT state = 0;
    // A negative index draws no icon and leaves no gap for one.
    int image = -1;
    // The caller's own value, handed back in notifications about this row.
    LPARAM data = 0;
};

struct ListState {
    std::vector<Row> rows;
    // Justification bits by column, kept in step with the header by ColumnMessage so that painting
    // need not query the header for them.
    std::vector<int> columnFormats;
    HWND header = nullptr;
    HFONT font = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST normal = nullptr;
    HIMAGELIST stateImages = nullptr;
    DWORD exStyle = 0;
    // While these three stay CLR_DEFAULT, painting and the colour queries go through ColorOrSystem
    // with a system colour as the fallback.
    COLORREF bk = CLR_DEFAULT;
    COLORREF text = CLR_DEFAULT;
    COLORREF textBk = CLR_DEFAULT;
    COLORREF outline = 0;
    int top = 0;             // first row shown
    // Set by LayoutHeader and 0 while the header is hidden; rows start this far below the top of
    // the client area.
    int headerHeight = 0;
    // Button-up tests it against -2 alone, so a press on empty space (-1) still leads to a click
    // notification.
    int pressedItem = -2;    // row under the last button press (-1: none, -2: no press)
};

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
int Count(const ListState* s) { return static_cast<int>(s->rows.size()); }
// The header window is the authority on the columns, so this needs s->header to have been created.
int Columns(const ListState* s) { return static_cast<int>(SendMessage(s->header, HDM_GETITEMCOUNT, 0, 0)); }

// Measured afresh on each call, so a new font, image list or check box style counts at once. The
// tallest need wins: a text height of 13 gives 16, a small icon 16 high raises that to 17, and
// check boxes need at least 15.
int RowHeight(const ListState* s) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, ControlFont(s->font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The old font goes back before the release because the screen DC is shared and must not keep
    // this one selected.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    int h = tm.tmHeight + 3;
    int cx = 0, cy = 0;
    if (s->small && ImageList_GetIconSize(s->small, &cx, &cy)) h = std::max(h, cy + 1);
    if (s->exStyle & LVS_EX_CHECKBOXES) h = std::max(h, kCheckSize + 2);
    return h;
}

RECT ListArea(HWND hwnd, const ListState* s) {
    RECT c;
    GetClientRect(hwnd, &c);
    c.top += s->headerHeight;
    return c;
}

// Counts whole rows only: an area 100 high with rows of 17 gives 5. The minimum of 1 keeps paging
// and EnsureVisible working when the window is lower than one row.
int PerPage(HWND hwnd, const ListState* s) {
    const RECT area = ListArea(hwnd, s);
    return std::max(1, static_cast<int>(area.bottom - area.top) / RowHeight(s));
}

// Takes the right edge of the column before, so column 0 starts at 0. Passing the column count
// gives the right edge of the last column, which TotalWidth relies on.
int ColumnLeft(const ListState* s, int column) {
    int x = 0;
    for (int i = 0; i < column; ++i) {
        RECT r;
        if (SendMessage(s->header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) x = r.right;
    }
    return x;
}

int ColumnWidth(const ListState* s, int column) {
    HDITEM hdi;
    hdi.mask = HDI_WIDTH;
    return SendMessage(s->header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hdi)) ? hdi.cxy : 0;
}

int TotalWidth(const ListState* s) { return ColumnLeft(s, Columns(s)); }

// Works for rows out of view too: with top 10, row 8 lies two row heights above the list area. The
// width is that of all columns together, not of the window.
RECT RowRect(HWND hwnd, const ListState* s, int item) {
    const RECT area = ListArea(hwnd, s);
    const int h = RowHeight(s);
    const int y = area.top + (item - s->top) * h;
    return RECT{0, y, std::max<LONG>(TotalWidth(s), 0), y + h};
}

// Centres the box in the row's height: in a row 20 high it starts (20 - 13) / 2 = 3 below the top.
// PaintRow and HitTest both use it, so the box drawn is the box that reacts to clicks.
RECT CheckRect(const RECT& row) {
    const int y = row.top + (row.bottom - row.top - kCheckSize) / 2;
    return RECT{row.left + 2, y, row.left + 2 + kCheckSize, y + kCheckSize};
}

// Also the place where the first shown row is brought back into range, even for a list without a
// scroll bar. Call it after anything that changes the row count, the row height or the room for
// rows.
void UpdateScrollBar(HWND hwnd, ListState* s) {
    // With 20 rows and 5 to a page the last allowed top is 15, which shows rows 15 to 19. If all
    // rows fit, it is 0.
    const int maxTop = std::max(0, Count(s) - PerPage(hwnd, s));
    s->top = std::clamp(s->top, 0, maxTop);
    if (!(Style(hwnd) & WS_VSCROLL)) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is the last row index, not maxTop, because Windows takes the page size off itself:
    // 19 - 5 + 1 = 15, the same limit as above.
    si.nMax = std::max(0, Count(s) - 1);
    si.nPage = static_cast<UINT>(PerPage(hwnd, s));
    si.nPos = s->top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Asks the header where it wants to sit in the client area, moves it there and records its height.
// The scroll bar comes last because the page size depends on that height.
void LayoutHeader(HWND hwnd, ListState* s) {
    RECT c;
    GetClientRect(hwnd, &c);
    WINDOWPOS pos;
    HDLAYOUT layout;
    layout.prc = &c;
    layout.pwpos = &pos;
    const DWORD style = Style(hwnd);
    // With LVS_NOCOLUMNHEADER the header is not asked for a place, but its window stays and still
    // holds the columns and their widths.
    if ((style & LVS_NOCOLUMNHEADER) || !SendMessage(s->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) {
        s->headerHeight = 0;
        ShowWindow(s->header, SW_HIDE);
    } else {
        SetWindowPos(s->header, nullptr, pos.x, pos.y, pos.cx, pos.cy, pos.flags | SWP_SHOWWINDOW);
        s->headerHeight = pos.cy;
    }
    UpdateScrollBar(hwnd, s);
}

// Returns the parent's answer, which matters for LVN_ITEMCHANGING, where a nonzero value refuses
// the change. Callers pass -1 as the item when no row is meant.
LRESULT Notify(HWND hwnd, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, LPARAM data) {
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.lParam = data;
    return NotifyParent(hwnd, &nm.hdr, code);
}

// Changes the bits of stateMask of one row; FALSE when the parent refused.
bool ChangeState(HWND hwnd, ListState* s, int item, UINT state, UINT mask) {
    Row& row = s->rows[static_cast<size_t>(item)];
    const UINT old = row.state;
    // Bits outside the mask keep their old value: clearing the selection with state 0 and mask
    // LVIS_SELECTED leaves focus and check mark alone.
    const UINT next = (old & ~mask) | (state & mask);
    // An unchanged state counts as success and sends no notification.
    if (next == old) return true;
    if (Notify(hwnd, LVN_ITEMCHANGING, item, 0, next, old, LVIF_STATE, row.data)) return false;
    // The parent may have changed the list meanwhile.
    if (item >= Count(s)) return false;
    // A row gaining the focus first takes it from the others, so the parent hears of the loss
    // before the gain. The nested calls clear the bit and therefore do not come back into this
    // branch.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int i = 0; i < Count(s); ++i)
            if (i != item && (s->rows[static_cast<size_t>(i)].state & LVIS_FOCUSED)) ChangeState(hwnd, s, i, 0, LVIS_FOCUSED);
    // Looks the row up again instead of using the reference from above: a parent that inserted or
    // deleted rows during a notification may have moved the vector's storage.
    s->rows[static_cast<size_t>(item)].state = next;
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, LVN_ITEMCHANGED, item, 0, next, old, LVIF_STATE, s->rows[static_cast<size_t>(item)].data);
    return true;
}

// Passing -1 just clears the selection and leaves the focus where it was. Deselections are
// reported before the new selection, and rows that are already unselected send nothing.
void SelectOnly(HWND hwnd, ListState* s, int item) {
    for (int i = 0; i < Count(s); ++i)
        if (i != item && (s->rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
    if (item >= 0 && item < Count(s)) ChangeState(hwnd, s, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Scrolls as little as needed. With top 0 and 5 rows to a page, item 7 gives top 7 - 5 + 1 = 3, so
// it becomes the last whole row; an item above the view becomes the first.
void EnsureVisible(HWND hwnd, ListState* s, int item) {
    if (item < s->top) s->top = item;
    else if (item >= s->top + PerPage(hwnd, s)) s->top = item - PerPage(hwnd, s) + 1;
    UpdateScrollBar(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Starts from a miss and fills in the row only once the point is known to lie on one. Points over
// the header, right of the last column or below the last row stay misses with item -1.
void HitTest(HWND hwnd, ListState* s, LVHITTESTINFO* info) {
    info->flags = LVHT_NOWHERE;
    info->iItem = -1;
    info->iSubItem = 0;
    const RECT area = ListArea(hwnd, s);
    if (info->pt.y < area.top || info->pt.y >= area.bottom || info->pt.x < 0) return;
    const int item = s->top + (info->pt.y - area.top) / RowHeight(s);
    if (item >= Count(s) || info->pt.x >= TotalWidth(s)) return;
    info->iItem = item;
    // Walks from the right, so the first column whose left edge is not beyond the point is the one
    // that contains it.
    for (int c = Columns(s) - 1; c >= 0; --c)
        if (info->pt.x >= ColumnLeft(s, c)) {
            info->iSubItem = c;
            break;
        }
    const RECT check = CheckRect(RowRect(hwnd, s, item));
    // The flag is assigned as a single value rather than combined, which lets callers compare it
    // with ==.
    if ((s->exStyle & LVS_EX_CHECKBOXES) && PtInRect(&check, info->pt)) info->flags = LVHT_ONITEMSTATEICON;
    else info->flags = LVHT_ONITEMLABEL;
}

void DrawCheck(HDC hdc, const RECT& box, bool checked) {
    RECT r = box;
    // BF_ADJUST shrinks r to the inside of the edge, so the fill below does not paint over the
    // border.
    DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
    if (!checked) return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    // Draws the same tick three times, one pixel lower each time, which makes the one-pixel pen
    // look like a thick stroke.
    for (int i = 0; i < 3; ++i) {
        MoveToEx(hdc, box.left + 3, box.top + 5 + i, nullptr);
        LineTo(hdc, box.left + 5, box.top + 7 + i);
        LineTo(hdc, box.left + 10, box.top + 2 + i);
    }
    // The pen must be out of the DC before it is deleted, since GDI does not properly delete a
    // selected object.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// Draws one row cell by cell. The parent may first change the two colours in the custom draw
// structure or skip the row entirely; selection colours are applied after its answer and so win
// over its choice.
void PaintRow(HWND hwnd, ListState* s, HDC hdc, int item, bool notifyItems, bool focused) {
    const Row& row = s->rows[static_cast<size_t>(item)];
    const RECT r = RowRect(hwnd, s, item);
    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = r;
    cd.nmcd.dwItemSpec = static_cast<UINT_PTR>(item);
    cd.nmcd.uItemState = ((row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((row.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
    cd.nmcd.lItemlParam = row.data;
    cd.clrText = ColorOrSystem(s->text, COLOR_WINDOWTEXT);
    cd.clrTextBk = ColorOrSystem(s->textBk, COLOR_WINDOW);
    if (notifyItems && (NotifyParent(hwnd, &cd.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_SKIPDEFAULT)) return;
    // Without the keyboard focus, a selection shows only under LVS_SHOWSELALWAYS, and then in the
    // button face colour instead of the highlight.
    const bool selected = (row.state & LVIS_SELECTED) && (focused || (Style(hwnd) & LVS_SHOWSELALWAYS));
    COLORREF text = cd.clrText, back = cd.clrTextBk;
    if (selected) {
        back = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        text = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    const bool fullRow = (s->exStyle & LVS_EX_FULLROWSELECT) != 0;
    int x = 0;
    const int columns = std::max(1, Columns(s));
    for (int c = 0; c < columns; ++c) {
        const int width = Columns(s) ? ColumnWidth(s, c) : r.right;
        RECT cell = {x, r.top, x + width, r.bottom};
        x += width;
        // Without full-row select, the first column alone is highlighted; the other cells keep the
        // colours the parent agreed to.
        const bool highlight = selected && (c == 0 || fullRow);
        HBRUSH brush = CreateSolidBrush(highlight ? back : cd.clrTextBk);
        FillRect(hdc, &cell, brush);
        DeleteObject(brush);
        RECT label = cell;
        label.left += 2;
        if (c == 0 && (s->exStyle & LVS_EX_CHECKBOXES)) {
            DrawCheck(hdc, CheckRect(r), (row.state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
            // The label starts at 2, so the box covers 2 to 15 and the label moves to 19, leaving
            // a gap of 4. A 16-wide icon drawn there then pushes the text on to 37.
            label.left += kCheckSize + 4;
        }
        int cx = 0, cy = 0;
        if (c == 0 && s->small && row.image >= 0 && ImageList_GetIconSize(s->small, &cx, &cy)) {
            ImageList_Draw(s->small, row.image, hdc, label.left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
            label.left += cx + 2;
        }
        const std::string& t = static_cast<size_t>(c) < row.texts.size() ? row.texts[static_cast<size_t>(c)] : std::string();
        // The low two bits select the justification; a column without a recorded format is
        // left-aligned.
        const int fmt = static_cast<size_t>(c) < s->columnFormats.size() ? s->columnFormats[static_cast<size_t>(c)] : LVCFMT_LEFT;
        const UINT align = (fmt & 3) == LVCFMT_RIGHT ? DT_RIGHT : (fmt & 3) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        label.right -= 2;
        SetTextColor(hdc, highlight ? text : cd.clrText);
        DrawControlText(hdc, s->font, t, &label, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                        IsWindowEnabled(hwnd));
        // Grid lines go on after the fill and text, along the right and bottom edge inside the
        // cell, so they take no extra room from the row height.
        if (s->exStyle & LVS_EX_GRIDLINES) {
            RECT line = {cell.right - 1, cell.top, cell.right, cell.bottom};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_3DLIGHT));
            line = {cell.left, cell.bottom - 1, cell.right, cell.bottom};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_3DLIGHT));
        }
    }
    // The focus frame spans all columns with full-row select and otherwise just the first,
    // matching the highlight.
    if (focused && (row.state & LVIS_FOCUSED)) {
        RECT f = {0, r.top, fullRow ? x : (Columns(s) ? ColumnWidth(s, 0) : r.right), r.bottom};
        DrawFocusRect(hdc, &f);
    }
}

// Fills the background itself because WM_ERASEBKGND is answered without erasing. The parent is
// asked once for the whole list, and its answer decides whether rows are drawn and whether it is
// asked again for each row.
void Paint(HWND hwnd, ListState* s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = client;
    const LRESULT answer = NotifyParent(hwnd, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    HBRUSH bk = CreateSolidBrush(ColorOrSystem(s->bk, COLOR_WINDOW));
    FillRect(hdc, &client, bk);
    DeleteObject(bk);
    if (!(answer & CDRF_SKIPDEFAULT)) {
        const bool focused = GetFocus() == hwnd;
        // One row beyond the full page is included, to show the partly visible row at the bottom.
        const int last = std::min(Count(s), s->top + PerPage(hwnd, s) + 1);
        const int saved = SaveDC(hdc);
        const RECT area = ListArea(hwnd, s);
        // Keeps that last row inside the list area; RestoreDC removes the clipping again.
        IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
        for (int i = s->top; i < last; ++i) PaintRow(hwnd, s, hdc, i, (answer & CDRF_NOTIFYITEMDRAW) != 0, focused);
        RestoreDC(hdc, saved);
    }
    EndPaint(hwnd, &ps);
}

// Reports a click of the given kind with the row under the pointer at this moment, not the row
// that was pressed. Misses are reported as well, with item -1 and no row data.
void ItemActivate(HWND hwnd, ListState* s, UINT code, LPARAM lParam) {
    LVHITTESTINFO info;
    info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HitTest(hwnd, s, &info);
    NMITEMACTIVATE nm;
    nm.iItem = info.iItem;
    nm.iSubItem = info.iSubItem;
    nm.ptAction = info.pt;
    if (info.iItem >= 0) nm.lParam = s->rows[static_cast<size_t>(info.iItem)].data;
    NotifyParent(hwnd, &nm.hdr, code);
}

void ToggleCheck(HWND hwnd, ListState* s, int item) {
    const UINT now = s->rows[static_cast<size_t>(item)].state & LVIS_STATEIMAGEMASK;
    // Anything but checked becomes checked, including a row that has no state image yet. It goes
    // through ChangeState, so the parent can refuse a tick.
    ChangeState(hwnd, s, item, INDEXTOSTATEIMAGEMASK(now == INDEXTOSTATEIMAGEMASK(2) ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// Takes the focus first, so the selection changes that follow are drawn in the focused colours. A
// press on a check box toggles it without touching the selection.
void OnButtonDown(HWND hwnd, ListState* s, LPARAM lParam, WPARAM keys) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    LVHITTESTINFO info;
    info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HitTest(hwnd, s, &info);
    s->pressedItem = info.iItem;
    if (info.iItem < 0) {
        // A plain click on empty space drops the selection; with Ctrl held it is kept.
        if (!(keys & MK_CONTROL)) SelectOnly(hwnd, s, -1);
        return;
    }
    if (info.flags == LVHT_ONITEMSTATEICON) {
        ToggleCheck(hwnd, s, info.iItem);
        return;
    }
    if ((keys & MK_CONTROL) && !(Style(hwnd) & LVS_SINGLESEL)) {
        const UINT state = s->rows[static_cast<size_t>(info.iItem)].state;
        // Flips the selection of this row and moves the focus to it, leaving other rows selected.
        // The mask stops the remaining bits of state from having any effect.
        ChangeState(hwnd, s, info.iItem, (state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
        SelectOnly(hwnd, s, info.iItem);
    }
}

// The parent hears of the key before the list acts on it, and the rows are counted afterwards, so
// the list works with whatever the parent left. Navigation keys select the target row and scroll
// it into view.
void OnKey(HWND hwnd, ListState* s, WPARAM vk) {
    NMLVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(vk);
    NotifyParent(hwnd, &nm.hdr, LVN_KEYDOWN);
    if (Count(s) == 0) return;
    // With no focused row, focus stays -1: Down then lands on row 0, and Page Down with 5 rows to
    // a page lands on row 4.
    int focus = -1;
    for (int i = 0; i < Count(s); ++i)
        if (s->rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) focus = i;
    int next = focus;
    switch (vk) {
    case VK_UP: next = std::max(0, focus - 1); break;
    case VK_DOWN: next = std::min(Count(s) - 1, focus + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = Count(s) - 1; break;
    case VK_PRIOR: next = std::max(0, focus - PerPage(hwnd, s)); break;
    // Moves a full page but stops at the ends: with 20 rows, 5 to a page and focus on 3, Page Down
    // goes to 8 and Page Up to 0.
    case VK_NEXT: next = std::min(Count(s) - 1, focus + PerPage(hwnd, s)); break;
    case VK_SPACE:
        if (focus >= 0 && (s->exStyle & LVS_EX_CHECKBOXES)) ToggleCheck(hwnd, s, focus);
        return;
    default: return;
    }
    if (next < 0) next = 0;
    SelectOnly(hwnd, s, next);
    EnsureVisible(hwnd, s, next);
}

// Accepts any target and clamps it, so callers can pass values below 0 or past the end. If the
// position does not change, nothing is redrawn.
void Scroll(HWND hwnd, ListState* s, int top) {
    const int maxTop = std::max(0, Count(s) - PerPage(hwnd, s));
    top = std::clamp(top, 0, maxTop);
    if (top == s->top) return;
    s->top = top;
    UpdateScrollBar(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Fills just the fields named in the mask. A sub-item without stored text reads as an empty string
// rather than as a failure.
LRESULT GetItem(ListState* s, LVITEM* it) {
    if (!it || it->iItem < 0 || it->iItem >= Count(s)) return FALSE;
    const Row& row = s->rows[static_cast<size_t>(it->iItem)];
    if (it->mask & LVIF_TEXT) {
        const std::string t = static_cast<size_t>(it->iSubItem) < row.texts.size() ? row.texts[static_cast<size_t>(it->iSubItem)] : "";
        CopyTextOut(t, it->pszText, static_cast<size_t>(std::max(0, it->cchTextMax)));
    }
    // The caller gets only the state bits it asked for in stateMask.
    if (it->mask & LVIF_STATE) it->state = row.state & it->stateMask;
    if (it->mask & LVIF_IMAGE) it->iImage = row.image;
    if (it->mask & LVIF_PARAM) it->lParam = row.data;
    return TRUE;
}

LRESULT SetItem(HWND hwnd, ListState* s, const LVITEM* it) {
    if (!it || it->iItem < 0 || it->iItem >= Count(s) || it->iSubItem < 0) return FALSE;
    Row& row = s->rows[static_cast<size_t>(it->iItem)];
    if (it->mask & LVIF_TEXT) {
        // Grows the texts to reach the sub-item: setting sub-item 3 on a row with one text leaves
        // 1 and 2 empty.
        if (row.texts.size() <= static_cast<size_t>(it->iSubItem)) row.texts.resize(static_cast<size_t>(it->iSubItem) + 1);
        row.texts[static_cast<size_t>(it->iSubItem)] = it->pszText ? it->pszText : "";
    }
    // Image, data and state belong to the whole row, so they are taken only with sub-item 0. The
    // state goes last because ChangeState calls the parent, after which the row reference may no
    // longer hold.
    if (it->iSubItem == 0) {
        if (it->mask & LVIF_IMAGE) row.image = it->iImage;
        if (it->mask & LVIF_PARAM) row.data = it->lParam;
        if ((it->mask & LVIF_STATE) && !ChangeState(hwnd, s, it->iItem, it->state, it->stateMask)) return FALSE;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT InsertItem(HWND hwnd, ListState* s, const LVITEM* it) {
    if (!it || it->iSubItem != 0) return -1;
    // An index past the end appends and a negative one inserts at the front; the index actually
    // used is returned.
    const int at = std::clamp(it->iItem, 0, Count(s));
    Row row;
    row.texts.push_back((it->mask & LVIF_TEXT) && it->pszText ? it->pszText : "");
    if (it->mask & LVIF_IMAGE) row.image = it->iImage;
    if (it->mask & LVIF_PARAM) row.data = it->lParam;
    // The initial state is stored directly, so the parent gets no change notifications for it,
    // just the insert notification once the row is in place.
    if (it->mask & LVIF_STATE) row.state = it->state & it->stateMask;
    // With check boxes on, a row that brings no state image starts unchecked.
    if ((s->exStyle & LVS_EX_CHECKBOXES) && !(row.state & LVIS_STATEIMAGEMASK)) row.state |= INDEXTOSTATEIMAGEMASK(1);
    s->rows.insert(s->rows.begin() + at, row);
    UpdateScrollBar(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, LVN_INSERTITEM, at, 0, 0, 0, 0, row.data);
    return at;
}

// The search starts after start, so -1 begins at row 0. When both flags are given a row must meet
// both; with neither, the next row is returned.
LRESULT GetNext(const ListState* s, int start, UINT flags) {
    for (int i = start + 1; i < Count(s); ++i) {
        const UINT st = s->rows[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

// Forwards column work to the header and keeps columnFormats and the row texts aligned with it.
// The header is changed first on insert and delete, so a refusal leaves the list's own data as it
// was.
LRESULT ColumnMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
    HDITEM hdi;
    switch (msg) {
    case LVM_INSERTCOLUMN: {
        if (!col) return -1;
        hdi.mask = HDI_FORMAT | HDI_TEXT | HDI_WIDTH;
        hdi.fmt = ((col->mask & LVCF_FMT) ? col->fmt & 3 : HDF_LEFT) | HDF_STRING;
        hdi.pszText = (col->mask & LVCF_TEXT) ? col->pszText : nullptr;
        hdi.cxy = (col->mask & LVCF_WIDTH) ? col->cx : 50;
        const LRESULT at = SendMessage(s->header, HDM_INSERTITEM, wParam, reinterpret_cast<LPARAM>(&hdi));
        if (at >= 0) {
            s->columnFormats.insert(s->columnFormats.begin() + std::min<long>(at, static_cast<long>(s->columnFormats.size())),
                                    hdi.fmt & 3);
            // Later texts move along with their columns: inserting at 2 turns a, b, c into a, b,
            // empty, c. Shorter rows need no shift, and text 0 stays put even for an insert at 0,
            // as it is the item's own text.
            for (Row& row : s->rows)
                if (row.texts.size() > static_cast<size_t>(at) && at > 0) row.texts.insert(row.texts.begin() + at, std::string());
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (!SendMessage(s->header, HDM_DELETEITEM, wParam, 0)) return FALSE;
        if (wParam < s->columnFormats.size()) s->columnFormats.erase(s->columnFormats.begin() + static_cast<long>(wParam));
        // Deleting column 0 leaves the texts as they are, mirroring the insert.
        for (Row& row : s->rows)
            if (wParam < row.texts.size() && wParam > 0) row.texts.erase(row.texts.begin() + static_cast<long>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMN:
        if (!col) return FALSE;
        hdi.mask = HDI_FORMAT | HDI_WIDTH | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0);
        hdi.pszText = col->pszText;
        hdi.cchTextMax = col->cchTextMax;
        if (!SendMessage(s->header, HDM_GETITEM, wParam, reinterpret_cast<LPARAM>(&hdi))) return FALSE;
        if (col->mask & LVCF_FMT) col->fmt = hdi.fmt & 3;
        if (col->mask & LVCF_WIDTH) col->cx = hdi.cxy;
        if (col->mask & LVCF_SUBITEM) col->iSubItem = static_cast<int>(wParam);
        return TRUE;
    case LVM_SETCOLUMN:
        if (!col) return FALSE;
        hdi.mask = ((col->mask & LVCF_WIDTH) ? HDI_WIDTH : 0) | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0);
        hdi.cxy = col->cx;
        hdi.pszText = col->pszText;
        if (col->mask & LVCF_FMT) {
            // The old format is read first so that changing the alignment keeps the header's other
            // bits, such as owner-drawn.
            HDITEM old;
            old.mask = HDI_FORMAT;
            SendMessage(s->header, HDM_GETITEM, wParam, reinterpret_cast<LPARAM>(&old));
            hdi.mask |= HDI_FORMAT;
            hdi.fmt = (old.fmt & ~HDF_JUSTIFYMASK) | (col->fmt & 3);
            if (wParam < s->columnFormats.size()) s->columnFormats[wParam] = col->fmt & 3;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return SendMessage(s->header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&hdi));
    case LVM_GETCOLUMNWIDTH:
        return ColumnWidth(s, static_cast<int>(wParam));
    case LVM_SETCOLUMNWIDTH:
        hdi.mask = HDI_WIDTH;
        // The width is the low word read as a signed 16-bit number, so 0xFFFF becomes -1.
        hdi.cxy = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return SendMessage(s->header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&hdi));
    default:
        return 0;
    }
}

LRESULT ListMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The header must exist before other messages are handled, since layout and column queries
    // send to it. Returning -1 makes the window's creation fail.
    case WM_CREATE:
        RegisterHeaderClass();
        s->header = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_HORZ, 0, 0, 0, 0, hwnd,
                                   nullptr, nullptr, nullptr);
        if (!s->header) return -1;
        LayoutHeader(hwnd, s);
        return 0;
    case WM_SIZE:
        LayoutHeader(hwnd, s);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // The header gets the font before LayoutHeader asks for its place. The new layout also
        // refreshes the scroll bar, as the row height may have changed.
        SendMessage(s->header, WM_SETFONT, wParam, lParam);
        LayoutHeader(hwnd, s);
        if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        // Claims the background as erased, which avoids a flash before Paint fills it.
        return 1;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The selection colours and the focus frame depend on the focus, so the rows have to be
        // redrawn.
        InvalidateRect(hwnd, nullptr, TRUE);
        {
            NMHDR nm;
            NotifyParent(hwnd, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        }
        return 0;
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        // The header reports to the list as its parent. A changed item repaints the rows below and
        // is still passed on; a click is turned into LVN_COLUMNCLICK with the column as sub-item
        // and is not passed on.
        if (nm && nm->hwndFrom == s->header) {
            if (nm->code == HDN_ITEMCHANGED) InvalidateRect(hwnd, nullptr, TRUE);
            if (nm->code == HDN_ITEMCLICK) {
                Notify(hwnd, LVN_COLUMNCLICK, -1, reinterpret_cast<NMHEADER*>(lParam)->iItem, 0, 0, 0, 0);
                return 0;
            }
            HWND parent = GetAncestorParent(hwnd);
            return parent ? SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
        }
        return 0;
    }
    case WM_DRAWITEM: {
        // Owner-drawn header items go on to the list's parent.
        HWND parent = GetAncestorParent(hwnd);
        return parent ? SendMessage(parent, WM_DRAWITEM, wParam, lParam) : 0;
    }
    case WM_LBUTTONDOWN:
        OnButtonDown(hwnd, s, lParam, wParam);
        return 0;
    case WM_LBUTTONUP:
        // Only a release that follows a press here counts as a click. The double-click case does
        // not set pressedItem, so its release sends no second NM_CLICK.
        if (s->pressedItem != -2) {
            s->pressedItem = -2;
            ItemActivate(hwnd, s, NM_CLICK, lParam);
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The second press of a double click on a check box toggles it again.
        LVHITTESTINFO info;
        info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HitTest(hwnd, s, &info);
        if (info.iItem >= 0 && info.flags == LVHT_ONITEMSTATEICON) ToggleCheck(hwnd, s, info.iItem);
        ItemActivate(hwnd, s, NM_DBLCLK, lParam);
        return 0;
    }
    case WM_RBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        {
            LVHITTESTINFO info;
            info.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            HitTest(hwnd, s, &info);
            // A right click on a selected row keeps the whole selection, so a menu can act on all
            // of it. On an unselected row it selects that one; on empty space it changes nothing.
            if (info.iItem >= 0 && !(s->rows[static_cast<size_t>(info.iItem)].state & LVIS_SELECTED)) SelectOnly(hwnd, s, info.iItem);
        }
        return 0;
    case WM_RBUTTONUP:
        ItemActivate(hwnd, s, NM_RCLICK, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKey(hwnd, s, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // Three rows per wheel notch: a delta of 240 is two notches and moves the view up by 6.
        Scroll(hwnd, s, s->top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    case WM_VSCROLL: {
        const int page = PerPage(hwnd, s);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: Scroll(hwnd, s, s->top - 1); break;
        case SB_LINEDOWN: Scroll(hwnd, s, s->top + 1); break;
        case SB_PAGEUP: Scroll(hwnd, s, s->top - page); break;
        case SB_PAGEDOWN: Scroll(hwnd, s, s->top + page); break;
        case SB_TOP: Scroll(hwnd, s, 0); break;
        // The row count is past the last allowed top; Scroll clamps it to show the final page.
        case SB_BOTTOM: Scroll(hwnd, s, Count(s)); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: Scroll(hwnd, s, static_cast<int16_t>(HIWORD(wParam))); break;
        default: break;
        }
        return 0;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(s->header);
    case LVM_INSERTCOLUMN:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
        return ColumnMessage(hwnd, s, msg, wParam, lParam);
    case LVM_GETITEMCOUNT:
        return Count(s);
    case LVM_INSERTITEM:
        return InsertItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM:
        return GetItem(s, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM:
        return SetItem(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(lParam);
        if (!it) return 0;
        // The row comes from wParam, so the caller's own item and mask fields are overwritten.
        it->iItem = static_cast<int>(wParam);
        it->mask = LVIF_TEXT;
        if (!GetItem(s, it)) {
            if (it->pszText && it->cchTextMax > 0) it->pszText[0] = 0;
            return 0;
        }
        // Counts what is in the caller's buffer, so a shortened text returns its shortened length.
        return it->pszText ? static_cast<LRESULT>(std::char_traits<char>::length(it->pszText)) : 0;
    }
    case LVM_SETITEMTEXT: {
        auto* it = reinterpret_cast<const LVITEM*>(lParam);
        if (!it) return FALSE;
        // Works on a copy because the caller's structure is read-only here and its item and mask
        // must be replaced.
        LVITEM copy = *it;
        copy.iItem = static_cast<int>(wParam);
        copy.mask = LVIF_TEXT;
        return SetItem(hwnd, s, &copy);
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEM*>(lParam);
        if (!it) return FALSE;
        const int item = static_cast<int>(static_cast<intptr_t>(wParam));
        // Item -1 applies the change to all rows and reports success even if the parent refuses
        // some of them.
        if (item == -1) {
            for (int i = 0; i < Count(s); ++i) ChangeState(hwnd, s, i, it->state, it->stateMask);
            return TRUE;
        }
        if (item < 0 || item >= Count(s)) return FALSE;
        return ChangeState(hwnd, s, item, it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE:
        return wParam < s->rows.size() ? static_cast<LRESULT>(s->rows[wParam].state & static_cast<UINT>(lParam)) : 0;
    case LVM_DELETEITEM: {
        if (wParam >= s->rows.size()) return FALSE;
        const LPARAM data = s->rows[wParam].data;
        // Sent while the row is still present, so the parent can still read it. The index is
        // checked again afterwards because the parent may have shortened the list.
        Notify(hwnd, LVN_DELETEITEM, static_cast<int>(wParam), 0, 0, 0, 0, data);
        if (wParam >= s->rows.size()) return FALSE;
        s->rows.erase(s->rows.begin() + static_cast<long>(wParam));
        UpdateScrollBar(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        // One notification stands for all rows; LVN_DELETEITEM is not sent for them. A parent that
        // owns data behind the rows has to release it here, while they still exist.
        Notify(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0);
        s->rows.clear();
        s->top = 0;
        UpdateScrollBar(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETNEXTITEM:
        return GetNext(s, static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->rows.begin(), s->rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || wParam >= s->rows.size()) return FALSE;
        // The left field carries the requested part on input, so it must be read before the
        // rectangle is overwritten.
        const int code = r->left;
        *r = RowRect(hwnd, s, static_cast<int>(wParam));
        if (code == LVIR_LABEL || code == LVIR_ICON) r->right = Columns(s) ? ColumnWidth(s, 0) : r->right;
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        HitTest(hwnd, s, info);
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        if (wParam < s->rows.size()) EnsureVisible(hwnd, s, static_cast<int>(wParam));
        return TRUE;
    case LVM_REDRAWITEMS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETTOPINDEX:
        return s->top;
    case LVM_GETCOUNTPERPAGE:
        return PerPage(hwnd, s);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s->exStyle;
        // A mask of 0 means that all bits are replaced.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        // Turning check boxes on gives rows without a state image the unchecked one. Existing
        // marks are kept, and turning the style off does not clear them, so they reappear when it
        // is turned on again.
        if ((s->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (Row& row : s->rows)
                if (!(row.state & LVIS_STATEIMAGEMASK)) row.state |= INDEXTOSTATEIMAGEMASK(1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(s->exStyle);
    case LVM_SETIMAGELIST: {
        HIMAGELIST* slot = wParam == static_cast<WPARAM>(LVSIL_SMALL) ? &s->small
                           : wParam == static_cast<WPARAM>(LVSIL_STATE) ? &s->stateImages : &s->normal;
        // The previous list is returned and not destroyed here, so it remains the caller's to deal
        // with. The scroll bar is updated because small icons can change the row height.
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        UpdateScrollBar(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == static_cast<WPARAM>(LVSIL_SMALL) ? s->small
                                         : wParam == static_cast<WPARAM>(LVSIL_STATE) ? s->stateImages : s->normal);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
        (msg == LVM_SETBKCOLOR ? s->bk : msg == LVM_SETTEXTCOLOR ? s->text : s->textBk) = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    // The colour queries resolve defaults the same way as painting, so the answer matches what is
    // drawn.
    case LVM_GETBKCOLOR:
        return static_cast<LRESULT>(ColorOrSystem(s->bk, COLOR_WINDOW));
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(ColorOrSystem(s->text, COLOR_WINDOWTEXT));
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(ColorOrSystem(s->textBk, COLOR_WINDOW));
    case LVM_SETOUTLINECOLOR: {
        const COLORREF old = s->outline;
        s->outline = static_cast<COLORREF>(lParam);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETOUTLINECOLOR:
        return static_cast<LRESULT>(s->outline);
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterListViewClass() {
    RegisterHeaderClass();
    // CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK; without it a double click
    // would arrive as two plain presses.
    RegisterControlClass(WC_LISTVIEW, ControlProc<ListState, ListMessage>, CS_DBLCLKS, -1);
}

}  // namespace platform
