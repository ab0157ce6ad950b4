#pragma once
// Message boxes: a modal dialog with the text, an icon mark and the buttons
// of the type, drawn by the layer like every other dialog. A script (tests,
// or a front end with boxes of its own) may answer instead of showing it.

#include <functional>
#include <string>

#include "platform/gui/core/WinTypes.h"

namespace platform {

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

// Answers a box (IDOK, IDYES...) without showing it; 0 shows it after all.
using MessageBoxScript = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxScript(MessageBoxScript script);   // empty: none

// The button ids of a type, in their order, and the default one.
int MessageBoxButtons(UINT type, int* ids);   // up to 3; returns the count
int MessageBoxDefault(UINT type);

// Returns the id of the pressed button; Escape and the close box give
// IDCANCEL (IDOK for a lone OK button), or 0 when no box could be made.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace platform
