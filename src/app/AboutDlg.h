#pragma once
// The About box of the main window's system menu: the program's version and
// maker, on dialog template 100.

#include <string>

#include "platform/gui/core/Afx.h"
#include "platform/gui/dialogs/AfxDialog.h"

// The system command that opens it (the low four bits are ignored).
constexpr UINT IDM_ABOUTBOX = 0x0010;
inline bool IsAboutBoxCommand(UINT id) { return (id & 0xFFF0) == IDM_ABOUTBOX; }

class CAboutDlg : public CDialog {
public:
    static constexpr UINT IDD = 100;
    static constexpr int IDC_ABOUT_ICON = 1122;
    static constexpr int IDC_ABOUT_VERSION = 1121;
    static constexpr int IDC_ABOUT_MAKER = 1135;
    static constexpr int IDC_ABOUT_HIDDEN_1 = 1136;
    static constexpr int IDC_ABOUT_HIDDEN_2 = 1123;

    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
    BOOL OnInitDialog() override;
};

// The caption text: the string with every "OVL" replaced by "KT".
std::string AboutCaption(std::string text);
