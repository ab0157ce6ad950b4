#include <string>

#include "card/LangString.h"
#include "media/engine/XHCtrl.h"
#include "platform/gui/dialogs/MessageBox.h"
#include "platform/gui/core/Window.h"

void XHCtrl::PostJobMessage(uint32_t message, long value) { PostNotify(message, value); }

void XHCtrl::SendJobMessage(uint32_t message, long value) { SendNotify(message, value); }

// A card source is "car2://N": the first character after "://" is the
// physical drive digit.
int XHCtrl::CardDriveNumber() const {
    if (m_cardFlag != 1 || m_sourceRemainder.empty()) return -1;
    const char digit = m_sourceRemainder[0];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// The information box of the application: its caption is the main
// window's title.
void XHCtrl::ShowJobMessageBox(int stringId) {
    const std::string text = LoadLangString(static_cast<uint32_t>(stringId));
    const std::string caption =
        m_notifyWindow ? platform::GetWindowTextString(platform::GetTopLevel(m_notifyWindow)) : std::string();
    platform::MessageBox(m_notifyWindow, text.c_str(), caption.c_str(), platform::MB_OK | platform::MB_ICONINFORMATION);
}
