// Every dialog template of the program, laid out as it is stored: no two
// visible controls overlap unless a group box holds the other.
#include <gtest/gtest.h>

#include "SiblingOverlaps.h"
#include "platform/gui/core/Bitmap.h"
#include "platform/gui/dialogs/Dialog.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/headless/Headless.h"

namespace {

INT_PTR KeepDefaults(HWND, UINT msg, WPARAM, LPARAM) { return msg == ::platform::WM_INITDIALOG; }

}  // namespace

TEST(DialogTemplates, NoVisibleControlsOverlap) {
    platform::headless::Session session;
    platform::RegisterCompiledTemplates();
    const std::vector<uintptr_t> ids = platform::ResourceIds(platform::RT_DIALOG);
    ASSERT_GE(ids.size(), 6u);
    for (uintptr_t id : ids) {
        HWND dialog = platform::CreateDialogParam(nullptr, MAKEINTRESOURCE(id), nullptr, KeepDefaults, 0);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        for (const std::string& pair : testsupport::SiblingOverlaps(dialog)) ADD_FAILURE() << "dialog " << id << ": " << pair;
        platform::DestroyWindow(dialog);
    }
}
