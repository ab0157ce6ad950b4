/*
 * Runs one in-cell edit, from the key or click that opens it to the report that ends it. The
 * constructor creates the window, places the caret and replays the opening key. Keys that leave
 * the cell go through LeaveWith, which moves the focus to the parent; losing the focus runs
 * OnKillFocus and then EndEdit, which reports the text and closes the window. Closing deletes the
 * object, so no member may be used after that.
 */
#include "controls/InPlaceEdit.h"

#include "controls/GridTypes.h"

namespace {
// One end at a time for the whole program: closing the editor moves the
// focus, which would end it again.
bool g_ending = false;
}  // namespace

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int column,
                           const std::string& initText, UINT firstChar)
    : m_nRow(row), m_nColumn(column), m_sInitText(initText), m_bExitOnArrows(firstChar != VK_LBUTTON), m_Rect(rect) {
    if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, parent, id)) return;
    if (parent) SendMessage(WM_SETFONT, parent->SendMessage(WM_GETFONT), 0);
    SetWindowText(initText);
    SetFocus();
    const int end = static_cast<int>(initText.size());
    switch (firstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(end, end);
        return;
    case VK_BACK:
        SetSel(end, end);
        // The posted backspace then removes the last character: "abc" becomes "ab".
        break;
    default:
        SetSel(0, -1);
        // Tab and the codes from VK_SPACE to VK_DOWN, which include the paging and arrow keys,
        // only select the text and are not replayed.
        if (firstChar == VK_TAB || (firstChar >= VK_SPACE && firstChar <= VK_DOWN)) return;
        break;
    }
    // Posted, not sent, so it is handled after construction. With everything selected, typing x
    // over "abc" leaves "x".
    PostMessage(firstChar > 127 ? WM_IME_CHAR : WM_CHAR, firstChar, 0);
}

void CInPlaceEdit::LeaveWith(UINT key) {
    // Stored before the focus moves, because the focus change runs EndEdit, which reports this
    // key.
    m_nLastChar = key;
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CInPlaceEdit::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    const bool moveKey = ch == VK_PRIOR || ch == VK_NEXT || ch == VK_LEFT || ch == VK_UP || ch == VK_RIGHT || ch == VK_DOWN;
    // After a mouse click the arrows move the caret and need Ctrl to leave the cell; otherwise
    // they leave at once.
    if (moveKey && (m_bExitOnArrows || (GetKeyState(VK_CONTROL) < 0))) {
        LeaveWith(ch);
        return;
    }
    CWnd::OnKeyDown(ch, repeat, flags);
}

void CInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch == VK_TAB || ch == VK_RETURN) {
        LeaveWith(ch);
        return;
    }
    if (ch == VK_ESCAPE) {
        // Restored before leaving, so that EndEdit reports the original text.
        SetWindowText(m_sInitText);
        LeaveWith(ch);
        return;
    }
    CWnd::OnChar(ch, repeat, flags);
    WidenToText();
}

void CInPlaceEdit::WidenToText() {
    std::string text;
    GetWindowText(text);
    text += "  ";
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const int width = dc.GetTextExtent(text).cx;
    if (old) dc.SelectObject(old);
    // The box only grows, and its right edge stops at the parent's client area.
    if (width <= m_Rect.Width()) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect client;
    parent->GetClientRect(&client);
    m_Rect.right = std::min<LONG>(m_Rect.left + width, client.right);
    MoveWindow(&m_Rect);
}

void CInPlaceEdit::OnKillFocus(CWnd* newWnd) {
    CWnd::OnKillFocus(newWnd);
    EndEdit();
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SYSCHAR) return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CInPlaceEdit::EndEdit() {
    if (g_ending) return;
    g_ending = true;
    // Copied because the owner may destroy the editor while it handles the notification; the
    // IsWindow test below relies on this copy.
    HWND self = m_hWnd;
    GridDispInfo info;
    info.hdr.hwndFrom = self;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = GVN_ENDLABELEDIT;
    info.item.row = m_nRow;
    info.item.col = m_nColumn;
    info.item.mask = 0x0001 | 0x0004;  // text and lParam, as the list view's item mask
    info.item.lParam = static_cast<LPARAM>(m_nLastChar);
    GetWindowText(info.item.strText);
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // Closing destroys the window, which deletes this object.
    if (IsWindow(self)) ::platform::SendMessage(self, WM_CLOSE, 0, 0);
    // Not a member, so it can be reset although the object may already be gone.
    g_ending = false;
}
