// The main window's interface states and the layout engine's, the recording
// list's and the grid's questions to it.
#include "app/UiStateTable.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "media/engine/PlayerInterface.h"
#include "platform/gui/dialogs/MessageBox.h"

// Switches the window's controls by state and answers what the layout, the recording list and the
// grid ask for, passing requests on to the player, the language texts or the controls. SetUIState
// walks a table and turns a control on or off, or leaves it alone where the table says Keep, so
// what is enabled can also depend on earlier states. PlayerFirstFile and PlayerNextFile together
// walk the player's file list.
void CXHPLAYDlg::SetUIState(unsigned state, unsigned char) {
    m_nUiState = static_cast<int>(state);
    for (const UiStateControl& row : UiStateControls()) {
        const UiSwitch change = UiStateSwitch(row, state);
        if (change != UiSwitch::Keep) EnableItem(row.id, change == UiSwitch::On);
    }
}

void CXHPLAYDlg::EnableItem(int id, bool enable) {
    // An id without a window is passed over, so a state can be set before all controls exist.
    if (HWND item = Item(id)) {
        ::platform::EnableWindow(item, enable ? TRUE : FALSE);
        ::platform::InvalidateRect(item, nullptr, TRUE);
    }
}

std::string CXHPLAYDlg::LanguageText(int stringId, const char* english) const {
    std::string text = LoadLangString(static_cast<uint32_t>(stringId));
    // The English text stands in when no text was loaded. It must not be null, because it is
    // turned into a std::string.
    return text.empty() ? english : text;
}

void CXHPLAYDlg::SkinButton(HWND button, int bitmapId) {
    // A button that is not a CVxSkinButton gives null here and keeps its look.
    if (auto* skinned = dynamic_cast<CVxSkinButton*>(CWnd::FromHandlePermanent(button)))
        skinned->SetSkin(static_cast<UINT>(bitmapId));
}

void CXHPLAYDlg::SetSliderBitmaps(int channelBitmap, int activeBitmap) {
    m_seekSlider.SetBitmapChannel(static_cast<UINT>(channelBitmap), static_cast<UINT>(activeBitmap), FALSE);
}

void CXHPLAYDlg::SetListColumnWidths(const int* widths, int count) {
    for (int i = 0; i < count; ++i) m_list.SetColumnWidth(i, widths[i]);
}

void CXHPLAYDlg::RefillGrid() {
    // With no clips the grid is left as it is; emptying it is up to ResetListing.
    if (m_records.ClipCount() > 0) SetGridDate(*this, m_records, m_grid, m_list);
}

int CXHPLAYDlg::GridLayoutWidth() const { return m_layout.GridItem().Rect().Width(); }

const XHFileInfo* CXHPLAYDlg::PlayerFirstFile() {
    // The cursor can be dropped after the call, since PlayerNextFile goes on from the previous
    // entry.
    int cursor = 0;
    return ::PlayerFirstFile(m_pPlayer, &cursor);
}

const XHFileInfo* CXHPLAYDlg::PlayerNextFile(const XHFileInfo* prev) { return ::PlayerNextFile(m_pPlayer, prev); }

// The framework's own box for a failed allocation, under the window's title.
void CXHPLAYDlg::ReportOutOfMemory() {
    std::string title;
    GetWindowText(title);
    ::platform::MessageBox(m_hWnd, "Out of memory.", title.c_str(), MB_OK | MB_ICONSTOP);
}

void CXHPLAYDlg::ShowWarning(const std::string& text, const std::string& caption) {
    ::platform::MessageBox(m_hWnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CXHPLAYDlg::RecordsListed() {
    m_seekSlider.Enable(TRUE);
    m_volumeSlider.Enable(TRUE);
    // With 0 no clip is current, so the first click on any clip, even clip 1, counts as a move
    // forward and CueClip acts on it.
    m_nCurrentClip = 0;
    m_nJumpDistance = 0;
    m_nJumpDirection = 0;
}

void CXHPLAYDlg::RedrawVideo() { PlayerRedraw(m_controllers[0]); }
