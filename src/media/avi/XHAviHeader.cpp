/*
 * Maps a picture size to its one-byte code by an exact match of width and height against a small
 * table.
 */
#include "media/avi/XHAviHeader.h"

uint8_t ResolutionCode(uint32_t width, uint32_t height) {
    struct Size {
        uint32_t w, h;
        uint8_t code;
    };
    static const Size kSizes[] = {{1280, 720, 1}, {640, 480, 2}, {720, 480, 3}, {720, 576, 4},
                                  {1280, 480, 5}, {640, 360, 6}, {640, 390, 6}};
    for (const Size& s : kSizes)
        if (s.w == width && s.h == height) return s.code;
    return 0;
}
