#pragma once
// GDK key values to the layer's virtual keys and typed characters.

#include <cstdint>

#include "platform/gui/core/WinTypes.h"

namespace platform::gtk {

UINT VirtualKeyOf(unsigned keyval);
// The character a key press types (0: none); with Ctrl held, letters give
// their control codes (Ctrl+C is 3), as the layer's edits expect.
uint32_t CharacterOf(unsigned keyval, bool control);

}  // namespace platform::gtk
