/*
 * Runs a video view whose right-click menu and double-click full-screen switch both work through
 * the owner link. The constructor builds one menu holding two popups, index 0 for the windowed
 * view and index 1 for full screen. Each right-click sets the texts again, grays commands by the
 * owner's state and shows one of the popups. A static flag shared by the views picks the popup,
 * while the double-click handler also looks at the window's parent to tell a detached view from
 * one still inside the owner.
 */
#include "controls/ColorCStatic.h"

#include "card/LangString.h"

bool CColorCStatic::s_bFullScreen = false;

namespace {

struct TextItem {
    UINT id;
    uint32_t text;
};
// The pause and ratio items are left out because their text depends on the player's state at the
// moment of the click.
constexpr TextItem kItemTexts[] = {
    {ID_VIEW_STOP, 109},     {ID_VIEW_OPEN, 106},    {ID_VIEW_SNAPSHOT, 110},  {ID_VIEW_FASTPLAY, 112},
    {ID_VIEW_SLOWPLAY, 113}, {ID_VIEW_TOOLBOX, 114}, {ID_VIEW_MAP, 32793},     {ID_VIEW_GSENSOR, 32792},
    {ID_FULL_FASTPLAY, 112}, {ID_FULL_SLOWPLAY, 113},
};
constexpr uint32_t kChannelText = 154;
constexpr uint32_t kPauseText = 107, kPlayText = 108;
constexpr uint32_t kKeepRatioText = 152, kStretchText = 153;
// Positions count from 0 and follow the order in BuildMenu: nine commands fill 0 to 8 of the
// windowed popup, four fill 0 to 3 of the full-screen one. Adding or removing a command there
// means changing these too.
constexpr int kChannelPosWindowed = 9, kChannelPosFull = 4;

void SetItemText(HMENU menu, UINT id, const std::string& text) {
    // ModifyMenu replaces an item's flags together with its text, so the gray state is read first
    // and passed back. Lookup by command also searches the submenus, which is why the top menu is
    // enough here.
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    if (state == kMenuItemMissing) return;
    ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED)), id, text.c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CColorCStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorCStatic::CColorCStatic() {
    // The order matters: translating looks items up by command and skips the ones that do not
    // exist yet.
    BuildMenu();
    TranslateMenu();
}

// The menu's shape: the texts are all set at run time, in the interface language.
void CColorCStatic::BuildMenu() {
    m_menu.CreateMenu();
    HMENU windowed = CreatePopupMenu();
    for (UINT id : {ID_VIEW_PAUSE, ID_VIEW_STOP, ID_VIEW_OPEN, ID_VIEW_SNAPSHOT, ID_VIEW_FASTPLAY, ID_VIEW_SLOWPLAY,
                    ID_VIEW_TOOLBOX, ID_VIEW_MAP, ID_VIEW_GSENSOR})
        AppendMenu(windowed, MF_STRING, id, "");
    HMENU channels = CreatePopupMenu();
    for (UINT id : {ID_VIEW_CH1, ID_VIEW_CH2, ID_VIEW_CH12}) AppendMenu(channels, MF_STRING, id, "");
    AppendMenu(windowed, MF_POPUP, reinterpret_cast<UINT_PTR>(channels), "CHANNEL");
    HMENU full = CreatePopupMenu();
    for (UINT id : {ID_FULL_PAUSE, ID_FULL_FASTPLAY, ID_FULL_SLOWPLAY, ID_FULL_RATIO}) AppendMenu(full, MF_STRING, id, "");
    HMENU fullChannels = CreatePopupMenu();
    for (UINT id : {ID_FULL_CH1, ID_FULL_CH2, ID_FULL_CH12}) AppendMenu(fullChannels, MF_STRING, id, "");
    AppendMenu(full, MF_POPUP, reinterpret_cast<UINT_PTR>(fullChannels), "CHANNEL");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(windowed), "VIEW");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(full), "FULL");
}

void CColorCStatic::TranslateMenu() {
    HMENU menu = m_menu.GetSafeHmenu();
    const std::string channel = LoadLangString(kChannelText);
    for (const TextItem& item : kItemTexts) SetItemText(menu, item.id, LoadLangString(item.text));
    const std::string channels[] = {channel + " 1", channel + " 2", channel + " 1+2"};
    const UINT windowedIds[] = {ID_VIEW_CH1, ID_VIEW_CH2, ID_VIEW_CH12};
    const UINT fullIds[] = {ID_FULL_CH1, ID_FULL_CH2, ID_FULL_CH12};
    for (int i = 0; i < 3; ++i) {
        SetItemText(menu, windowedIds[i], channels[i]);
        SetItemText(menu, fullIds[i], channels[i]);
    }
    ModifyMenu(GetSubMenu(menu, 0), kChannelPosWindowed, MF_BYPOSITION | MF_STRING, kChannelPosWindowed, channel.c_str());
    ModifyMenu(GetSubMenu(menu, 1), kChannelPosFull, MF_BYPOSITION | MF_STRING, kChannelPosFull, channel.c_str());
}

void CColorCStatic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush brush(m_crBack);
    CBrush* old = dc.SelectObject(&brush);
    dc.Rectangle(&client);
    dc.SelectObject(old);
    // Comes last so that the frame lands on top of the fill; with no owner the view keeps its
    // plain background.
    if (m_pOwnerDlg) m_pOwnerDlg->RedrawVideo();
}

HBRUSH CColorCStatic::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(m_crText);
    // A null brush leaves the pixels behind the text alone, and a stock object never has to be
    // freed.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

LRESULT CColorCStatic::OnSetText(WPARAM, LPARAM) {
    // The default handling stores the new text before anything is repainted.
    const LRESULT result = Default();
    // The null brush erases nothing, so the old text would stay under the new one. The parent
    // therefore repaints the area beneath this window, at once rather than at the next idle
    // moment.
    if (CWnd* parent = GetParent()) {
        CRect r;
        GetWindowRect(&r);
        parent->ScreenToClient(&r);
        parent->InvalidateRect(&r, TRUE);
        parent->UpdateWindow();
    }
    return result;
}

// Three cases: a view whose parent is not the owner is detached and goes back; one still in the
// owner while the flag is set has the owner change its size mode; otherwise the view is detached
// and covers the screen. Without an owner, or without its window, nothing happens.
void CColorCStatic::OnLButtonDblClk(UINT, CPoint) {
    if (!m_pOwnerDlg) return;
    CWnd* ownerWnd = m_pOwnerDlg->GetWnd();
    if (!ownerWnd) return;
    if (GetParent() != ownerWnd) {
        // The parent is restored first because the saved rectangle is in the owner's client
        // coordinates.
        SetParent(ownerWnd);
        SetWindowPos(&wndNoTopMost, m_rectSaved.left, m_rectSaved.top, m_rectSaved.Width(), m_rectSaved.Height(),
                     SWP_FRAMECHANGED);
        MoveWindow(&m_rectSaved, TRUE);
        SetWindowFullScreen(m_hWnd, false);
        s_bFullScreen = false;
        m_pOwnerDlg->SetFullScreenFlag(false);
        return;
    }
    if (s_bFullScreen) {
        // Both flags are cleared before the owner's size handlers run, so those already find full
        // screen switched off.
        m_pOwnerDlg->SetFullScreenFlag(false);
        s_bFullScreen = false;
        switch (m_pOwnerDlg->GetPrevViewSizeMode()) {
        case 1: m_pOwnerDlg->OnViewSizeMedium(); break;
        case 2: m_pOwnerDlg->OnViewSizeSmall(); break;
        default: m_pOwnerDlg->CycleDisplayMode(); break;
        }
        return;
    }
    // Remember the place in the main window before leaving it.
    GetWindowRect(&m_rectSaved);
    // A child is placed relative to its parent's client area. A view at screen (300, 200) in an
    // owner whose client area starts at (100, 150) is saved at (200, 50).
    ownerWnd->ScreenToClient(&m_rectSaved);
    SetParent(nullptr);
    // These metrics give the size of the primary screen, whose origin is (0, 0).
    SetWindowPos(&wndTopMost, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_FRAMECHANGED);
    SetWindowFullScreen(m_hWnd, true);
    s_bFullScreen = true;
    m_pOwnerDlg->SetFullScreenFlag(true);
}

void CColorCStatic::ApplyUiState() {
    if (!m_pOwnerDlg) return;
    const int state = m_pOwnerDlg->GetUiState();
    const UINT gray = MF_GRAYED | MF_DISABLED;
    const UINT playItems[] = {ID_VIEW_PAUSE, ID_VIEW_STOP, ID_VIEW_SNAPSHOT, ID_VIEW_FASTPLAY, ID_VIEW_SLOWPLAY};
    // State 0 grays playback and the toolbox but leaves opening possible; state 2 grays playback
    // and leaves those two as they were. States 3 and 10 enable all seven commands. In other
    // states the items keep what the last call gave them.
    if (state == 0 || state == 2) {
        for (UINT id : playItems) m_menu.EnableMenuItem(id, MF_BYCOMMAND | gray);
        if (state == 0) {
            m_menu.EnableMenuItem(ID_VIEW_OPEN, MF_BYCOMMAND | MF_ENABLED);
            m_menu.EnableMenuItem(ID_VIEW_TOOLBOX, MF_BYCOMMAND | gray);
        }
    } else if (state == 3 || state == 10) {
        for (UINT id : playItems) m_menu.EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED);
        m_menu.EnableMenuItem(ID_VIEW_OPEN, MF_BYCOMMAND | MF_ENABLED);
        m_menu.EnableMenuItem(ID_VIEW_TOOLBOX, MF_BYCOMMAND | MF_ENABLED);
    }
}

void CColorCStatic::OnRButtonDown(UINT, CPoint point) {
    // Done on each click, so a changed interface language shows in the next menu.
    TranslateMenu();
    HMENU menu = m_menu.GetSafeHmenu();
    const bool paused = m_pOwnerDlg && m_pOwnerDlg->IsPaused();
    const std::string pauseText = LoadLangString(paused ? kPlayText : kPauseText);
    int popup = 0;
    if (!s_bFullScreen) {
        // The channel entry is last, so removing it by position moves no other item. Once it is
        // gone, later calls find nothing at that position.
        DeleteMenu(GetSubMenu(menu, 0), kChannelPosWindowed, MF_BYPOSITION);
        SetItemText(menu, ID_VIEW_PAUSE, pauseText);
        ApplyUiState();
        // Must follow ApplyUiState, which enables the snapshot command again in states 3 and 10.
        if (m_pOwnerDlg && m_pOwnerDlg->GetSpeedIndex() != 4)
            m_menu.EnableMenuItem(ID_VIEW_SNAPSHOT, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    } else {
        popup = 1;
        DeleteMenu(GetSubMenu(menu, 1), kChannelPosFull, MF_BYPOSITION);
        ApplyUiState();
        SetItemText(menu, ID_FULL_PAUSE, pauseText);
        const bool keep = m_pOwnerDlg && m_pOwnerDlg->KeepsAspectRatio();
        SetItemText(menu, ID_FULL_RATIO, LoadLangString(keep ? kKeepRatioText : kStretchText));
    }
    // The click arrives in client coordinates, but TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    CMainDlgLink* main = GetMainDlg();
    // This window receives the chosen command: the main dialog's if there is one, otherwise the
    // owner's.
    CWnd* owner = main ? main->GetWnd() : (m_pOwnerDlg ? m_pOwnerDlg->GetWnd() : nullptr);
    TrackPopupMenu(GetSubMenu(menu, popup), TPM_RIGHTBUTTON | TPM_LEFTALIGN, point.x, point.y, 0,
                   owner ? owner->GetSafeHwnd() : nullptr, nullptr);
}
