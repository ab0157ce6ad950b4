// The player's entry point. The main window is not built yet: until it is,
// the program says so and ends.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argv;
    std::printf("xhplay: the player window is not built yet.\n");
    if (argc > 1) std::printf("xhplay: the card or file given cannot be opened yet.\n");
    return 0;
}
