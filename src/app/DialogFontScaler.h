#pragma once
// Lays a dialog and its controls out again from the dialog's template at a
// fixed resolution, so that the hand-placed, skinned windows look the same
// whatever the system's font size. A window makes one on the stack during
// its initialisation, attaches it with 96 dots per inch and lets it go; the
// controls keep the fonts they were given.

#include <memory>

#include "platform/gui/dialogs/DialogTemplate.h"
#include "platform/gui/core/WinTypes.h"

class DialogFontScaler {
public:
    DialogFontScaler() = default;
    ~DialogFontScaler() { Detach(); }
    DialogFontScaler(const DialogFontScaler&) = delete;
    DialogFontScaler& operator=(const DialogFontScaler&) = delete;

    // False when the window is not one or the template (RT_DIALOG) cannot be
    // found or read; nothing is changed then.
    bool Attach(platform::HINSTANCE module, platform::HWND dialog, int templateId, double dpi);
    // Gives the dialog its previous font back.
    void Detach();

private:
    int m_nTemplateId = 0;
    platform::HINSTANCE m_hModule = nullptr;
    platform::HWND m_hDialog = nullptr;
    platform::HFONT m_hFont = nullptr;
    platform::HFONT m_hPrevFont = nullptr;
    std::unique_ptr<platform::DialogTemplateInfo> m_template;
};

// The font a scaled dialog (extraPixels 0) or its controls (extraPixels 1)
// get for a template at a resolution: height -(points * dpi / 72 + 0.5 +
// extraPixels), truncated. Kept for the whole run, since controls use them
// after their dialog let its scaler go; one font per distinct look.
platform::HFONT ScaledTemplateFont(const platform::DialogTemplateInfo& info, double dpi, int extraPixels);
