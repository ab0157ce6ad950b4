/*
 * Turns a frame rate into milliseconds per frame: 25 gives 40, while zero or less gives 0 instead
 * of dividing.
 */
#include "media/playback/CFpsCtrl.h"

CFpsCtrl::CFpsCtrl(double framesPerSecond) : m_frameMs(framesPerSecond > 0.0 ? 1000.0 / framesPerSecond : 0.0) {}
