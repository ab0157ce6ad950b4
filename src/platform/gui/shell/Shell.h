#pragma once
// The shell pieces the windows use: opening a URL or document with the
// desktop's handler (xdg-open, started with an argument list, never through
// a shell), and files dropped on a window (WM_DROPFILES, DragQueryFile).

#include <string>
#include <vector>

#include "platform/gui/core/WinTypes.h"

namespace platform {

// Results above 32 mean success, as the classic call answers.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int SE_ERR_ACCESSDENIED = 5;

// Only the verb "open" (or none) is known. The file must be a URL or a path
// that does not start with '-' (it would read as an option); parameters are
// not passed on. The handler runs in the background.
int ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                 int show);
// The program that opens things (tests point it at a recorder; "" again: xdg-open).
void SetShellOpenProgram(const std::string& program);

// Files dropped on a window: the front end calls DropFiles with screen
// coordinates; the window under the point, or the nearest ancestor with
// WS_EX_ACCEPTFILES, gets WM_DROPFILES with the drop as wParam. The drop
// lives until the message has been handled.
struct HDROP__;
using HDROP = HDROP__*;
BOOL DropFiles(POINT screen, const std::vector<std::string>& paths);
// index 0xFFFFFFFF: the number of files; a null buffer: the length of one.
UINT DragQueryFile(HDROP drop, UINT index, char* buf, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* clientPoint);
void DragFinish(HDROP drop);   // nothing to do: the queue frees the drop
void DragAcceptFiles(HWND hwnd, BOOL accept);

}  // namespace platform
