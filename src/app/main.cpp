// The player's entry point: the main window on the desktop, opening the
// card named on the command line, else the first card drive (the demo card
// beside the program when the user has listed none). With --list it only
// says what is on that card.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CardListing.h"
#include "app/SettingsFile.h"
#include "app/StartDrive.h"
#include "app/XHPLAYApp.h"
#include "media/playback/PresentedFrames.h"
#include "platform/gui/gtk/GtkFrontEnd.h"
#include "platform/storage/DriveTableFile.h"

// Under the leak checker: the toolkit, its message bus clients and the map
// page's browser engine keep some of what they allocate for the process.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
           "leak:libjavascriptcoregtk-4.1.so\nleak:libwebkit2gtk-4.1.so\n";
}

int main(int argc, char** argv) {
    int first = 1;
    const bool listOnly = argc > 1 && std::strcmp(argv[1], "--list") == 0;
    if (listOnly) ++first;
    if (argc - first > 1 || (argc - first == 1 && argv[first][0] == '-')) {
        std::fprintf(stderr, "usage: xhplay [--list] [CARD_DEVICE_OR_IMAGE]\n");
        return 2;
    }
    platform::DriveEntry drive;
    const bool found = ChooseStartDrive(argv[0], argc - first == 1 ? argv[first] : nullptr, drive);
    if (listOnly) {
        if (found) return ListCardRecordings(drive);
        std::fprintf(stderr, "No card drive was found: name a card device or card image file, or list one in %s\n",
                     platform::DriveTableFilePath().c_str());
        return 1;
    }
    platform::gtk::GtkSession session;
    if (!session.Ok()) {
        std::fprintf(stderr, "xhplay needs a desktop (no display could be opened); --list works without one\n");
        return 1;
    }
    CSettingsFile settings;
    const int result = RunMainWindow(settings);
    // For measuring playback: XH_REPORT_FRAMES=1 prints one line at exit.
    if (const char* report = std::getenv("XH_REPORT_FRAMES"); report && std::strcmp(report, "1") == 0)
        std::fprintf(stderr, "xhplay: frames presented while playing: %llu\n",
                     static_cast<unsigned long long>(presented_frames::WhilePlaying()));
    return result;
}
