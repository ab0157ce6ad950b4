/*
 * Refits a dialog to a font sized for a given dpi, working from its resource template. Attach
 * parses the template, gets a dialog font and a slightly larger control font, measures base units
 * with the dialog font, then resizes the window and places the child controls. Detach hands the
 * dialog its earlier font back. Fonts come from a cache shared by all scalers, which keeps them,
 * so Detach drops its handle without deleting it.
 */
#include "app/DialogFontScaler.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gui/core/Afx.h"

namespace {

constexpr WORD kDefaultPoints = 8;
constexpr const char* kDefaultFace = "Microsoft Sans Serif";
constexpr const char* kBaseUnitLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Dialog units to pixels: value x base unit x factor, rounded.
int Scale(int value, int baseUnit, double factor) { return static_cast<int>(value * baseUnit * factor + 0.5); }

LOGFONT TemplateFont(const DialogTemplateInfo& info, double dpi, int extraPixels) {
    LOGFONT lf;
    int points = kDefaultPoints;
    const char* face = kDefaultFace;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 0;
    if (info.hasFont) {
        // A negative 16-bit size stands for its magnitude.
        points = info.pointSize > 32767 ? 65536 - info.pointSize : info.pointSize;
        lf.lfWeight = info.weight;
        lf.lfItalic = info.italic ? 1 : 0;
        face = info.faceName.c_str();
    }
    // A negative height asks for character height rather than cell height. 8 points at 96 dpi is
    // 10.67, giving -11, or -12 with one extra pixel.
    lf.lfHeight = -static_cast<LONG>(points * dpi / 72.0 + 0.5 + extraPixels);
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Compares the fields that vary between template fonts; the character set is the same for all of
// them.
bool SameLook(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

// Horizontal base unit from the average letter width, vertical from the
// font's height, with the font selected into the dialog's context.
SIZE BaseUnits(HWND dialog, HFONT font) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32(dc, kBaseUnitLetters, static_cast<int>(std::strlen(kBaseUnitLetters)), &extent);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // The earlier font goes back into the context before it is released, so ours is not left
    // selected there.
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    // The string has 52 letters, so dividing by 26 gives twice the average width, and (x + 1) / 2
    // rounds the half: an extent of 338 gives 13, then 7.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

// The client area gets the template's size; the frame stays as it is.
void ResizeDialog(HWND dialog, const DialogTemplateInfo& info, SIZE units) {
    RECT window;
    RECT client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    const int frameWidth = (window.right - window.left) - (client.right - client.left);
    const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // height: 200 units at base width 6 make 300 pixels. SWP_NOMOVE makes the two zeros for the
    // position ignored.
    SetWindowPos(dialog, nullptr, 0, 0, Scale(info.cx, units.cx, 0.25) + frameWidth,
                 Scale(info.cy, units.cy, 0.125) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Items and child windows are walked together in their order; an item that
// matches no later child ends the walk.
void PlaceControls(HWND dialog, const DialogTemplateInfo& info, SIZE units, HFONT font) {
    HWND next = GetWindow(dialog, GW_CHILD);
    for (const DialogItemTemplate& item : info.items) {
        HWND match = next;
        while (match && static_cast<DWORD>(GetDlgCtrlID(match)) != item.id) match = GetWindow(match, GW_HWNDNEXT);
        if (!match) break;
        MoveWindow(match, Scale(item.x, units.cx, 0.25), Scale(item.y, units.cy, 0.125),
                   Scale(item.cx, units.cx, 0.25), Scale(item.cy, units.cy, 0.125), TRUE);
        SendMessage(match, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // The search goes on behind the match, so controls sharing an id, as static labels often
        // do, are paired in order instead of all hitting the first.
        next = GetWindow(match, GW_HWNDNEXT);
    }
}

}  // namespace

HFONT ScaledTemplateFont(const DialogTemplateInfo& info, double dpi, int extraPixels) {
    struct Kept {
        LOGFONT look;
        HFONT font;
    };
    // Cached handles may be in use by several dialogs at once, so a caller must not delete the
    // font it gets.
    static std::mutex lock;
    static std::vector<Kept> kept;
    const LOGFONT lf = TemplateFont(info, dpi, extraPixels);
    std::lock_guard guard(lock);
    for (const Kept& k : kept)
        if (SameLook(k.look, lf)) return k.font;
    HFONT font = CreateFontIndirect(&lf);
    // A failed creation is not kept, so the next call tries again.
    if (font) kept.push_back({lf, font});
    return font;
}

bool DialogFontScaler::Attach(HINSTANCE module, HWND dialog, int templateId, double dpi) {
    // A scaler serves one dialog at a time; the earlier one gets its font back even if this attach
    // then fails.
    Detach();
    if (!IsWindow(dialog)) return false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    auto info = std::make_unique<DialogTemplateInfo>();
    if (!FindResourceBytes(RT_DIALOG, static_cast<uint16_t>(templateId), &data, &size) ||
        !ParseDialogTemplate(data, size, info.get()))
        return false;
    HFONT font = ScaledTemplateFont(*info, dpi, 0);
    HFONT controlFont = ScaledTemplateFont(*info, dpi, 1);
    // Members are set only past this point, so a failed attach leaves the scaler detached.
    if (!font || !controlFont) return false;
    m_nTemplateId = static_cast<uint16_t>(templateId);
    m_hModule = module;
    m_hDialog = dialog;
    m_hFont = font;
    // Must be read before WM_SETFONT replaces it, or Detach would have nothing to restore.
    m_hPrevFont = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const SIZE units = BaseUnits(dialog, font);
    ResizeDialog(dialog, *info, units);
    PlaceControls(dialog, *info, units, controlFont);
    m_template = std::move(info);
    return true;
}

void DialogFontScaler::Detach() {
    // The dialog handle doubles as the attached mark, which makes a repeated Detach do nothing.
    if (!m_hDialog) return;
    // The window may already be destroyed. Only the dialog's font is restored; size, control
    // positions and control fonts stay as Attach left them.
    if (IsWindow(m_hDialog)) SendMessage(m_hDialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hPrevFont), TRUE);
    m_template.reset();
    m_nTemplateId = 0;
    m_hModule = nullptr;
    m_hDialog = nullptr;
    m_hFont = nullptr;
    m_hPrevFont = nullptr;
}
