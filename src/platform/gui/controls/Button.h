#pragma once
// The "Button" class: push buttons (also default and owner-drawn), check
// boxes, radio buttons and group boxes, drawn in the classic look.
// Clicks (mouse, space bar, BM_CLICK) send BN_CLICKED to the parent; auto
// check boxes and auto radio buttons change their own state first.

#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/core/WinTypes.h"

namespace platform {

inline constexpr const char* WC_BUTTON = "Button";

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;

constexpr UINT BST_UNCHECKED = 0x0000;
constexpr UINT BST_CHECKED = 0x0001;
constexpr UINT BST_INDETERMINATE = 0x0002;
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

constexpr UINT BN_PAINT = 1;
constexpr UINT BN_HILITE = 2;
constexpr UINT BN_UNHILITE = 3;
constexpr UINT BN_DISABLE = 4;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;

void RegisterButtonClass();

}  // namespace platform
