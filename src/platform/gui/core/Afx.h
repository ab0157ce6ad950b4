#pragma once
// Everything of the windowing layer under the names the windows are written
// with: include this in window and control code. The names stay in
// namespace platform and are made visible here.

#include "platform/gui/AfxGdi.h"
#include "platform/gui/AfxTypes.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DialogKeys.h"
#include "platform/gui/Gdi.h"
#include "platform/gui/Image.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Styles.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Text.h"
#include "platform/gui/WinTypes.h"
#include "platform/gui/Window.h"
#include "platform/gui/Wnd.h"

using namespace platform;  // NOLINT: the windows read as written against the framework
