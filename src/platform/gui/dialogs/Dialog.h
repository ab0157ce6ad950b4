#pragma once
// Dialogs made from templates (DialogTemplate.h): the dialog class
// "#32770", modeless and modal creation, EndDialog, dialog units, and the
// helpers that read and set the dialog's controls by id.

#include <cstddef>
#include <string>

#include "platform/gui/dialogs/DialogTemplate.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* WC_DIALOG = "#32770";

// Answers TRUE when it handled the message. For WM_INITDIALOG, TRUE lets the
// dialog give the focus to the control in wParam. For WM_CTLCOLORxxx the
// answer is the brush. Other answers go through SetDlgMsgResult.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT DM_GETDEFID = 0x0400;
constexpr UINT DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;

// name: MAKEINTRESOURCE(id) of an RT_DIALOG resource. Null on failure: no
// such template, a damaged one, or a control that could not be created.
HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* templ, size_t size, HWND parent, DLGPROC proc,
                               LPARAM param);
// Runs the dialog modally (the owner is disabled meanwhile) and returns the
// EndDialog result; -1 when it could not be made; IDCANCEL when the program
// is quitting (WM_QUIT is posted again for the outer loop).
INT_PTR DialogBoxParam(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const void* templ, size_t size, HWND parent, DLGPROC proc,
                               LPARAM param);
// The same from a template already read (or built in code).
HWND CreateDialogFromInfo(HINSTANCE instance, const DialogTemplateInfo& info, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxFromInfo(HINSTANCE instance, DialogTemplateInfo info, HWND parent, DLGPROC proc, LPARAM param);
// Ends a modal dialog's loop (the dialog is destroyed by DialogBoxParam);
// for a modeless dialog it only hides it.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The answer of the message the dialog procedure is handling now.
BOOL SetDlgMsgResult(HWND dialog, UINT msg, LRESULT result);
// The default handling of a dialog window (the class procedure of "#32770").
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Dialog units of the dialog's font to pixels (x * bx / 4, y * by / 8).
BOOL MapDialogRect(HWND dialog, RECT* r);
// Base units (bx low word, by high word) of the system font.
LONG GetDialogBaseUnits();
// Base units of a font as the dialog template rules compute them.
SIZE DialogBaseUnitsOfFont(HFONT font);

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buf, int size);
std::string GetDlgItemTextString(HWND dialog, int id);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

}  // namespace platform
