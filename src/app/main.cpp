// The player's entry point. Until the main window exists, it opens the card
// the player would open (the one named on the command line, else the first
// card drive, the demo card when the user has listed none), says what is on
// it, and says that the player window is not built yet.
#include <cstdio>

#include "app/CardListing.h"
#include "app/StartDrive.h"
#include "platform/storage/DriveTableFile.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: xhplay [CARD_DEVICE_OR_IMAGE]\n");
        return 2;
    }
    int result = 1;
    platform::DriveEntry drive;
    if (ChooseStartDrive(argv[0], argc == 2 ? argv[1] : nullptr, drive))
        result = ListCardRecordings(drive);
    else
        std::fprintf(stderr, "No card drive was found: name a card device or card image file, or list one in %s\n",
                     platform::DriveTableFilePath().c_str());
    std::printf("The player window is not built yet.\n");
    return result;
}
