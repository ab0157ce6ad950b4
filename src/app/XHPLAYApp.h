#pragma once
// The program's start: the interface language from the user's locale, the
// main window run modally, the end of the program when it closes.

#include "platform/base/Clock.h"

class CSettingsFile;

// Runs the main window on the front end installed by the caller; returns
// the program's exit code.
int RunMainWindow(CSettingsFile& settings, platform::Clock& clock = platform::SystemClock());
