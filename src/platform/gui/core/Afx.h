#pragma once
// Everything of the windowing layer under the names the windows are written
// with: include this in window and control code. The names stay in
// namespace platform and are made visible here.

#include "platform/gui/core/AfxGdi.h"
#include "platform/gui/core/AfxTypes.h"
#include "platform/gui/core/Bitmap.h"
#include "platform/gui/core/DialogKeys.h"
#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/Image.h"
#include "platform/gui/core/ImageList.h"
#include "platform/gui/core/Input.h"
#include "platform/gui/core/MessageQueue.h"
#include "platform/gui/core/Messages.h"
#include "platform/gui/core/Paint.h"
#include "platform/gui/core/Styles.h"
#include "platform/gui/core/SystemInfo.h"
#include "platform/gui/core/Text.h"
#include "platform/gui/core/WinTypes.h"
#include "platform/gui/core/Window.h"
#include "platform/gui/core/Wnd.h"

using namespace platform;  // NOLINT: the windows read as written against the framework
