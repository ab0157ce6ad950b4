#pragma once
// The visual our windows are made with.

#include <gtk/gtk.h>

namespace platform::gtk {

// The X server's default visual of the screen; null when the display is not X11.
// GDK prefers a visual suited to OpenGL instead; without a compositor, a
// window of that visual stacked over another shows as black on screen.
GdkVisual* ServerDefaultVisual(GdkScreen* screen);

}  // namespace platform::gtk
