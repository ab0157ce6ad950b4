/*
 * Registers the dialog templates and images and sets the language before the main window is built,
 * then blocks until it closes and returns 0.
 */
#include "app/XHPLAYApp.h"

#include "app/SettingsFile.h"
#include "app/UserLanguage.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "resources/images/ImageResources.h"

int RunMainWindow(CSettingsFile& settings, platform::Clock& clock) {
    platform::RegisterCompiledTemplates();
    platform::RegisterCompiledImages();
    SetUiLanguage(UserDefaultLanguageId());
    CXHPLAYDlg dialog(settings, clock);
    dialog.DoModal();
    return 0;
}
